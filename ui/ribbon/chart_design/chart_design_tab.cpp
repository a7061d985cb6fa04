// ui/ribbon/chart_design/chart_design_tab.cpp — the Chart Design tab's
// seven buttons: the menus, the pane and the title are its own; the rest
// come from their commands' interface rows.
#include "ui/ribbon/chart_design/chart_design_tab.h"

#include <imgui.h>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/window_state.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"

namespace calvix::ui {

const std::array<std::string_view, 11> CHART_TYPE_KEYTIP_NAMES = {
    "column",  "bar",   "line",      "area",   "pie",    "doughnut",
    "scatter", "radar", "waterfall", "funnel", "treemap"};

void chart_design_tab(const RibbonContext& ribbon, toolkit::Context& context,
                      RibbonControls* drawn) {
    if (!ribbon.window.selected_chart) return;
    const TabFrame tab(ribbon, context, drawn);
    const std::uint32_t id = *ribbon.window.selected_chart;
    const Json chart{{"chart", id}};
    const Response element = tab_large(tab, "Add Chart Element", Icon::Chart, "Add Chart\nElement",
                                       "Add Chart Element", true);
    static constexpr std::array<std::string_view, 1> kSet = {engine::command_ids::kChartSet};
    tab.group_prefix_badges(kSet, element);
    // The menus read the chart from the selection, as the buttons do.
    tab_menu(tab, "add_chart_element_menu", element);
    // The rows' buttons act on the selected chart, which they send.
    if (tab_row_button(tab, engine::command_ids::kChartSwitchRowColumn).clicked)
        tab.send(engine::command_ids::kChartSwitchRowColumn, chart);
    if (tab_row_button(tab, engine::command_ids::kChartSelectData).clicked)
        tab.open(DialogId::SelectData, chart);
    const Response type = tab_large(tab, "Change Chart Type", Icon::ChartType, "Change\nChart Type",
                                    "Change Chart Type", true);
    tab.group_prefix_badges(CHART_TYPE_KEYTIP_NAMES, type);
    tab_menu(tab, "change_chart_type_menu", type);
    if (tab_large(tab, "Format Chart pane", Icon::Settings, "Format\nPane", "Format Chart pane",
                  false)
            .clicked)
        ribbon.services.show_task_pane("formatChart");
    const Response title =
        tab_large(tab, "Edit chart title", Icon::Text, "Chart\nTitle", "Edit chart title", false);
    tab.badge("chartTitle", title);
    if (title.clicked) tab.open(DialogId::ChartTitle, chart);
    if (tab_row_button(tab, engine::command_ids::kChartDelete).clicked) {
        tab.send(engine::command_ids::kChartDelete, chart);
        // Whatever the command answered, the chart is no longer selected.
        ribbon.services.clear_object_selection();
    }
}

}  // namespace calvix::ui
