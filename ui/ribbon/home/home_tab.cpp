// ui/ribbon/home/home_tab.cpp — the Home tab's layout, the Clipboard,
// Alignment, Cells and Editing groups and the large buttons of Styles and
// Editing.
#include "ui/ribbon/home/home_tab.h"

#include <imgui.h>

#include <array>

#include "engine/cmd/command_ids.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "ui/app/command_entry.h"
#include "ui/app/keytip_state.h"
#include "ui/app/ribbon_context.h"
#include "ui/app/ribbon_state.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/keytips/keytip_table.h"
#include "ui/keytips/paint_keytip.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

void dispatch_home(const HomeFrame& home, std::string_view id, Json params = Json::object()) {
    home.ribbon.commands.dispatch(std::string(id), std::move(params));
}

// A group body: its controls top to bottom, as wide as they need.
template <typename Body>
void group_column(Body&& body) {
    ImGui::BeginGroup();
    body();
    ImGui::EndGroup();
    ImGui::SameLine();
}

void group_separator(const HomeFrame& home) {
    ribbon_separator(home.context);
    ImGui::SameLine();
}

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
    const Response r =
        large_button(home.context, Icon::Paste, "Paste",
                     {"Paste", command_shortcut(engine::command_ids::kEditPaste)}, true);
    home.note("Paste", r);
    constexpr std::array<std::string_view, 3> kPasteCommands = {
        engine::command_ids::kEditPaste, engine::command_ids::kEditPasteSpecial,
        "dialog:pasteSpecial"};
    home.group_prefix_badges(kPasteCommands, r);
    ImGui::SameLine();
    if (r.clicked) home.ribbon.services.paste();
    // The keytips of the Paste group open the menu below the button; a
    // secondary click opens it at the pointer.
    const bool by_keys = held_by_keys(
        "paste_menu", home.ribbon.state.keytips.on() && (home.keys == "HV" || home.keys == "E"));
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

// A large button of the Styles and Editing groups, which opens its menu.
void home_menu_button(const HomeFrame& home, Icon icon, std::string_view label,
                      std::string_view tooltip, std::string_view popup,
                      std::span<const std::string_view> commands, bool one_badge) {
    const Response r = large_button(home.context, icon, label, tooltip, true);
    home.note(tooltip, r);
    if (one_badge)
        home.group_badge(commands, r);
    else
        home.group_prefix_badges(commands, r);
    ribbon_dropdown(home.ribbon, home.context, popup, r);
    ImGui::SameLine();
}

// A line of the rows' toggles, each on when `current` equals its value;
// a click runs its command with {} whatever the state shown.
template <typename Value, std::size_t N>
void toggles(const TabFrame& tab, const std::array<std::pair<std::string_view, Value>, N>& rows,
             Value current) {
    for (const auto& [command, value] : rows) {
        tab_row_command(tab, command, current == value);
        ImGui::SameLine();
    }
}

void button_caption(const HomeFrame& home, std::string_view text) {
    ImGui::SameLine();
    const std::string_view shown = tr(text, home.ribbon.settings.language);
    const TextFont font = family_font("ui", 12.5f);
    const ImVec2 size = text_size(font, shown);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size.x + 4, 24));
    paint_text(*ImGui::GetWindowDrawList(), font, ImVec2(at.x + 2, at.y + (24 - size.y) / 2),
               home.palette.text, shown);
}

}  // namespace

void clipboard_group(const HomeFrame& home) {
    const TabFrame& tab = home;
    // Cut and Copy put the selection on the system clipboard as well.
    if (tab_row_button(tab, engine::command_ids::kEditCut).clicked)
        home.ribbon.services.copy_to_clipboard(home.context, engine::command_ids::kEditCut);
    if (tab_row_button(tab, engine::command_ids::kEditCopy).clicked)
        home.ribbon.services.copy_to_clipboard(home.context, engine::command_ids::kEditCopy);
    // The painter's state follows the engine's slot, read before anything.
    const bool checked = engine::format_painter_loaded(home.ribbon.engine);
    const Response painter = tab_row_button(tab, engine::command_ids::kEditFormatPainter, checked);
    if (painter.double_clicked)
        dispatch_home(home, engine::command_ids::kEditFormatPainter, Json{{"sticky", true}});
    else if (painter.clicked && !checked)
        dispatch_home(home, engine::command_ids::kEditFormatPainter);
    else if (painter.clicked)
        // The one place the ribbon changes the engine itself; the context
        // gives the engine only to read.
        home.ribbon.services.clear_format_painter();
}

void alignment_group(const HomeFrame& home) {
    const TabFrame& tab = home;
    const model::Alignment& align = home.style.align;
    // Row 1: the vertical toggles, Orientation, Wrap Text.
    constexpr std::array<std::pair<std::string_view, model::VAlign>, 3> kVertical = {{
        {engine::command_ids::kHomeAlignTop, model::VAlign::Top},
        {engine::command_ids::kHomeAlignMiddle, model::VAlign::Center},
        {engine::command_ids::kHomeAlignBottom, model::VAlign::Bottom},
    }};
    toggles(tab, kVertical, align.v);
    const Response orientation =
        small_button(home.context, Icon::TextOrientation, "", "Orientation", true);
    home.note("Orientation", orientation);
    home.badge(engine::command_ids::kHomeOrientation, orientation);
    ribbon_dropdown(home.ribbon, home.context, "orientation_menu", orientation,
                    take_pending_control(home.ribbon.state, engine::command_ids::kHomeOrientation));
    ImGui::SameLine();
    tab_row_command(tab, engine::command_ids::kHomeWrapText, align.wrap);
    button_caption(home, "Wrap Text");
    // Row 2: the horizontal toggles, the indents, Merge & Center.
    constexpr std::array<std::pair<std::string_view, model::HAlign>, 3> kHorizontal = {{
        {engine::command_ids::kHomeAlignLeft, model::HAlign::Left},
        {engine::command_ids::kHomeAlignCenter, model::HAlign::Center},
        {engine::command_ids::kHomeAlignRight, model::HAlign::Right},
    }};
    toggles(tab, kHorizontal, align.h);
    for (const std::string_view command :
         {engine::command_ids::kHomeDecreaseIndent, engine::command_ids::kHomeIncreaseIndent}) {
        tab_row_command(tab, command);
        ImGui::SameLine();
    }
    const auto [merge, merge_arrow] =
        split_icon_button(home.context, Icon::MergeCenter, std::nullopt, "Merge & Center");
    home.note("Merge & Center", merge_arrow);
    home.badge(engine::command_ids::kHomeMergeCenter, merge_arrow);
    if (merge) dispatch_home(home, engine::command_ids::kHomeMergeCenter);
    ribbon_dropdown(home.ribbon, home.context, "merge_menu", merge_arrow);
    button_caption(home, "Merge & Center");
}

void cells_group(const HomeFrame& home) {
    static constexpr std::array<std::string_view, 4> kInsert = {
        "dialog:insertCells", engine::command_ids::kHomeInsertRows,
        engine::command_ids::kHomeInsertColumns, engine::command_ids::kHomeInsertSheet};
    static constexpr std::array<std::string_view, 4> kDelete = {
        "dialog:deleteCells", engine::command_ids::kHomeDeleteRows,
        engine::command_ids::kHomeDeleteColumns, engine::command_ids::kHomeDeleteSheet};
    static constexpr std::array<std::string_view, 16> kFormat = {
        "dialog:rowHeight",
        engine::command_ids::kHomeAutofitRowHeight,
        "dialog:columnWidth",
        engine::command_ids::kHomeAutofitColumnWidth,
        "dialog:defaultWidth",
        engine::command_ids::kHomeHideRows,
        engine::command_ids::kHomeHideColumns,
        engine::command_ids::kHomeUnhideRows,
        engine::command_ids::kHomeUnhideColumns,
        engine::command_ids::kSheetHide,
        engine::command_ids::kSheetUnhide,
        "dialog:renameSheet",
        "dialog:moveSheet",
        "dialog:protectSheet",
        engine::command_ids::kHomeLockCell,
        "dialog:formatCells"};
    constexpr std::array<
        std::tuple<Icon, std::string_view, std::string_view, std::span<const std::string_view>>, 3>
        kButtons = {{
            {Icon::InsertCells, "Insert", "cells_insert_menu", kInsert},
            {Icon::DeleteCells, "Delete", "cells_delete_menu", kDelete},
            {Icon::FormatCells, "Format", "cells_format_menu", kFormat},
        }};
    for (const auto& [icon, label, popup, commands] : kButtons) {
        const Response r = small_button(home.context, icon, label, label, true);
        home.note(label, r);
        home.group_prefix_badges(commands, r);
        // "HO" (Format under Home) and "OC" (on the way to "OCA") open the
        // Format menu while exactly those two keys are typed.
        const bool forced =
            label == "Format" && held_by_keys(popup, home.ribbon.state.keytips.on() &&
                                                         (home.keys == "HO" || home.keys == "OC"));
        ribbon_dropdown(home.ribbon, home.context, popup, r, forced);
    }
}

void editing_group(const HomeFrame& home) {
    const auto [sum, sum_arrow] =
        split_icon_button(home.context, Icon::Sum, std::nullopt,
                          {"AutoSum", command_shortcut(engine::command_ids::kFormulasAutoSum)});
    home.note("AutoSum", sum_arrow);
    home.badge(engine::command_ids::kFormulasAutoSum, sum_arrow);
    if (sum) dispatch_home(home, engine::command_ids::kFormulasAutoSum);
    ribbon_dropdown(home.ribbon, home.context, "autosum_menu", sum_arrow);
    const Response fill = small_button(home.context, Icon::FillDown, "", "Fill", true);
    home.note("Fill", fill);
    static constexpr std::array<std::string_view, 6> kFill = {engine::command_ids::kEditFillDown,
                                                              engine::command_ids::kEditFillRight,
                                                              engine::command_ids::kEditFillUp,
                                                              engine::command_ids::kEditFillLeft,
                                                              "dialog:series",
                                                              engine::command_ids::kEditFlashFill};
    home.group_prefix_badges(kFill, fill);
    ribbon_dropdown(home.ribbon, home.context, "editing_fill_menu", fill);
    const Response clear = small_button(home.context, Icon::Eraser, "", "Clear", true);
    home.note("Clear", clear);
    static constexpr std::array<std::string_view, 5> kClear = {
        engine::command_ids::kEditClearAll, engine::command_ids::kEditClearFormats,
        engine::command_ids::kEditClearContents, engine::command_ids::kEditClearComments,
        engine::command_ids::kEditClearHyperlinks};
    home.group_prefix_badges(kClear, clear);
    ribbon_dropdown(home.ribbon, home.context, "editing_clear_menu", clear);
}

void home_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    const HomeFrame home(ribbon, context, drawn, active_cell_style(ribbon.engine));
    static constexpr std::array<std::string_view, 3> kConditional = {
        engine::command_ids::kHomeConditionalFormat, engine::command_ids::kHomeManageRules,
        engine::command_ids::kHomeClearRules};
    static constexpr std::array<std::string_view, 1> kTableStyle = {
        engine::command_ids::kTableStyle};
    static constexpr std::array<std::string_view, 1> kCellStyles = {
        engine::command_ids::kHomeNewCellStyle};
    static constexpr std::array<std::string_view, 6> kSortFilter = {
        engine::command_ids::kDataSortAscending,
        engine::command_ids::kDataSortDescending,
        "dialog:sort",
        engine::command_ids::kDataFilter,
        engine::command_ids::kDataClearFilter,
        engine::command_ids::kDataReapply};
    static constexpr std::array<std::string_view, 4> kFindSelect = {
        "dialog:find", "dialog:goTo", "dialog:goToSpecial", engine::command_ids::kEditGoToSpecial};
    paste_button(home);
    group_column([&] { clipboard_group(home); });
    group_separator(home);
    group_column([&] { font_group(home); });
    group_separator(home);
    group_column([&] { alignment_group(home); });
    group_separator(home);
    group_column([&] { number_group(home); });
    group_separator(home);
    home_menu_button(home, Icon::ConditionalFormat, "Conditional\nFormatting",
                     "Conditional Formatting", "conditional_format_menu", kConditional, true);
    home_menu_button(home, Icon::FormatAsTable, "Format\nas Table", "Format as Table",
                     "table_style_gallery", kTableStyle, true);
    home_menu_button(home, Icon::CellStyles, "Cell\nStyles", "Cell Styles", "cell_styles_gallery",
                     kCellStyles, true);
    group_separator(home);
    group_column([&] { cells_group(home); });
    group_separator(home);
    group_column([&] { editing_group(home); });
    home_menu_button(home, Icon::SortFilter, "Sort &\nFilter", "Sort & Filter", "sort_filter_menu",
                     kSortFilter, false);
    home_menu_button(home, Icon::Find, "Find &\nSelect", "Find & Select", "find_select_menu",
                     kFindSelect, false);
    ImGui::NewLine();
}

}  // namespace calvix::ui
