// bench/engine_macros_bench.cpp — macro runs: a Repeat of one "cell.set"
// over 10,000 rows on a sheet of 100,000 formulas, run straight over the data
// (/overwrite) and after the dry run that looks for conflicts (/ask); the
// dry run's footprint of a macro that writes 1,000,000 cells; and changed
// cells grown into range texts; and one "macro.debug" step of a paused
// 10,000-step macro, the preview and change summary of its reply included.
//
// Items are steps run (the run's own, not the dry run's), cells or actions.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/engine_workbooks.h"
#include "engine/command_families/macros/macro_runtime.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/macros/run/macro_dry_run.h"
#include "engine/macros/run/macro_run_entry.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// An engine with a sheet of `formulas` formulas and the macro "Fill": a
// Repeat over `rows` rows of column E whose body sets the row's cell.
void prepare(Engine& engine, std::uint32_t formulas, std::uint32_t rows) {
    register_macro_runtime(&tessary_macro_runtime());
    engine.add_document(Document(formula_column(formulas), "Book1", std::nullopt, false));
    const Json macro = {{"name", "Fill"},
                        {"steps",
                         {{{"type", "repeat"},
                           {"over", "E1:E" + std::to_string(rows)},
                           {"max", 100000},
                           {"body",
                            {{{"type", "command"},
                              {"id", "cell.set"},
                              {"params", {{"cell", "row"}, {"value", 1}}}}}}}}}};
    auto saved = run_command(engine, "macro.save", Json{{"macro", macro}});
    if (!saved) throw std::runtime_error(saved.error().text());
}

void BM_MacroRepeatSetCell(benchmark::State& state, const char* policy) {
    Engine engine;
    prepare(engine, 100'000, 10'000);
    std::int64_t steps = 0;
    for (auto _ : state) {
        auto ran = run_command(engine, "macro.run", Json{{"name", "Fill"}, {"onConflict", policy}});
        if (!ran) {
            state.SkipWithError(ran.error().text().c_str());
            break;
        }
        steps += (*ran)["ran"].get<std::int64_t>();
        state.PauseTiming();
        (void)run_command(engine, "edit.undo", Json::object());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK_CAPTURE(BM_MacroRepeatSetCell, overwrite, "overwrite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MacroRepeatSetCell, ask, "ask")->Unit(benchmark::kMillisecond);

void BM_MacroFootprint(benchmark::State& state) {
    Engine engine;
    register_macro_runtime(&tessary_macro_runtime());
    engine.add_document(Document(formula_column(10), "Book1", std::nullopt, false));
    // A first row of 1,000 numbers, filled down over 1,000 rows by one step.
    auto filled = run_command(engine, "cell.set", Json{{"cell", "C1"}, {"value", 5}});
    if (filled) filled = run_command(engine, "edit.fillRight", Json{{"range", "C1:ALN1"}});
    if (!filled) state.SkipWithError(filled.error().text().c_str());
    interp::MacroRunRequest request;
    request.macro.name = "Block";
    request.macro.steps.emplace_back(
        model::StepKind::Command{"edit.fillDown", JsonValue(Json{{"range", "C1:ALN1000"}})});
    request.document = engine.documents.front().id;
    const interp::MacroRun run(request, false);
    for (auto _ : state) {
        auto report = macro_dry_run(engine, request, run);
        if (!report || report->error) {
            state.SkipWithError(report ? report->error->message.c_str()
                                       : report.error().text().c_str());
            break;
        }
        benchmark::DoNotOptimize(report->sheets);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_MacroFootprint)->Unit(benchmark::kMillisecond);

void BM_CellsToRangeTexts(benchmark::State& state) {
    // 1,000,000 cells in 1,000 rows of two runs each, scattered.
    std::vector<CellRef> cells;
    for (std::uint32_t row = 0; row < 1000; ++row)
        for (std::uint32_t col = 0; col < 1000; ++col)
            cells.push_back({(row * 7919) % 1000, col < 500 ? col : col + 3});
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CellRef> copy = cells;
        state.ResumeTiming();
        benchmark::DoNotOptimize(cells_to_range_texts(copy));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells.size()));
}
BENCHMARK(BM_CellsToRangeTexts)->Unit(benchmark::kMillisecond);

void BM_DebugStep(benchmark::State& state) {
    Engine engine;
    prepare(engine, 1'000, 10'000);
    auto started = run_command(engine, "macro.debug",
                               Json{{"action", "start"}, {"name", "Fill"}, {"overwrite", true}});
    if (!started) {
        state.SkipWithError(started.error().text().c_str());
        return;
    }
    std::int64_t actions = 0;
    for (auto _ : state) {
        auto stepped = run_command(engine, "macro.debug", Json{{"action", "step"}});
        if (!stepped || (*stepped)["state"] != "paused") {
            state.PauseTiming();
            (void)run_command(engine, "macro.debug", Json{{"action", "stop"}});
            started = run_command(engine, "macro.debug",
                                  Json{{"action", "start"}, {"name", "Fill"}, {"overwrite", true}});
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError(started.error().text().c_str());
                break;
            }
            continue;
        }
        ++actions;
    }
    state.SetItemsProcessed(actions);
}
BENCHMARK(BM_DebugStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
