// ui/ribbon/menus/chart_design_menus.cpp — the Chart Design tab's Add Chart
// Element and Change Chart Type drop-downs, for the selected chart's id.
#include <array>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

namespace {

// Changes one existing chart through kChartSet, with the chart's id passed in by the caller and
// put into each command. chart_elements_menu fills a fixed list of entries for menu_command_item,
// while chart_type_menu walks this table and sends the command itself. Each row here gives a
// label, a type and a subtype, where an empty subtype stands for the type's plain form.
constexpr std::array<ChartMenuEntry, 12> kChartTypes = {{
    {"Clustered Column", "column", ""},
    {"Stacked Column", "column", "stacked"},
    {"Bar", "bar", ""},
    {"Line", "line", "markers"},
    {"Area", "area", ""},
    {"Pie", "pie", ""},
    {"Doughnut", "doughnut", ""},
    {"Scatter", "scatter", ""},
    {"Radar", "radar", ""},
    {"Waterfall", "waterfall", ""},
    {"Funnel", "funnel", ""},
    {"Treemap", "treemap", ""},
}};

}  // namespace

// Each entry sends the chart and a single property, leaving the others out of the command. For
// chart 7, "Legend: Top" sends {"chart": 7, "legend": "top"}. The legend takes a word, data labels
// and gridlines take a boolean.
void chart_elements_menu(const RibbonContext& ribbon, std::uint32_t chart,
                         toolkit::Context& context) {
    // Built on every call, because the chart's id is part of each entry's parameters.
    const std::array<MenuItem, 9> items = {{
        {"Legend: Bottom", engine::command_ids::kChartSet,
         Json{{"chart", chart}, {"legend", "bottom"}}},
        {"Legend: Right", engine::command_ids::kChartSet,
         Json{{"chart", chart}, {"legend", "right"}}},
        {"Legend: Top", engine::command_ids::kChartSet, Json{{"chart", chart}, {"legend", "top"}}},
        {"Legend: None", engine::command_ids::kChartSet,
         Json{{"chart", chart}, {"legend", "none"}}},
        {"-", ""},
        {"Data Labels: Show", engine::command_ids::kChartSet,
         Json{{"chart", chart}, {"dataLabels", true}}},
        {"Data Labels: None", engine::command_ids::kChartSet,
         Json{{"chart", chart}, {"dataLabels", false}}},
        {"Gridlines: Show", engine::command_ids::kChartSet,
         Json{{"chart", chart}, {"gridlines", true}}},
        {"Gridlines: None", engine::command_ids::kChartSet,
         Json{{"chart", chart}, {"gridlines", false}}},
    }};
    menu_command_item(ribbon, context, items);
}

// Type and subtype go out together, even when the subtype is empty: "Clustered Column" on chart 7
// sends "type" as "column" and "subtype" as "". The context stays unnamed because
// plain_menu_button does not take one.
void chart_type_menu(const RibbonContext& ribbon, std::uint32_t chart, toolkit::Context&) {
    // The loop does not stop at a click, so the entries below the chosen one are still drawn in
    // that frame.
    for (const ChartMenuEntry& entry : kChartTypes)
        if (plain_menu_button(entry.label).clicked)
            ribbon.commands.dispatch(
                engine::command_ids::kChartSet,
                Json{{"chart", chart}, {"type", entry.type}, {"subtype", entry.subtype}});
}

}  // namespace calvix::ui
