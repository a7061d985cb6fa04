// ui/ribbon/home/home_tab.cpp — the Home tab's layout: its lines drawn from
// the interface rows with the tab's own controls in their rows' places
// (the split buttons and drop-downs of Font, Alignment and Number), the
// Clipboard buttons whose clicks are the tab's own, and the menu buttons of
// Styles, Cells and Editing.
#include "ui/ribbon/home/home_tab.h"

#include <imgui.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <span>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/keytip_state.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/app_state/window_state.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/color_picker.h"

namespace calvix::ui {

namespace {

namespace ids = engine::command_ids;

// Whether the keytip keys typed hold `popup` open: they open it while they
// are typed and close it once they are not (Escape steps back a key, or a
// further key ran one of its entries).
bool held_by_keys(std::string_view popup, bool by_keys) {
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    // Hashed in two parts: a joined text would be a heap allocation a frame.
    ImGui::PushID(popup.data(), popup.data() + popup.size());
    const ImGuiID key = ImGui::GetID("#by_keys");
    ImGui::PopID();
    const bool before = storage.GetBool(key, false);
    storage.SetBool(key, by_keys);
    if (before && !by_keys) close_ribbon_dropdown(popup);
    return by_keys;
}

// The Paste button and its menu, opened by a secondary click at the pointer.
void paste_button(const HomeFrame& home) {
    const Response r = large_button(home.context, Icon::Paste, "Paste",
                                    {"Paste", command_shortcut(ids::kEditPaste)}, true);
    home.note("Paste", r);
    constexpr std::array<std::string_view, 3> kPasteCommands = {
        ids::kEditPaste, ids::kEditPasteSpecial, "dialog:pasteSpecial"};
    home.group_prefix_badges(kPasteCommands, r);
    ImGui::SameLine();
    if (r.clicked) home.ribbon.services.paste();
    // The keytips of the Paste group open the menu below the button; a
    // secondary click opens it at the pointer.
    const bool by_keys = held_by_keys(
        "paste_menu", home.ribbon.window.keytips.on() && (home.keys == "HV" || home.keys == "E"));
    if (by_keys && !ImGui::IsPopupOpen("paste_menu")) {
        ImGui::OpenPopup("paste_menu");
        ImGui::SetNextWindowPos(ImVec2(r.min.x, r.max.y));
    }
    if (r.secondary_clicked) ImGui::OpenPopup("paste_menu");
    if (ImGui::BeginPopup("paste_menu")) {
        draw_menu_body(home.ribbon, home.context, "paste_menu");
        if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
            ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

// Cut and Copy put the selection on the system clipboard as well; the
// painter's state follows the engine's slot, read before anything.
void clipboard_column(const HomeFrame& home) {
    if (tab_row_button(home, ids::kEditCut).clicked)
        home.ribbon.services.copy_to_clipboard(home.context, ids::kEditCut);
    if (tab_row_button(home, ids::kEditCopy).clicked)
        home.ribbon.services.copy_to_clipboard(home.context, ids::kEditCopy);
    const bool checked = engine::format_painter_loaded(home.ribbon.engine);
    const Response painter = tab_row_button(home, ids::kEditFormatPainter, checked);
    if (painter.double_clicked)
        home.send(ids::kEditFormatPainter, Json{{"sticky", true}});
    else if (painter.clicked && !checked)
        home.send(ids::kEditFormatPainter);
    else if (painter.clicked)
        // The one place the ribbon changes the engine itself; the context
        // gives the engine only to read.
        home.ribbon.services.clear_format_painter();
}

std::optional<theme::Color> swatch(const std::string& hex) {
    const std::optional<model::Rgb> rgb = parse_hex_color(hex);
    if (!rgb) return std::nullopt;
    return theme::Color{rgb->r, rgb->g, rgb->b, 255};
}

// A split button in the place of `row`: its main half runs the row's
// command with `params` (made only on a click: a JSON object costs heap
// allocations, and this runs every frame), its arrow toggles the menu
// `popup`, which a keytip request for the command opens when `pending`.
template <typename Params>
void split_command(const HomeFrame& home, const InterfaceRow& row, std::optional<theme::Color> bar,
                   std::string_view popup, Params&& params, bool pending) {
    const auto [main, arrow] =
        split_icon_button(home.context, row.place.icon, bar, {row.place.tooltip, row.shortcut});
    home.note(row.place.tooltip, arrow);
    home.badge(row.id, arrow);
    if (main) home.send(row.id, params());
    tab_menu(home, popup, arrow, pending && home.take_pending(row.id));
}

// A colour's split button: its bar shows the colour the window chose last,
// which a click on its main half applies.
void colour_split(const HomeFrame& home, const InterfaceRow& row,
                  std::string WindowUiState::*colour, std::string_view popup) {
    const std::string& hex = home.ribbon.window.*colour;
    const auto params = [&hex] { return Json{{"color", hex}}; };
    split_command(home, row, swatch(hex), popup, params, true);
}

Json no_params() {
    return Json::object();
}

// The controls the tab draws in its rows' places, by the row's id.
struct OwnCell {
    std::string_view id;
    void (*draw)(const HomeFrame& home, const InterfaceRow& row);
};

constexpr std::array<OwnCell, 11> kOwnCells = {{
    {ids::kHomeFontName, [](const HomeFrame& home, const InterfaceRow&) { font_name_box(home); }},
    {ids::kHomeFontSize, [](const HomeFrame& home, const InterfaceRow&) { font_size_box(home); }},
    {ids::kHomeUnderline,
     [](const HomeFrame& home, const InterfaceRow& row) {
         split_command(home, row, std::nullopt, "underline_menu", no_params, false);
     }},
    {ids::kHomeBorders,
     [](const HomeFrame& home, const InterfaceRow& row) {
         const WindowUiState& window = home.ribbon.window;
         const auto params = [&window] { return Json{{"preset", window.border_preset}}; };
         split_command(home, row, std::nullopt, "borders_menu", params, false);
     }},
    {ids::kHomeFillColor,
     [](const HomeFrame& home, const InterfaceRow& row) {
         colour_split(home, row, &WindowUiState::fill_color, "fill_color_menu");
     }},
    {ids::kHomeFontColor,
     [](const HomeFrame& home, const InterfaceRow& row) {
         colour_split(home, row, &WindowUiState::font_color, "font_color_menu");
     }},
    {ids::kHomeOrientation,
     [](const HomeFrame& home, const InterfaceRow& row) {
         const Response r = small_button(home.context, row.place.icon, "", row.place.tooltip, true);
         home.note(row.place.tooltip, r);
         home.badge(row.id, r);
         tab_menu(home, "orientation_menu", r, home.take_pending(row.id));
     }},
    {ids::kHomeMergeCenter,
     [](const HomeFrame& home, const InterfaceRow& row) {
         split_command(home, row, std::nullopt, "merge_menu", no_params, false);
         tab_caption(home, row.place.tooltip);
     }},
    {ids::kHomeNumberFormat,
     [](const HomeFrame& home, const InterfaceRow&) { number_format_box(home); }},
    {ids::kHomeAccounting,
     [](const HomeFrame& home, const InterfaceRow& row) {
         split_command(home, row, std::nullopt, "accounting_format_menu", no_params, false);
     }},
    {ids::kFormulasAutoSum,
     [](const HomeFrame& home, const InterfaceRow& row) {
         split_command(home, row, std::nullopt, "autosum_menu", no_params, false);
     }},
}};

// The toggles' states, read from the active cell's style.
struct ToggleState {
    std::string_view id;
    bool (*on)(const model::Style& style);
};

constexpr std::array<ToggleState, 10> kToggles = {{
    {ids::kHomeBold, [](const model::Style& s) { return s.font.bold; }},
    {ids::kHomeItalic, [](const model::Style& s) { return s.font.italic; }},
    {ids::kHomeStrikethrough, [](const model::Style& s) { return s.font.strike; }},
    {ids::kHomeAlignTop, [](const model::Style& s) { return s.align.v == model::VAlign::Top; }},
    {ids::kHomeAlignMiddle,
     [](const model::Style& s) { return s.align.v == model::VAlign::Center; }},
    {ids::kHomeAlignBottom,
     [](const model::Style& s) { return s.align.v == model::VAlign::Bottom; }},
    {ids::kHomeWrapText, [](const model::Style& s) { return s.align.wrap; }},
    {ids::kHomeAlignLeft, [](const model::Style& s) { return s.align.h == model::HAlign::Left; }},
    {ids::kHomeAlignCenter,
     [](const model::Style& s) { return s.align.h == model::HAlign::Center; }},
    {ids::kHomeAlignRight, [](const model::Style& s) { return s.align.h == model::HAlign::Right; }},
}};

class HomeCells final : public RowCells {
  public:
    explicit HomeCells(const HomeFrame& home) : home_(home) {}

    bool on(std::string_view id) const override {
        for (const ToggleState& t : kToggles)
            if (t.id == id) return t.on(home_.style);
        return false;
    }
    void draw(const InterfaceRow& row) const override {
        for (const OwnCell& cell : kOwnCells)
            if (cell.id == row.id) return cell.draw(home_, row);
    }

  private:
    const HomeFrame& home_;
};

// A button opening a menu whose entries' keytips its badges stand for: one
// badge for them all, or one per first key that follows the tab's; the
// Format menu is held open while the keys that lead into it are typed.
struct MenuButton {
    Icon icon;
    std::string_view label;
    std::string_view tooltip;
    std::string_view popup;
    std::span<const std::string_view> commands;
    bool one_badge;
};

constexpr std::array<std::string_view, 3> kConditional = {
    ids::kHomeConditionalFormat, ids::kHomeManageRules, ids::kHomeClearRules};
constexpr std::array<std::string_view, 1> kTableStyle = {ids::kTableStyle};
constexpr std::array<std::string_view, 1> kCellStyles = {ids::kHomeNewCellStyle};
constexpr std::array<std::string_view, 4> kInsert = {
    "dialog:insertCells", ids::kHomeInsertRows, ids::kHomeInsertColumns, ids::kHomeInsertSheet};
constexpr std::array<std::string_view, 4> kDelete = {
    "dialog:deleteCells", ids::kHomeDeleteRows, ids::kHomeDeleteColumns, ids::kHomeDeleteSheet};
constexpr std::array<std::string_view, 16> kFormat = {
    "dialog:rowHeight",      ids::kHomeAutofitRowHeight,
    "dialog:columnWidth",    ids::kHomeAutofitColumnWidth,
    "dialog:defaultWidth",   ids::kHomeHideRows,
    ids::kHomeHideColumns,   ids::kHomeUnhideRows,
    ids::kHomeUnhideColumns, ids::kSheetHide,
    ids::kSheetUnhide,       "dialog:renameSheet",
    "dialog:moveSheet",      "dialog:protectSheet",
    ids::kHomeLockCell,      "dialog:formatCells"};
constexpr std::array<std::string_view, 6> kFill = {ids::kEditFillDown, ids::kEditFillRight,
                                                   ids::kEditFillUp,   ids::kEditFillLeft,
                                                   "dialog:series",    ids::kEditFlashFill};
constexpr std::array<std::string_view, 5> kClear = {
    ids::kEditClearAll, ids::kEditClearFormats, ids::kEditClearContents, ids::kEditClearComments,
    ids::kEditClearHyperlinks};
constexpr std::array<std::string_view, 6> kSortFilter = {
    ids::kDataSortAscending, ids::kDataSortDescending, "dialog:sort",
    ids::kDataFilter,        ids::kDataClearFilter,    ids::kDataReapply};
constexpr std::array<std::string_view, 4> kFindSelect = {
    "dialog:find", "dialog:goTo", "dialog:goToSpecial", ids::kEditGoToSpecial};

constexpr std::array<MenuButton, 3> kStyles = {{
    {Icon::ConditionalFormat, "Conditional\nFormatting", "Conditional Formatting",
     "conditional_format_menu", kConditional, true},
    {Icon::FormatAsTable, "Format\nas Table", "Format as Table", "table_style_gallery", kTableStyle,
     true},
    {Icon::CellStyles, "Cell\nStyles", "Cell Styles", "cell_styles_gallery", kCellStyles, true},
}};
constexpr std::array<MenuButton, 3> kCells = {{
    {Icon::InsertCells, "Insert", "Insert", "cells_insert_menu", kInsert, false},
    {Icon::DeleteCells, "Delete", "Delete", "cells_delete_menu", kDelete, false},
    {Icon::FormatCells, "Format", "Format", "cells_format_menu", kFormat, false},
}};
constexpr std::array<MenuButton, 2> kFillClear = {{
    {Icon::FillDown, "", "Fill", "editing_fill_menu", kFill, false},
    {Icon::Eraser, "", "Clear", "editing_clear_menu", kClear, false},
}};
constexpr std::array<MenuButton, 2> kSortFind = {{
    {Icon::SortFilter, "Sort &\nFilter", "Sort & Filter", "sort_filter_menu", kSortFilter, false},
    {Icon::Find, "Find &\nSelect", "Find & Select", "find_select_menu", kFindSelect, false},
}};

void menu_badges(const HomeFrame& home, const MenuButton& b, const Response& r) {
    if (b.one_badge)
        home.group_badge(b.commands, r);
    else
        home.group_prefix_badges(b.commands, r);
}

// Large menu buttons side by side.
void large_menu_buttons(const HomeFrame& home, std::span<const MenuButton> buttons) {
    for (const MenuButton& b : buttons) {
        const Response r = large_button(home.context, b.icon, b.label, b.tooltip, true);
        home.note(b.tooltip, r);
        menu_badges(home, b, r);
        tab_menu(home, b.popup, r);
        ImGui::SameLine();
    }
}

// Small menu buttons one under another. "HO" (Format under Home) and "OC"
// (on the way to "OCA") open the Format menu while exactly those two keys
// are typed.
void small_menu_buttons(const HomeFrame& home, std::span<const MenuButton> buttons) {
    for (const MenuButton& b : buttons) {
        const Response r = small_button(home.context, b.icon, b.label, b.tooltip, true);
        home.note(b.tooltip, r);
        menu_badges(home, b, r);
        const bool forced = b.popup == "cells_format_menu" &&
                            held_by_keys(b.popup, home.ribbon.window.keytips.on() &&
                                                      (home.keys == "HO" || home.keys == "OC"));
        tab_menu(home, b.popup, r, forced);
    }
}

void group_separator(const HomeFrame& home) {
    ribbon_separator(home.context);
    ImGui::SameLine();
}

}  // namespace

void home_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    const HomeFrame home(ribbon, context, drawn, active_cell_style(ribbon.engine));
    const HomeCells cells(home);
    const auto lines = [&](std::initializer_list<std::string_view> groups) {
        tab_column([&] {
            for (const std::string_view group : groups) tab_row_group(home, "Home", group, &cells);
        });
    };
    paste_button(home);
    tab_column([&] { clipboard_column(home); });
    group_separator(home);
    lines({"font_boxes", "font_styles"});
    group_separator(home);
    lines({"align_vertical", "align_horizontal"});
    group_separator(home);
    lines({"number_box", "number_buttons"});
    group_separator(home);
    large_menu_buttons(home, kStyles);
    group_separator(home);
    tab_column([&] { small_menu_buttons(home, kCells); });
    group_separator(home);
    tab_column([&] {
        tab_row_group(home, "Home", "editing", &cells);
        small_menu_buttons(home, kFillClear);
    });
    large_menu_buttons(home, kSortFind);
    ImGui::NewLine();
}

}  // namespace calvix::ui
