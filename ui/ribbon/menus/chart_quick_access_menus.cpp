// ui/ribbon/menus/chart_quick_access_menus.cpp — the chart drop-downs of
// the Insert tab's Charts group and the quick-access toolbar's More
// commands and Undo list. Their labels stay in English and show no badges.
#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "engine/undo.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui {

namespace {

// Draws three kinds of drop-down with plain buttons that send their commands directly, without
// MenuItem lists. For charts, chart_button_entries turns a button's command id into one of the
// tables below, and insert_chart_menu draws whichever table it is given. The quick-access menu
// pairs labels with commands and adds a print entry that goes to a service instead. The undo list
// reads the active document's history, up to this many labels, and sends how many steps to take
// back.
constexpr std::size_t kUndoListLength = 20;

// Columns and bars share one button but are two types, each with the same three forms.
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
// Bubble is a type of its own, whereas "Scatter with Lines" is the scatter type with a subtype.
constexpr std::array<ChartMenuEntry, 3> kScatter = {{
    {"Scatter", "scatter", ""},
    {"Scatter with Lines", "scatter", "lines"},
    {"Bubble", "bubble", ""},
}};
constexpr std::array<ChartMenuEntry, 2> kStatistic = {{
    {"Histogram", "histogram", ""},
    {"Box & Whisker", "boxWhisker", ""},
}};
// Seven separate types gathered under the hierarchy button, none with a subtype.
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

// The ids are compared by their text. An unknown id gives an empty span, for which
// insert_chart_menu draws nothing. The spans view constexpr tables, so they do not expire.
std::span<const ChartMenuEntry> chart_button_entries(std::string_view button_command) noexcept {
    if (button_command == reserved_ids::kInsertChartColumn) return kColumn;
    if (button_command == reserved_ids::kInsertChartLine) return kLine;
    if (button_command == reserved_ids::kInsertChartPie) return kPie;
    if (button_command == reserved_ids::kInsertChartScatter) return kScatter;
    if (button_command == reserved_ids::kInsertChartStatistic) return kStatistic;
    if (button_command == reserved_ids::kInsertChartHierarchy) return kHierarchy;
    return {};
}

// Draws one button for each entry in the order given and sends the clicked entry's strings
// unchanged: "100% Stacked Bar" sends {"type": "bar", "subtype": "stacked100"}.
void insert_chart_menu(std::span<const ChartMenuEntry> entries, const RibbonContext& ribbon,
                       toolkit::Context&) {
    // "subtype" is always sent, empty for the kinds without one.
    for (const ChartMenuEntry& entry : entries)
        if (plain_menu_button(entry.label).clicked)
            ribbon.commands.dispatch(engine::command_ids::kInsertChart,
                                     Json{{"type", entry.type}, {"subtype", entry.subtype}});
}

// The first five entries dispatch a command with an empty object. Print calls the service directly
// and so has to pass a failure to show_error itself.
void quick_access_more_menu(const RibbonContext& ribbon, toolkit::Context&) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kCommands = {{
        {"New Workbook", engine::command_ids::kFileNew},
        {"Open…", engine::command_ids::kFileOpen},
        {"Save As…", engine::command_ids::kFileSaveAs},
        {"Sort A to Z", engine::command_ids::kDataSortAscending},
        {"Calculate Now", engine::command_ids::kFormulasCalculateNow},
    }};
    for (const auto& [label, command] : kCommands)
        if (plain_menu_button(label).clicked)
            ribbon.commands.dispatch(std::string(command), Json::object());
    // Straight to the printer chosen last, without the print page.
    if (plain_menu_button("Print…").clicked)
        if (CommandOutcome r = ribbon.services.print(); !r)
            ribbon.commands.show_error(std::move(r.error()));
}

void undo_list_menu(bool can_undo, const RibbonContext& ribbon, toolkit::Context&) {
    // The list stays empty when can_undo is false, when no document is active and when the history
    // gives no labels. All three cases end in the same "Can't Undo" line.
    std::vector<std::string> labels;
    if (can_undo)
        if (auto doc = ribbon.engine.active_document())
            labels = engine::undo_history_labels((*doc)->undo, kUndoListLength);
    if (labels.empty()) {
        ImGui::TextUnformatted("Can't Undo");
        return;
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Two steps can carry the same text, so the index sets their ImGui ids apart.
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = plain_menu_button("Undo " + labels[i]).clicked;
        // Popped before the click is handled, so the id stack is already balanced when the command
        // runs.
        ImGui::PopID();
        // Entry i is reached by i + 1 undos: the first sends {"steps": 1}, and the third sends
        // {"steps": 3}, which takes back the two above it as well. This relies on the labels being
        // ordered from the newest step to the oldest.
        if (clicked)
            ribbon.commands.dispatch(engine::command_ids::kEditUndo, Json{{"steps", i + 1}});
    }
}

}  // namespace calvix::ui
