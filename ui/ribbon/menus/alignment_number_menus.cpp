// ui/ribbon/menus/alignment_number_menus.cpp — the Orientation, Merge &
// Center and accounting-format drop-downs of the Alignment and Number
// groups.
#include <array>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

namespace {

// The codes are passed on exactly as written: currency tags, underscore
// spacing, star fill and "??" placeholders. Japanese and Korean have no
// decimals, and the euro code has a blank before its star.
constexpr std::array<AccountingFormat, 11> kAccounting = {{
    {"$ English (United States)", R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))"},
    {"£ English (United Kingdom)",
     R"(_-[$£-809]* #,##0.00_-;-[$£-809]* #,##0.00_-;_-[$£-809]* "-"??_-;_-@_-)"},
    {"€ Euro",
     R"(_-[$€-x-euro2] * #,##0.00_-;-[$€-x-euro2] * #,##0.00_-;_-[$€-x-euro2] * "-"??_-;_-@_-)"},
    {"¥ Japanese", R"(_-[$¥-411]* #,##0_-;-[$¥-411]* #,##0_-;_-[$¥-411]* "-"_-;_-@_-)"},
    {"¥ Chinese (PRC)",
     R"(_-[$¥-804]* #,##0.00_-;-[$¥-804]* #,##0.00_-;_-[$¥-804]* "-"??_-;_-@_-)"},
    {"₹ English (India)",
     R"(_-[$₹-4009]* #,##0.00_-;-[$₹-4009]* #,##0.00_-;_-[$₹-4009]* "-"??_-;_-@_-)"},
    {"CHF German (Switzerland)",
     R"(_-[$CHF-807]* #,##0.00_-;-[$CHF-807]* #,##0.00_-;_-[$CHF-807]* "-"??_-;_-@_-)"},
    {"Rp Indonesian",
     R"(_-[$Rp-421]* #,##0.00_-;-[$Rp-421]* #,##0.00_-;_-[$Rp-421]* "-"??_-;_-@_-)"},
    {"₩ Korean", R"(_-[$₩-412]* #,##0_-;-[$₩-412]* #,##0_-;_-[$₩-412]* "-"_-;_-@_-)"},
    {"R$ Portuguese (Brazil)",
     R"(_-[$R$-416]* #,##0.00_-;-[$R$-416]* #,##0.00_-;_-[$R$-416]* "-"??_-;_-@_-)"},
    {"₽ Russian",
     R"(_-[$₽-419]* #,##0.00_-;-[$₽-419]* #,##0.00_-;_-[$₽-419]* "-"??_-;_-@_-)"},
}};

}  // namespace

// The span views the constexpr table itself, so it stays valid for the life of the program. Its
// order is the menu's order, because accounting_format_menu reads the same table.
std::span<const AccountingFormat> accounting_formats() noexcept {
    return kAccounting;
}

// The six orientation entries send one command and differ only in "angle": a word for the first
// five, a number for Horizontal. The dialog entry passes the name of the tab to open on.
void text_orientation_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // The size has to keep step with the list. One entry too many does not compile, but one too
    // few does, and leaves a default-made item at the end of the menu.
    const std::array<MenuItem, 8> items = {{
        {"Angle Counterclockwise", engine::command_ids::kHomeOrientation,
         Json{{"angle", "counterclockwise"}}},
        {"Angle Clockwise", engine::command_ids::kHomeOrientation, Json{{"angle", "clockwise"}}},
        {"Vertical Text", engine::command_ids::kHomeOrientation, Json{{"angle", "vertical"}}},
        {"Rotate Text Up", engine::command_ids::kHomeOrientation, Json{{"angle", "up"}}},
        {"Rotate Text Down", engine::command_ids::kHomeOrientation, Json{{"angle", "down"}}},
        // The number zero: the engine reads a number as the angle itself.
        {"Horizontal", engine::command_ids::kHomeOrientation, Json{{"angle", 0}}},
        {"-", "", Json::object()},
        dialog_item("Format Cell Alignment…", DialogId::FormatCells, Json{{"tab", "Alignment"}}),
    }};
    menu_command_item(ribbon, context, items);
}

// Each entry has a command of its own and gives no parameters, unlike the orientation entries,
// which share one command.
void merge_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 4> items = {{
        {"Merge & Center", engine::command_ids::kHomeMergeCenter},
        {"Merge Across", engine::command_ids::kHomeMergeAcross},
        {"Merge Cells", engine::command_ids::kHomeMergeCells},
        {"Unmerge Cells", engine::command_ids::kHomeUnmergeCells},
    }};
    menu_command_item(ribbon, context, items);
}

// Labels and codes both come from kAccounting, so a change to a currency there reaches this menu
// without an edit here.
void accounting_format_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // Thirteen slots: the eleven formats at 0 to 10, the divider at 11 and the dialog entry at 12.
    // A twelfth currency in kAccounting would be written to slot 11 and then replaced by the
    // divider, so the size and both fixed indexes have to grow with the table.
    std::array<MenuItem, 13> items;
    // The position in the table is the position in the menu: i = 3 puts "¥ Japanese" in items[3]
    // with its code under "code".
    for (std::size_t i = 0; i < kAccounting.size(); ++i)
        items[i] = {kAccounting[i].label, engine::command_ids::kHomeNumberFormat,
                    Json{{"code", kAccounting[i].code}}};
    items[11] = {"-", ""};
    // For formats outside the table, the general dialog is opened with "Number" as its tab.
    items[12] =
        dialog_item("More Accounting Formats…", DialogId::FormatCells, Json{{"tab", "Number"}});
    menu_command_item(ribbon, context, items);
}

}  // namespace calvix::ui
