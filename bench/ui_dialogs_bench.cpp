// bench/ui_dialogs_bench.cpp — the dialog framework's cost, in headless
// frames (a toolkit context without a window, with the program's fonts).
//
// BM_OpenDialog/catalogue: every catalogue name in turn opened on a blank
// workbook (those this version does not draw put up their message).
// Items: openings.
//
// BM_FormFrame: one frame of Protect Sheet's 13 rows and its OK and Cancel
// row. Items: frames.
//
// BM_JournalFrame: one frame of the action journal over 100,000 entries
// (only the rows in view are built). Items: frames.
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
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>

#include "engine/commands/run_command.h"
#include "engine/engine.h"
#include "engine/journal.h"
#include "ui/app/app.h"
#include "ui/dialogs/charts/insert_chart.h"
#include "ui/dialogs/info.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"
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

void BM_OpenDialog(benchmark::State& state) {
    Headless h;
    const auto names = dialogs::catalogue_names();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string name(names[i++ % names.size()]);
        auto d = dialogs::open_dialog(h.app, name, Json::object());
        benchmark::DoNotOptimize(d);
        h.app.message_box.reset();
        h.app.task_pane.reset();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenDialog)->Name("BM_OpenDialog/catalogue");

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

void BM_JournalFrame(benchmark::State& state) {
    Headless h;
    for (int i = 0; i < 100000; ++i)
        h.app.engine->journal.add("cell.set", JsonValue(Json{{"cell", "A1"}, {"input", i}}), 0);
    h.app.open_dialog_by_name("journal", {});
    for (auto _ : state) h.frame([&] { dialogs::info_dialog_window(h.app, h.context); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JournalFrame);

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
    h.app.task_pane = pane == "comments" ? std::optional<std::string>() : std::optional(pane);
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
        h.frame([&] { dialogs::dialog_window(h.app, h.context); });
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
    for (auto _ : state) h.frame([&] { dialogs::dialog_window(h.app, h.context); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RulesManagerFrame);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
