// ui/ribbon/menus/paste_sort_menus.cpp — the Home tab's Paste and Sort &
// Filter drop-downs. No entry sends clipboard content or a range: the
// commands take the clipboard, the selection or the sheet's filter.
#include <array>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

// Builds the rows of two drop-downs as local arrays and passes them to menu_command_item along
// with the ribbon and toolkit contexts. A row either names a command, with or without JSON
// arguments, or opens a dialog through dialog_item. A "-" label with an empty command stands
// between groups of rows.
void paste_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 8> items = {{
        {"Paste", engine::command_ids::kEditPaste},
        {"Paste Values", engine::command_ids::kEditPasteSpecial, Json{{"what", "values"}}},
        {"Paste Formulas", engine::command_ids::kEditPasteSpecial, Json{{"what", "formulas"}}},
        {"Paste Formatting", engine::command_ids::kEditPasteSpecial, Json{{"what", "formats"}}},
        {"Transpose", engine::command_ids::kEditPasteSpecial,
         Json{{"what", "all"}, {"transpose", true}}},
        {"Paste Link", engine::command_ids::kEditPasteSpecial,
         Json{{"what", "all"}, {"link", true}}},
        {"-", ""},
        dialog_item("Paste Special…", DialogId::PasteSpecial),
    }};
    menu_command_item(ribbon, context, items);
}

void sort_filter_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // Sorting uses a separate command for each direction, so neither row needs arguments. The
    // separator counts towards the seven entries, so adding or removing one means changing the
    // array's size too.
    const std::array<MenuItem, 7> items = {{
        {"Sort A to Z", engine::command_ids::kDataSortAscending},
        {"Sort Z to A", engine::command_ids::kDataSortDescending},
        dialog_item("Custom Sort…", DialogId::Sort),
        {"-", ""},
        {"Filter", engine::command_ids::kDataFilter},
        {"Clear", engine::command_ids::kDataClearFilter},
        {"Reapply", engine::command_ids::kDataReapply},
    }};
    menu_command_item(ribbon, context, items);
}

}  // namespace calvix::ui
