// ui/ribbon/data/data_tab.cpp — the Data tab: the order of its groups drawn
// from the interface rows, and its two drop-downs.
#include "ui/ribbon/data/data_tab.h"

#include <imgui.h>

#include <array>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/what_if.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"

namespace calvix::ui {

void data_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(ribbon, context, drawn);
    // The buttons come from their interface rows; the drop-downs are drawn
    // here, between the groups they sit among.
    // Get Data opens the App's file picker, which is no dialog of the
    // catalogue.
    if (tab_row_button(tab, engine::command_ids::kDataGetData).clicked) tab.open(DialogId::Open);
    tab_separator();
    tab_row_group(tab, "Data", "sort_stack");
    tab_row_group(tab, "Data", "sort_filter");
    tab_row_group(tab, "Data", "filter_stack");
    tab_separator();
    tab_row_group(tab, "Data", "data_tools");
    const Response validation = tab_large(tab, "Data Validation", Icon::Validation,
                                          "Data\nValidation", "Data Validation", true);
    static constexpr std::array<std::string_view, 2> kValidation = {
        engine::command_ids::kDataValidation, engine::command_ids::kDataCircleInvalid};
    tab.group_prefix_badges(kValidation, validation);
    tab_menu(tab, "data_validation_menu", validation);
    tab_separator();
    const Response what_if = tab_large(tab, "What-If Analysis", Icon::Calculator,
                                       "What-If\nAnalysis", "What-If Analysis", true);
    static constexpr std::array<std::string_view, 3> kWhatIf = {
        "dialog:goalSeek", "dialog:scenarioManager", "dialog:dataTable"};
    tab.group_prefix_badges(kWhatIf, what_if);
    ribbon_dropdown("what_if_menu", what_if, false, [&] { what_if_menu(tab.ribbon, context); });
    tab_row_group(tab, "Data", "forecast");
    tab_separator();
    tab_row_group(tab, "Data", "outline_stack");
    tab_row_group(tab, "Data", "detail_stack");
    tab_separator();
    tab_row_group(tab, "Data", "analysis");
    tab_separator();
    tab_row_group(tab, "Data", "solver");
}

}  // namespace calvix::ui
