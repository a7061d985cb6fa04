// bench/ui_dialogs_bench.cpp — the dialog framework's cost, in headless
// frames (a toolkit context without a window, with the program's fonts).
//
// BM_OpenDialog/catalogue: every catalogue name in turn opened on a
// workbook with a 100,000 × 10 block, the active cell inside it (those this
// version does not draw put up their message); /removeDuplicates: Remove
// Duplicates alone, which finds the block's current region. Items: openings.
//
// BM_FormFrame: one frame of Protect Sheet's 13 rows and its OK and Cancel
// row. Items: frames.
//
// BM_GenericFormFrame/{protectSheet,forecastSheet,defineName,longTexts}: one
// frame of the dialog window over a generic form nobody edits: check boxes,
// long labels and choices, short texts, and Define Name opened with a
// comment and a formula of some hundred characters each; /{pageSetup,
// dataValidation}: the rows of those dialogs' first pages, drawn from their
// own states; /{dataTable,scenarioAdd,scenarioSummary,allowEditRanges}: the
// forms their own openers build; /{advancedFilter,pasteSpecial}: those
// dialogs' bodies over their form states; /{goalSeek,goTo,recordMacro,
// saveCopy}: the bodies of text boxes; /{toolpakList,toolpakForm}: the
// Analysis ToolPak's list and Descriptive Statistics' form; counter
// frame_heap_bytes. Items: frames.
//
// BM_SolverResultsFrame: one frame of Solver Results over a solution of
// 50 cells, both reports offered, nothing chosen; counter
// frame_heap_bytes. Items: frames.
//
// BM_JournalFrame/N: one frame of the action journal over N entries (1,000
// and 100,000; only the rows in view are built); counter frame_heap_bytes,
// which must not grow with N. Items: frames.
//
// BM_TaskPaneFrame/{watch,selection,comments1k,comments10k}: one frame of
// the task pane beside the grid over 1,000 watched cells, 1,000 objects,
// and 1,000 or 10,000 comments. Items: frames.
//
// BM_PivotPaneFrame: one frame of the PivotTable Fields pane of a pivot
// table over 200 source fields, unchanged; counter field_queries (the
// "pivot.fields" queries over the run). Items: frames.
//
// BM_InsertChartFrame: one frame of Insert Chart over a 10,000-row ×
// 4-series selection, unchanged; counter prepare_ms (the preview's
// preparation in the first frame). Items: frames.
//
// BM_RulesManagerFrame: one frame of the rules manager over 1,000 rules.
// Items: frames.
//
// BM_ReportFrame: one frame of a report viewer (Workbook Statistics) whose
// payload is 5 MB of JSON, among it a 1 MB text as a picture's Base64
// would be; counter frame_heap_bytes. Items: frames.
// The frames below run the whole dialog window as the program draws it.
//
// BM_FindAllFrame/N: Find and Replace showing N Find All results (100 and
// 1,000,000); counter frame_heap_bytes: bytes allocated per frame, which
// must not grow with N. Items: frames.
//
// BM_FormatCellsFrame/<page>: Format Cells on each page with nothing moved;
// "unchanged" is the Number page over a number in a custom code, its
// sample rendered through the format cache every frame. Items: frames.
//
// BM_SortDialogFrame: the Sort dialog over a 100,000 × 10 region; counter
// region_scans: how often the region was found over the whole run (1).
// Items: frames.
//
// BM_NameManagerFrame: the Name Manager over 10,000 names. Items: frames.
//
// BM_PickListValues: the values above the last cell of a 1,000,000-row
// column. Items: cells walked.
//
// BM_InsertFunctionSearch: one keystroke's filter over the function
// catalogue with the Spanish names and descriptions. Items: searches.
//
// Beside every frame_heap_bytes goes frame_allocations: how many
// allocations one frame makes, however small.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>

#include "bench/live_heap.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/journal.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/charts/insert_chart.h"
#include "ui/dialogs/data/data_dialogs.h"
#include "ui/dialogs/info.h"
#include "ui/dialogs/names/names_dialogs.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/app_dialogs.h"
#include "ui/dialogs/window.h"
#include "ui/i18n/language.h"
#include "ui/panes/task_pane_host.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {
namespace {

struct Headless {
    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    Headless() {
        context.install_fonts(theme::setup_fonts(0));
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
        dialogs::install_dialogs(app);
        frame([] {});
    }
    template <class Draw>
    void frame(Draw draw) {
        context.begin_frame(toolkit::RawInput{});
        draw();
        benchmark::DoNotOptimize(context.end_frame());
    }
};

model::Sheet& active_sheet(App& app) {
    auto doc = app.engine->active_document();
    return (*doc)->workbook_mut().sheet_mut((*doc)->active_sheet());
}

// A 100,000 × 10 block of numbers from A1, the active cell inside it.
void fill_block(Headless& h) {
    model::Sheet& sheet = active_sheet(h.app);
    for (std::uint32_t r = 0; r < 100000; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) (void)sheet.set_value(r, c, Value::number(r + c));
    (void)engine::run_command_text(*h.app.engine, "selection.set", Json{{"cell", "E5000"}});
}

void BM_OpenDialog(benchmark::State& state, bool every_name) {
    Headless h;
    fill_block(h);
    const auto names = dialogs::catalogue_names();
    std::size_t i = 0;
    with_app_dialogs(h.app, [&](const DialogsContext& host) {
        for (auto _ : state) {
            const std::string name =
                every_name ? std::string(names[i++ % names.size()]) : "removeDuplicates";
            // The name arrives as data and meets its id here, as in the App.
            const std::optional<DialogId> id = dialog_id_of(name);
            auto d = id ? dialogs::open_dialog(host, *id, Json::object()) : std::nullopt;
            benchmark::DoNotOptimize(d);
            h.app.message_box.reset();
            h.app.panes.task_pane.reset();
            h.app.reference_pick.reset();
        }
    });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_OpenDialog, catalogue, true);
BENCHMARK_CAPTURE(BM_OpenDialog, removeDuplicates, false);

void BM_FormFrame(benchmark::State& state) {
    Headless h;
    h.app.open_dialog_by_name("protectSheet", {});
    for (auto _ : state)
        h.frame([&] {
            ImGui::SetNextWindowSize(ImVec2(dialogs::kDialogWidth, 0));
            ImGui::Begin("Protect Sheet###dialog", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
            dialogs::form_rows(*h.app.dialog, 0);
            dialogs::FormOutcome outcome;
            dialogs::dialog_button_row(h.context, 0, outcome, false);
            ImGui::End();
        });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormFrame);

void window_frames(benchmark::State& state, Headless& h);

void BM_GenericFormFrame(benchmark::State& state, const char* name, Json params) {
    Headless h;
    h.app.open_dialog_by_name(name, std::move(params));
    window_frames(state, h);
}
BENCHMARK_CAPTURE(BM_GenericFormFrame, protectSheet, "protectSheet", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, forecastSheet, "forecastSheet", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, defineName, "defineName", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, longTexts, "defineName",
                  Json{{"comment", std::string(120, 'c')},
                       {"refersTo", "=SUM(" + std::string(100, 'A') + ")"}});
BENCHMARK_CAPTURE(BM_GenericFormFrame, pageSetup, "pageSetup", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, dataValidation, "dataValidation", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, dataTable, "dataTable", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, scenarioAdd, "scenarioAdd", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, scenarioSummary, "scenarioSummary", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, allowEditRanges, "allowEditRanges", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, advancedFilter, "advancedFilter", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, pasteSpecial, "pasteSpecial", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, goalSeek, "goalSeek", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, goTo, "goTo", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, recordMacro, "recordMacro", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, saveCopy, "saveCopy", Json{{"format", "csv"}});
BENCHMARK_CAPTURE(BM_GenericFormFrame, toolpakList, "analysisToolPak", Json::object());
BENCHMARK_CAPTURE(BM_GenericFormFrame, toolpakForm, "analysisToolPak",
                  Json{{"tool", "descriptive"}});

void BM_SolverResultsFrame(benchmark::State& state) {
    Headless h;
    Json solution = Json::object();
    for (int i = 1; i <= 50; ++i) solution["A" + std::to_string(i)] = i * 0.5;
    h.app.open_dialog_by_name("solverResults", Json{{"message", "Solver found a solution."},
                                                    {"changed", true},
                                                    {"values", solution},
                                                    {"original", solution},
                                                    {"model", Json{{"objective", "B1"}}}});
    window_frames(state, h);
}
BENCHMARK(BM_SolverResultsFrame);

void run(Headless& h, const std::string& id, Json params) {
    auto r = engine::run_command_text(*h.app.engine, id, std::move(params));
    if (!r) throw std::runtime_error(id + ": " + r.error());
}

std::string cell_name(int row, int col) {
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

// One frame with only the side panes, in a window over the whole screen.
void pane_frame(Headless& h) {
    h.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1440, 900));
        ImGui::Begin("bench", nullptr, ImGuiWindowFlags_NoDecoration);
        h.app.panels.side_panes(h.app, h.context, 1440, 800);
        ImGui::End();
    });
}

void BM_TaskPaneFrame(benchmark::State& state, const char* kind, int count) {
    Headless h;
    panes::install_task_panes(h.app);
    const std::string pane = kind;
    if (pane == "watch") {
        for (int i = 0; i < count; ++i) {
            run(h, "cell.set", Json{{"cell", cell_name(i, 0)}, {"input", "=ROW()*2"}});
            run(h, "formulas.watchWindow", Json{{"add", "Sheet1!" + cell_name(i, 0)}});
        }
    } else if (pane == "selection") {
        for (int i = 0; i < count; ++i) run(h, "insert.shape", Json::object());
    } else {
        for (int i = 0; i < count; ++i)
            run(h, "review.newComment",
                Json{{"cell", cell_name(i, 1)},
                     {"text", "A comment long enough to wrap in the pane " + std::to_string(i)}});
    }
    h.app.panes.task_pane = pane == "comments" ? std::optional<std::string>() : std::optional(pane);
    h.app.engine->comments_pane_shown = pane == "comments";
    for (int i = 0; i < 3; ++i) pane_frame(h);
    for (auto _ : state) pane_frame(h);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_TaskPaneFrame, watch, "watch", 1000);
BENCHMARK_CAPTURE(BM_TaskPaneFrame, selection, "selection", 1000);
BENCHMARK_CAPTURE(BM_TaskPaneFrame, comments1k, "comments", 1000);
BENCHMARK_CAPTURE(BM_TaskPaneFrame, comments10k, "comments", 10000);

void BM_PivotPaneFrame(benchmark::State& state) {
    Headless h;
    panes::install_task_panes(h.app);
    constexpr int kFields = 200;
    for (int c = 0; c < kFields; ++c) {
        run(h, "cell.set",
            Json{{"cell", cell_name(0, c)}, {"input", "Field " + std::to_string(c)}});
        for (int r = 1; r <= 20; ++r)
            run(h, "cell.set",
                Json{{"cell", cell_name(r, c)}, {"input", std::to_string(r * (c + 1))}});
    }
    run(h, "insert.pivotTable",
        Json{{"source", "Sheet1!A1:" + cell_name(20, kFields - 1)},
             {"destination", "new"},
             {"name", "Bench"},
             {"rows", {"Field 0"}},
             {"values", {"Field 1", "Field 2"}}});
    const std::uint64_t before = panes::pivot_field_queries(h.context);
    for (auto _ : state) pane_frame(h);
    state.counters["field_queries"] =
        static_cast<double>(panes::pivot_field_queries(h.context) - before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PivotPaneFrame);

void BM_InsertChartFrame(benchmark::State& state) {
    Headless h;
    // The program's renderer takes draw lists past 65,536 vertices, as a
    // chart over 40,000 points needs.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    constexpr int kRows = 10000;
    for (int c = 0; c < 4; ++c)
        run(h, "cell.set",
            Json{{"cell", cell_name(0, c)}, {"input", "Series " + std::to_string(c)}});
    Json values = Json::array();
    for (int r = 1; r <= kRows; ++r) {
        Json row = Json::array();
        for (int c = 0; c < 4; ++c) row.push_back((r * (c + 3)) % 97);
        values.push_back(std::move(row));
    }
    run(h, "range.setValues",
        Json{{"range", "A2:D" + std::to_string(kRows + 1)}, {"values", values}});
    run(h, "selection.set", Json{{"range", "A1:D" + std::to_string(kRows + 1)}});
    h.app.open_dialog_by_name("recommendedCharts", Json{{"tab", "All Charts"}});
    bool first = true;
    for (auto _ : state) {
        h.frame([&] { h.app.panels.dialog_window(h.app, h.context); });
        if (first) state.counters["prepare_ms"] = dialogs::last_preview_prepare_ms(h.context);
        first = false;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertChartFrame);

void BM_RulesManagerFrame(benchmark::State& state) {
    Headless h;
    for (int i = 0; i < 1000; ++i)
        run(h, "home.conditionalFormat",
            Json{{"range", cell_name(i, 0)},
                 {"rule", {{"type", "cellIs"}, {"operator", "greaterThan"}, {"value", i}}}});
    h.app.open_dialog_by_name("manageRules", Json::object());
    for (auto _ : state) h.frame([&] { h.app.panels.dialog_window(h.app, h.context); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RulesManagerFrame);

void window_frames(benchmark::State& state, Headless& h) {
    h.frame([&] { h.app.panels.dialog_window(h.app, h.context); });
    const std::int64_t before = bench::allocated_heap_bytes();
    const std::int64_t allocations = bench::heap_allocations();
    for (auto _ : state) h.frame([&] { h.app.panels.dialog_window(h.app, h.context); });
    const std::int64_t after = bench::allocated_heap_bytes();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frame_heap_bytes"] = static_cast<double>(after - before) / frames;
    state.counters["frame_allocations"] =
        static_cast<double>(bench::heap_allocations() - allocations) / frames;
    state.SetItemsProcessed(state.iterations());
}

void BM_JournalFrame(benchmark::State& state) {
    Headless h;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        h.app.engine->journal.add("cell.set", JsonValue(Json{{"cell", "A1"}, {"input", i}}), 0);
    h.app.open_dialog_by_name("journal", {});
    window_frames(state, h);
}
BENCHMARK(BM_JournalFrame)->Arg(1000)->Arg(100000);

void BM_FindAllFrame(benchmark::State& state) {
    Headless h;
    h.app.open_dialog_by_name("find", {});
    Json results = Json::array();
    const auto n = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < n; ++i)
        results.push_back(
            Json{{"sheet", "Sheet1"}, {"cell", "A" + std::to_string(i + 1)}, {"value", "apple"}});
    h.app.dialog->payload = Json{{"count", n}, {"results", std::move(results)}};
    window_frames(state, h);
}
BENCHMARK(BM_FindAllFrame)->Arg(100)->Arg(1000000);

void BM_ReportFrame(benchmark::State& state) {
    Headless h;
    Json rows = Json::array();
    std::size_t bytes = 0;
    for (int i = 0; bytes < 4'000'000; ++i) {
        Json row{{"sheet", "Sheet" + std::to_string(i % 7)},
                 {"cell", "B" + std::to_string(i + 1)},
                 {"text", "a note of moderate length that repeats " + std::to_string(i)}};
        bytes += row.dump().size();
        rows.push_back(std::move(row));
    }
    Dialog d = Dialog::make(DialogId::Statistics, "Workbook Statistics", Json::object());
    d.payload = Json{{"rows", std::move(rows)}, {"picture", std::string(1'000'000, 'Q')}};
    h.app.dialog = std::move(d);
    window_frames(state, h);
}
BENCHMARK(BM_ReportFrame);

void BM_FormatCellsFrame(benchmark::State& state, const char* page) {
    Headless h;
    const bool unchanged = std::string_view(page) == "unchanged";
    (void)active_sheet(h.app).set_value(0, 0, Value::number(1234.5678));
    h.app.open_dialog_by_name("formatCells", Json{{"tab", unchanged ? "Number" : page}});
    if (unchanged) (*h.app.dialog->values)["style"]["num_fmt"] = "#,##0.00;[Red]-#,##0.00";
    window_frames(state, h);
}
BENCHMARK_CAPTURE(BM_FormatCellsFrame, number, "Number");
BENCHMARK_CAPTURE(BM_FormatCellsFrame, alignment, "Alignment");
BENCHMARK_CAPTURE(BM_FormatCellsFrame, font, "Font");
BENCHMARK_CAPTURE(BM_FormatCellsFrame, border, "Border");
BENCHMARK_CAPTURE(BM_FormatCellsFrame, fill, "Fill");
BENCHMARK_CAPTURE(BM_FormatCellsFrame, protection, "Protection");
BENCHMARK_CAPTURE(BM_FormatCellsFrame, unchanged, "unchanged");

void BM_SortDialogFrame(benchmark::State& state) {
    Headless h;
    model::Sheet& sheet = active_sheet(h.app);
    for (std::uint32_t r = 0; r < 100000; ++r)
        for (std::uint32_t c = 0; c < 10; ++c)
            (void)sheet.set_value(r, c,
                                  r == 0 ? Value::text_from_str("Column " + std::to_string(c))
                                         : Value::number(r * 10 + c));
    h.app.open_dialog_by_name("sort", {});
    const std::uint64_t scans = dialogs::sort_region_scans();
    window_frames(state, h);
    state.counters["region_scans"] = static_cast<double>(dialogs::sort_region_scans() - scans);
}
BENCHMARK(BM_SortDialogFrame);

void BM_NameManagerFrame(benchmark::State& state) {
    Headless h;
    for (int i = 0; i < 10000; ++i)
        (void)engine::run_command_text(*h.app.engine, "formulas.defineName",
                                       Json{{"name", "Name" + std::to_string(i)},
                                            {"refersTo", "=Sheet1!$A$" + std::to_string(i + 1)}});
    h.app.open_dialog_by_name("nameManager", {});
    window_frames(state, h);
}
BENCHMARK(BM_NameManagerFrame);

void BM_PickListValues(benchmark::State& state) {
    Headless h;
    model::Sheet& sheet = active_sheet(h.app);
    constexpr std::uint32_t kRows = 1000000;
    for (std::uint32_t r = 0; r < kRows; ++r)
        (void)sheet.set_value(r, 0, Value::text_from_str("item " + std::to_string(r % 50)));
    (void)engine::run_command_text(*h.app.engine, "selection.set", Json{{"cell", "A1000001"}});
    const engine::Document& doc = **h.app.engine->active_document();
    for (auto _ : state) benchmark::DoNotOptimize(dialogs::pick_list_values(doc));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PickListValues)->Unit(benchmark::kMillisecond);

void BM_InsertFunctionSearch(benchmark::State& state) {
    const auto spanish = static_cast<std::uint8_t>(Language::Spanish);
    const char* keys[] = {"s", "su", "sum", "b", "bu", "bus", "f", "fe", "fec"};
    benchmark::DoNotOptimize(dialogs::function_matches("", true, spanish));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            dialogs::function_matches(keys[i++ % std::size(keys)], true, spanish));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertFunctionSearch);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
