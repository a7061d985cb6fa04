// ui/ribbon/menus/menu_bodies.cpp — which body each drop-down's popup id
// opens, how that drop-down closes and the width it is fixed at. The tabs
// open their menus by popup id (`ribbon_dropdown`), so the tabs and the
// menus meet only here.
#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/enabled_checks.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/window_state.h"
#include "ui/macro_run/macro_run.h"
#include "ui/ribbon/automate/automate_tab.h"
#include "ui/ribbon/galleries/style_galleries.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui {

namespace {

using Body = void (*)(const RibbonContext&, toolkit::Context&, std::string_view argument);

// Ties a popup id to the function that draws its menu and to the way its popup behaves. A popup id
// may carry an argument after a colon; find_body splits it off and looks up the rest in kBodies.
// menu_body_layout and draw_menu_body both go through that lookup, so they agree on which ids
// exist, and menu_body_names lists the same table. The table is constant and nothing is kept
// between frames: the bodies read the current state from the ribbon context at each draw.
struct MenuBody {
    // The popup id without its argument. It must be unique in the table and free of colons, or the
    // lookup could not reach it.
    std::string_view name;
    MenuBodyLayout layout;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever a body needs
    // has to come through its three parameters.
    Body body;
};

// The defaults of MenuBodyLayout: any click closes the popup, the width follows the content and
// the height has no cap.
constexpr MenuBodyLayout kList{};
// For bodies that call CloseCurrentPopup themselves. A body moved to this layout without such a
// call would leave its popup open after a choice.
constexpr MenuBodyLayout kOwnClose{DropdownCloses::ByBody, 0, 0};
// Wide enough for the ten columns of swatches.
constexpr MenuBodyLayout kPalette{DropdownCloses::ByBody, 184, 0};

#define CALVIX_MENU(fn) \
    [](const RibbonContext& r, toolkit::Context& c, std::string_view) { fn(r, c); }

// Whether "edit.undo" could run now: the engine's enabled check.
bool undo_enabled(const RibbonContext& ribbon) {
    // can_undo gives back an empty optional when undo may run, hence the negation.
    return !engine::can_undo(ribbon.engine).has_value();
}

// The size has to follow the number of rows. One row too many does not compile, but a size set too
// high leaves blank rows with an empty name and a null body, which a popup id such as ":1" would
// match and then call.
const std::array<MenuBody, 50> kBodies = {{
    // Home
    {"underline_menu", kList, CALVIX_MENU(underline_menu)},
    {"borders_menu", kList, CALVIX_MENU(borders_menu)},
    {"fill_color_menu", kPalette, CALVIX_MENU(fill_color_menu)},
    {"font_color_menu", kPalette, CALVIX_MENU(font_color_menu)},
    {"orientation_menu", kList, CALVIX_MENU(text_orientation_menu)},
    {"merge_menu", kList, CALVIX_MENU(merge_menu)},
    {"accounting_format_menu", kList, CALVIX_MENU(accounting_format_menu)},
    {"cells_insert_menu", kList, CALVIX_MENU(insert_cells_menu)},
    {"cells_delete_menu", kList, CALVIX_MENU(delete_cells_menu)},
    {"cells_format_menu", kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         // The label is worked out at each draw, so it follows the protection of the sheet even
         // when that changes between two openings.
         cells_format_menu(r, c, protection_menu_label(r));
     }},
    {"editing_clear_menu", kList, CALVIX_MENU(clear_menu)},
    {"editing_fill_menu", kList, CALVIX_MENU(fill_commands_menu)},
    {"paste_menu", kList, CALVIX_MENU(paste_menu)},
    {"sort_filter_menu", kList, CALVIX_MENU(sort_filter_menu)},
    {"find_select_menu", kList, CALVIX_MENU(find_select_menu)},
    {"conditional_format_menu", kOwnClose, CALVIX_MENU(conditional_formatting_menu)},
    {"table_style_gallery",
     {DropdownCloses::ByBody, 430, 0},
     [](const RibbonContext& r, toolkit::Context& c, std::string_view command) {
         // The argument names the command the gallery works for. A bare "table_style_gallery"
         // falls back to the Home tab's Format as Table, so one gallery serves several buttons.
         table_style_gallery(r, c,
                             command.empty() ? engine::command_ids::kHomeFormatAsTable : command);
     }},
    {"cell_styles_gallery", {DropdownCloses::ByBody, 520, 0}, CALVIX_MENU(cell_styles_gallery)},
    // Quick-access toolbar
    {"more_commands_menu", kList, CALVIX_MENU(quick_access_more_menu)},
    {"undo_list_menu", kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         // The check runs again at each draw, so the list follows an undo made while it is open.
         undo_list_menu(undo_enabled(r), r, c);
     }},
    // Insert
    {reserved_ids::kInsertChartColumn, kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         // The row's name is also the command id of the chart button, and the same constant
         // selects the entries. In a new chart row both places must change together, or the button
         // would list another button's charts.
         insert_chart_menu(chart_button_entries(reserved_ids::kInsertChartColumn), r, c);
     }},
    {reserved_ids::kInsertChartLine, kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         insert_chart_menu(chart_button_entries(reserved_ids::kInsertChartLine), r, c);
     }},
    {reserved_ids::kInsertChartPie, kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         insert_chart_menu(chart_button_entries(reserved_ids::kInsertChartPie), r, c);
     }},
    {reserved_ids::kInsertChartScatter, kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         insert_chart_menu(chart_button_entries(reserved_ids::kInsertChartScatter), r, c);
     }},
    {reserved_ids::kInsertChartStatistic, kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         insert_chart_menu(chart_button_entries(reserved_ids::kInsertChartStatistic), r, c);
     }},
    {reserved_ids::kInsertChartHierarchy, kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         insert_chart_menu(chart_button_entries(reserved_ids::kInsertChartHierarchy), r, c);
     }},
    {"shapes_menu", kList, CALVIX_MENU(shapes_menu)},
    {"sparklines_menu", kList, CALVIX_MENU(sparklines_menu)},
    {"pictures_menu", kOwnClose, CALVIX_MENU(pictures_menu)},
    {"icons_menu", {DropdownCloses::ByBody, 260, 0}, CALVIX_MENU(icons_menu)},
    {"symbol_menu", {DropdownCloses::OnAnyClick, 260, 0}, CALVIX_MENU(symbols_menu)},
    // Chart Design: the chart is the selected one
    {"add_chart_element_menu", kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         // The selection is optional and is tested before it is dereferenced. With no chart
         // selected the popup stays empty, though draw_menu_body still returns true.
         if (r.window.selected_chart) chart_elements_menu(r, *r.window.selected_chart, c);
     }},
    {"change_chart_type_menu", kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         if (r.window.selected_chart) chart_type_menu(r, *r.window.selected_chart, c);
     }},
    // Page Layout
    {"themes_menu", kList, CALVIX_MENU(themes_menu)},
    {"margins_menu", kList, CALVIX_MENU(margins_menu)},
    {"page_orientation_menu", kList, CALVIX_MENU(orientation_menu)},
    {"paper_size_menu", kList, CALVIX_MENU(paper_size_menu)},
    {"print_area_menu", kList, CALVIX_MENU(print_area_menu)},
    {"breaks_menu", kList, CALVIX_MENU(breaks_menu)},
    // Data, Formulas, Review, View
    {"data_validation_menu", kList, CALVIX_MENU(data_validation_menu)},
    {"autosum_menu", kList, CALVIX_MENU(autosum_menu)},
    {"use_in_formula_menu", kOwnClose, CALVIX_MENU(use_in_formula_menu)},
    {"error_checking_menu", kOwnClose, CALVIX_MENU(error_checking_menu)},
    {"calculation_options_menu", kList, CALVIX_MENU(calculation_options_menu)},
    {"function_category_menu",
     {DropdownCloses::ByBody, 0, 420},
     [](const RibbonContext& r, toolkit::Context& c, std::string_view category) {
         // The text after the colon is handed on unchanged as the category, so one row serves all
         // the category buttons. The 420 in its layout caps the height of the popup.
         function_category_menu(category, r, c);
     }},
    {"notes_menu", kList, CALVIX_MENU(notes_menu)},
    // Header & Footer: ":1" for the Footer button
    {"header_footer_presets_menu", kOwnClose,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view footer) {
         // "header_footer_presets_menu:1" gives the footer; no argument, or a different one, gives
         // the header.
         header_footer_presets_for_editor(r, c, footer == "1");
     }},
    {"freeze_panes_menu", kList, CALVIX_MENU(freeze_panes_menu)},
    {"switch_windows_menu", kOwnClose, CALVIX_MENU(switch_windows_menu)},
    // Automate: the recent macros the workbook still has come first.
    {"run_macro_menu", kList,
     [](const RibbonContext& r, toolkit::Context& c, std::string_view) {
         // Stays an empty span when no document is active, so the filter below still gets a valid
         // list.
         std::span<const model::Macro> macros;
         // The span only borrows the workbook's macro list; it is used within this draw and must
         // not be kept.
         if (auto doc = r.engine.active_document()) macros = *(*doc)->workbook().macros;
         // The recent names are matched against the workbook's macros first, so that a deleted or
         // renamed macro is not offered.
         run_macro_menu(existing_recent_macros(r.services.recent_macros(), macros), r,
                        workbook_macro_entries(r.engine), c);
     }},
}};

#undef CALVIX_MENU

// The entry for a popup id, and the argument after its ":".
const MenuBody* find_body(std::string_view popup, std::string_view& argument) {
    // For "function_category_menu:Text" the colon is at index 22, so the name is the first 22
    // characters and the argument is "Text". Without a colon, npos makes substr take the whole id.
    // Only the first colon splits, so an argument may contain more of them.
    const std::size_t colon = popup.find(':');
    const std::string_view name = popup.substr(0, colon);
    // A view into the popup id, valid only as long as the caller's string. It is set even when no
    // row matches.
    argument = colon == std::string_view::npos ? std::string_view() : popup.substr(colon + 1);
    for (const MenuBody& body : kBodies)
        if (body.name == name) return &body;
    // An unknown id is an ordinary result; both callers turn it into an empty answer of their own.
    return nullptr;
}

}  // namespace

// The argument is dropped here, so a menu has the same layout whatever follows the colon.
std::optional<MenuBodyLayout> menu_body_layout(std::string_view popup) {
    std::string_view argument;
    const MenuBody* body = find_body(popup, argument);
    if (!body) return std::nullopt;
    return body->layout;
}

// Must run inside the open popup, once per frame. The result says whether the id has a row, not
// whether something was drawn or clicked.
bool draw_menu_body(const RibbonContext& ribbon, toolkit::Context& context,
                    std::string_view popup) {
    std::string_view argument;
    const MenuBody* body = find_body(popup, argument);
    if (!body) return false;
    body->body(ribbon, context, argument);
    return true;
}

// The names come without arguments. Passing one straight to draw_menu_body therefore runs its body
// with an empty argument, which the rows that read it must accept.
std::vector<std::string_view> menu_body_names() {
    std::vector<std::string_view> names;
    names.reserve(kBodies.size());
    for (const MenuBody& body : kBodies) names.push_back(body.name);
    return names;
}

}  // namespace calvix::ui
