// ui/ribbon/menus/chart_quick_access_menus.cpp — the chart drop-downs of
// the Insert tab's Charts group and the quick-access toolbar's More
// commands and Undo list. Their labels stay in English and show no badges.
#include <imgui.h>

#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/undo.h"
#include "ui/app/app.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

namespace {

constexpr std::size_t kUndoListLength = 20;

constexpr std::array<ChartMenuEntry, 6> kColumn = {{
    {"Clustered Column", "column", ""},
    {"Stacked Column", "column", "stacked"},
    {"100% Stacked Column", "column", "stacked100"},
    {"Clustered Bar", "bar", ""},
    {"Stacked Bar", "bar", "stacked"},
    {"100% Stacked Bar", "bar", "stacked100"},
}};
constexpr std::array<ChartMenuEntry, 6> kLine = {{
    {"Line", "line", ""},
    {"Line with Markers", "line", "markers"},
    {"Stacked Line", "line", "stacked"},
    {"Area", "area", ""},
    {"Stacked Area", "area", "stacked"},
    {"100% Stacked Area", "area", "stacked100"},
}};
constexpr std::array<ChartMenuEntry, 2> kPie = {{
    {"Pie", "pie", ""},
    {"Doughnut", "doughnut", ""},
}};
constexpr std::array<ChartMenuEntry, 3> kScatter = {{
    {"Scatter", "scatter", ""},
    {"Scatter with Lines", "scatter", "lines"},
    {"Bubble", "bubble", ""},
}};
constexpr std::array<ChartMenuEntry, 2> kStatistic = {{
    {"Histogram", "histogram", ""},
    {"Box & Whisker", "boxWhisker", ""},
}};
constexpr std::array<ChartMenuEntry, 7> kHierarchy = {{
    {"Treemap", "treemap", ""},
    {"Sunburst", "sunburst", ""},
    {"Waterfall", "waterfall", ""},
    {"Funnel", "funnel", ""},
    {"Radar", "radar", ""},
    {"Stock", "stock", ""},
    {"Combo", "combo", ""},
}};

}  // namespace

std::span<const ChartMenuEntry> chart_button_entries(std::string_view button_command) noexcept {
    if (button_command == "insert.chart.column") return kColumn;
    if (button_command == "insert.chart.line") return kLine;
    if (button_command == "insert.chart.pie") return kPie;
    if (button_command == "insert.chart.scatter") return kScatter;
    if (button_command == "insert.chart.statistic") return kStatistic;
    if (button_command == "insert.chart.hierarchy") return kHierarchy;
    return {};
}

void insert_chart_menu(std::span<const ChartMenuEntry> entries, App& app, toolkit::Context&) {
    // "subtype" is always sent, empty for the kinds without one.
    for (const ChartMenuEntry& entry : entries)
        if (plain_menu_button(entry.label).clicked)
            app.dispatch("insert.chart", Json{{"type", entry.type}, {"subtype", entry.subtype}});
}

void quick_access_more_menu(App& app, toolkit::Context&) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kCommands = {{
        {"New Workbook", "file.new"},
        {"Open…", "file.open"},
        {"Save As…", "file.saveAs"},
        {"Sort A to Z", "data.sortAscending"},
        {"Calculate Now", "formulas.calculateNow"},
    }};
    for (const auto& [label, command] : kCommands)
        if (plain_menu_button(label).clicked) app.dispatch(std::string(command), Json::object());
    // Straight to the printer chosen last, without the print page.
    if (plain_menu_button("Print…").clicked)
        if (CommandOutcome r = app.submit_print_job(Json::object()); !r)
            app.show_error(std::move(r.error()));
}

void undo_list_menu(bool can_undo, App& app, toolkit::Context&) {
    std::vector<std::string> labels;
    if (can_undo)
        if (auto doc = app.engine->active_document())
            labels = engine::undo_history_labels((*doc)->undo, kUndoListLength);
    if (labels.empty()) {
        ImGui::TextUnformatted("Can't Undo");
        return;
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = plain_menu_button("Undo " + labels[i]).clicked;
        ImGui::PopID();
        if (clicked) app.dispatch("edit.undo", Json{{"steps", i + 1}});
    }
}

}  // namespace calvix::ui
