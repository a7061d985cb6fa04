// bench/engine_fill_bench.cpp — filling down 1,000,000 cells through
// run_command: a formula (=B1*2, its references moved in every cell, then the
// whole column recalculated in the commit) and a number series (1, 2, …
// continued by AutoFill). Items are filled cells.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/fill/fill_engine.h"
#include "model/cells/formula.h"
#include "model/objects/chart.h"
#include "model/workbook.h"

namespace {

using namespace calvix;
using Json = nlohmann::json;

// Serves both as the cell count and as the last row number: ranges written as text end at
// A1000000, while zero-based ranges end at row kCells - 1.
constexpr std::uint32_t kCells = 1'000'000;

// The values travel as benchmark arguments and are cast back from state.range(0), so a result
// named series:0 is the formula fill and series:1 the number series.
enum Kind : int { Formula = 0, NumberSeries = 1 };

model::Workbook start_book(Kind kind) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    if (kind == Formula) {
        // Column B holds its zero-based row, so every filled formula has a number to read: after
        // the fill A1 is 0, A2 is 2 and A1000000 is 1,999,998.
        for (std::uint32_t r = 0; r < kCells; ++r) (void)s.set_value(r, 1, Value::number(r));
        model::Cell cell;
        cell.formula = model::FormulaPtr::make(model::Formula::from_text("=B1*2"));
        (void)s.set_cell(0, 0, std::move(cell));
    } else {
        (void)s.set_value(0, 0, Value::number(1));
        (void)s.set_value(1, 0, Value::number(2));
    }
    return book;
}

void BM_FillDown(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    engine::Engine engine;
    engine.add_document(engine::Document(start_book(kind), "Book1", std::nullopt, false));
    engine::Document& doc = engine.documents[engine.active_doc];
    // Holds the unfilled version for the whole benchmark, so each run can go back to it without
    // building the book again.
    const engine::WorkbookPtr start = doc.workbook_ptr();
    const std::string last = "A" + std::to_string(kCells);
    for (auto _ : state) {
        state.PauseTiming();
        // Without this every run after the first would fill over cells that are already filled.
        // The undo list is cleared too, so that entries from earlier runs do not pile up.
        doc.set_workbook(start);
        doc.undo.clear();
        state.ResumeTiming();
        auto r = kind == Formula
                     ? engine::run_command(engine, "edit.fillDown", Json{{"range", "A1:" + last}})
                     : engine::run_command(engine, "edit.autoFill",
                                           Json{{"source", "A1:A2"}, {"target", "A1:" + last}});
        if (!r) state.SkipWithError(r.error().text().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_FillDown)
    ->Arg(Formula)
    ->Arg(NumberSeries)
    ->ArgName("series")
    ->Unit(benchmark::kMillisecond);

// The fill engine alone on the working copy, without commit and recalculation.
void BM_FillEngine(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const model::Workbook start = start_book(kind);
    // Range ends are inclusive: the formula is copied from A1 alone, while the series needs A1:A2,
    // because its step of 1 comes from two numbers. The target takes in the source cells in both
    // cases.
    const RangeRef source{{0, 0}, {kind == Formula ? 0u : 1u, 0}};
    const RangeRef target{{0, 0}, {kCells - 1, 0}};
    std::vector<calc::CellKey> changed;
    for (auto _ : state) {
        state.PauseTiming();
        model::Workbook book = start;
        changed.clear();
        state.ResumeTiming();
        auto r = engine::fill_engine(
            book, changed, 0, source, target,
            kind == Formula ? engine::FillMode::Copy : engine::FillMode::Series);
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        // Drops the filled cells while the clock is stopped; otherwise the destructor at the end
        // of the loop body would free them in timed code.
        book = model::Workbook();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_FillEngine)
    ->Arg(Formula)
    ->Arg(NumberSeries)
    ->ArgName("series")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
