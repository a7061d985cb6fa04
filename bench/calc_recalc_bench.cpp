// bench/calc_recalc_bench.cpp — recalculating whole workbooks and single
// edits through the driver: a million-row chain and a 100,000 × 10 grid
// recalculated in full (dependency index included), one input of a million
// independent formulas changed, the head of a 100,000-cell chain changed, and
// an input beside a whole-column spill changed, set against a full
// recalculation of the same sheet, with iterative calculation off and on.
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
#include <utility>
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

// C1:C1100 numbers, D = C/SUM(C:C) and E = AVERAGE(D:D)+SUM(C:C) down to
// row 1100, K1 = C:C*2 spilling over the whole column K, L1 = SUM(K:K);
// no cycle, iterative calculation as asked.
model::Workbook spill_beside_workbook(bool iterative) {
    constexpr std::uint32_t kRows = 1100;
    model::Workbook w = model::Workbook::new_workbook();
    w.calc.iterative = iterative;
    model::Sheet& sheet = w.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        const std::string n = std::to_string(r + 1);
        sheet.set_value(r, 2, Value::number(r % 17 + 1)).value();
        sheet.set_cell(r, 3, formula_cell("=C" + n + "/SUM(C:C)")).value();
        sheet.set_cell(r, 4, formula_cell("=AVERAGE(D:D)+SUM(C:C)")).value();
    }
    sheet.set_cell(0, 10, formula_cell("=C:C*2")).value();
    sheet.set_cell(0, 11, formula_cell("=SUM(K:K)")).value();
    return w;
}

// Items are the sheet's formulas (two a row and the two in K1 and L1).
constexpr std::int64_t kSpillBesideFormulas = 2 * 1100 + 2;

// C1:C1100 numbers, K1 = C:C+1 spilling over the whole column K with 1 for
// its rest, L1:L1100 = SUM(K:K)-C{r}: every L reads the whole spill.
model::Workbook nonzero_rest_workbook(bool iterative) {
    constexpr std::uint32_t kRows = 1100;
    model::Workbook w = model::Workbook::new_workbook();
    w.calc.iterative = iterative;
    model::Sheet& sheet = w.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        sheet.set_value(r, 2, Value::number(r % 17 + 1)).value();
        sheet.set_cell(r, 11, formula_cell("=SUM(K:K)-C" + std::to_string(r + 1))).value();
    }
    sheet.set_cell(0, 10, formula_cell("=C:C+1")).value();
    return w;
}

constexpr std::int64_t kNonzeroRestFormulas = 1100 + 1;

// The workbook a benchmark's argument names, and its formulas: 0 and 1 the
// spill beside with iteration off and on, 2 and 3 the spill whose rest is 1.
std::pair<model::Workbook, std::int64_t> beside_workbook(std::int64_t which) {
    if (which >= 2) return {nonzero_rest_workbook(which == 3), kNonzeroRestFormulas};
    return {spill_beside_workbook(which != 0), kSpillBesideFormulas};
}

void BM_RecalcBesideWholeColumnSpill(benchmark::State& state) {
    const auto [wb, formulas] = beside_workbook(state.range(0));
    for (auto _ : state) {
        model::Workbook copy = wb;
        CalcState calc_state;
        const auto done =
            calc::run_on_eval_stack([&] { calc::recalc_all(calc_state, copy, system_clock()); });
        if (!done) state.SkipWithError(done.error().c_str());
        state.PauseTiming();
        copy = model::Workbook();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * formulas);
}

// Typing a number into C5 again and again: every formula reads C, so the
// edit reaches all of them, as a full recalculation would. The version
// before each edit lives on, as the program keeps it for undo, so the edit
// pays for the maps it writes as the program does.
void BM_EditBesideWholeColumnSpill(benchmark::State& state) {
    auto [wb, formulas] = beside_workbook(state.range(0));
    CalcState calc_state;
    const auto first =
        calc::run_on_eval_stack([&] { calc::recalc_all(calc_state, wb, system_clock()); });
    if (!first) state.SkipWithError(first.error().c_str());
    const std::vector<CellKey> changed{CellKey{0, 4, 2}};
    double x = 40;
    for (auto _ : state) {
        state.PauseTiming();
        model::Workbook before = wb;
        state.ResumeTiming();
        wb.sheet_mut(0).set_value(4, 2, Value::number(x += 1)).value();
        const auto done = calc::run_on_eval_stack(
            [&] { calc::recalc_changed(calc_state, wb, changed, system_clock()); });
        if (!done) state.SkipWithError(done.error().c_str());
        state.PauseTiming();
        before = model::Workbook();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * formulas);
}

BENCHMARK(BM_RecalcFullChain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecalcFullGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecalcEditOne)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalcEditChainHead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcBesideWholeColumnSpill)
    ->ArgName("iterative")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EditBesideWholeColumnSpill)
    ->ArgName("iterative")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Argument 2: iteration off, 3: on.
BENCHMARK(BM_RecalcBesideWholeColumnSpill)
    ->Name("BM_RecalcBesideWholeColumnSpill/nonzero_rest")
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EditBesideWholeColumnSpill)
    ->Name("BM_EditBesideWholeColumnSpill/nonzero_rest")
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
