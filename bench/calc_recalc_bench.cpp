// bench/calc_recalc_bench.cpp — recalculating whole workbooks and single
// edits through the driver: a million-row chain and a 100,000 × 10 grid
// recalculated in full (dependency index included), one input of a million
// independent formulas changed, and the head of a 100,000-cell chain changed.
//
// Workbooks are built once per benchmark; each iteration recalculates a copy
// (copying a workbook copies handles; the recalculation writes into its own
// bands). Full recalculations run on a thread with the evaluation stack, as
// the program's own evaluation does.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/calc_workbooks.h"
#include "bench/glibc_heap.h"
#include "calc/base/eval_thread.h"
#include "calc/deps/calc_state.h"
#include "calc/pass/recalc.h"
#include "model/workbook.h"

namespace {

using namespace calvix;
using calc::CalcState;
using calc::CellKey;

using bench::chain_workbook;
using bench::formula_cell;

void full_recalc(benchmark::State& state, const model::Workbook& wb, std::uint64_t formulas) {
    double last_bytes = 0;
    for (auto _ : state) {
        model::Workbook copy = wb;
        auto calc_state = std::make_unique<CalcState>();
        const auto done =
            calc::run_on_eval_stack([&] { calc::recalc_all(*calc_state, copy, system_clock()); });
        if (!done) state.SkipWithError(done.error().c_str());
        if (calc_state->evaluated != formulas)
            state.SkipWithError("not every formula was evaluated");
        last_bytes = double(calc_state->deps.bytes());
        // Freeing the copy's bands and the index is not part of the work:
        // both would live on in the program.
        state.PauseTiming();
        copy = model::Workbook();
        calc_state.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * formulas));
    state.counters["index_bytes_per_formula_cell"] = last_bytes / double(formulas);
}

// The bytes the allocator hands out and has not got back.
std::uint64_t heap_in_use() {
    return mallinfo2().uordblks;
}

void BM_RecalcFullChain(benchmark::State& state) {
    constexpr std::uint32_t kRows = 1'000'000;
    // What the workbook holds on the heap, measured at the allocator (the
    // store's own figure is an estimate from fixed sizes).
    static std::uint64_t workbook_heap = 0;
    static const model::Workbook wb = [] {
        const std::uint64_t before = heap_in_use();
        model::Workbook w = chain_workbook(kRows);
        workbook_heap = heap_in_use() - before;
        return w;
    }();
    full_recalc(state, wb, kRows - 1);
    // Memory of a formula cell: its share of the workbook (cell, formula
    // record and tree) and of the dependency index.
    const model::CellStore empty;
    const double estimate = double(wb.sheet(0).cells().unshared_bytes(empty));
    CalcState probe;
    calc::rebuild_dependencies(probe.deps, probe.circular, wb);
    const double tree = double(wb.sheet(0).cells().get(1, 0)->formula->parsed_tree()->heap_bytes());
    const double cells = double(kRows - 1);
    state.counters["tree_bytes"] = tree;
    state.counters["store_estimate_per_formula_cell"] = estimate / cells;
    if (bench::glibc_serves_malloc()) {
        state.counters["store_bytes_per_formula_cell"] = double(workbook_heap) / cells;
        state.counters["bytes_per_formula_cell"] =
            (double(workbook_heap) + double(probe.deps.bytes())) / cells;
    }
}

void BM_RecalcFullGrid(benchmark::State& state) {
    // Inputs in A and B; columns C to L each hold =A{r}*B{r}+X{r-1}, X being
    // the formula's own column.
    constexpr std::uint32_t kRows = 100'000;
    constexpr std::uint32_t kCols = 10;
    static const model::Workbook wb = bench::grid_workbook(kRows, kCols);
    full_recalc(state, wb, std::uint64_t(kRows) * kCols);
}

void BM_RecalcEditOne(benchmark::State& state) {
    // B(r) = A(r) * 2 for every row; one input changes per iteration.
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    model::Workbook wb = model::Workbook::new_workbook();
    {
        model::Sheet& sheet = wb.sheet_mut(0);
        for (std::uint32_t r = 0; r < rows; ++r) {
            sheet.set_value(r, 0, Value::number(r)).value();
            sheet.set_cell(r, 1, formula_cell("=A" + std::to_string(r + 1) + "*2")).value();
        }
    }
    CalcState calc_state;
    calc::recalc_all(calc_state, wb, system_clock());
    const CellKey input{0, rows / 2, 0};
    const std::vector<CellKey> changed{input};
    double x = 0;
    for (auto _ : state) {
        wb.sheet_mut(0).set_value(input.row, input.col, Value::number(x += 1)).value();
        calc::recalc_changed(calc_state, wb, changed, system_clock());
        if (calc_state.evaluated != 1)
            state.SkipWithError("the edit evaluated more than its reader");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

void BM_RecalcEditChainHead(benchmark::State& state) {
    constexpr std::uint32_t kRows = 100'000;
    model::Workbook wb = chain_workbook(kRows);
    CalcState calc_state;
    calc::recalc_all(calc_state, wb, system_clock());
    const std::vector<CellKey> changed{CellKey{0, 0, 0}};
    double x = 0;
    for (auto _ : state) {
        wb.sheet_mut(0).set_value(0, 0, Value::number(x += 1)).value();
        calc::recalc_changed(calc_state, wb, changed, system_clock());
        if (calc_state.evaluated != kRows - 1) state.SkipWithError("the closure is not the chain");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * (kRows - 1));
}

BENCHMARK(BM_RecalcFullChain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecalcFullGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecalcEditOne)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalcEditChainHead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
