// bench/calc_refused_arrays_bench.cpp — many small legacy array formulas, most
// of them refused by the workbook's bound on stored array elements: the full
// recalculation an opening runs (each refused array's #NUM! placed over its
// block beside all the others) and an edit of a cell none of them reads.
//
// The i-th array is ={1,2} over C{i}:D{i}, each storing two elements, under
// a bound of 1,000: the first 500 are stored, the rest refused. Nothing
// blocks them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/deps/calc_state.h"
#include "calc/pass/recalc.h"
#include "core/cell_ref.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace {

using namespace calvix;
using calc::CalcState;
using calc::CellKey;

constexpr std::uint64_t kBound = 1'000;

model::Workbook refused_arrays_workbook(std::uint32_t arrays) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    for (std::uint32_t r = 0; r < arrays; ++r) {
        model::Formula f = model::Formula::from_text("={1,2}");
        f.set_array(RangeRef{{r, 2}, {r, 3}});
        model::Cell cell;
        cell.formula = model::FormulaPtr::make(std::move(f));
        sheet.set_cell(r, 2, std::move(cell)).value();
    }
    return w;
}

void refused_count(benchmark::State& state, const CalcState& calc_state, std::uint32_t arrays) {
    if (calc_state.refused_arrays.size() != arrays - kBound / 2)
        state.SkipWithError("not the arrays past the bound refused");
}

void BM_RecalcRefusedArrays(benchmark::State& state) {
    const auto arrays = static_cast<std::uint32_t>(state.range(0));
    const model::Workbook wb = refused_arrays_workbook(arrays);
    for (auto _ : state) {
        model::Workbook copy = wb;
        CalcState calc_state;
        calc_state.array_formula_cells_limit = kBound;
        const auto done =
            calc::run_on_eval_stack([&] { calc::recalc_all(calc_state, copy, system_clock()); });
        if (!done) state.SkipWithError(done.error().c_str());
        refused_count(state, calc_state, arrays);
        state.PauseTiming();
        copy = model::Workbook();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * arrays);
}

// A number typed into F1, which no formula reads, again and again.
void BM_EditBesideRefusedArrays(benchmark::State& state) {
    const auto arrays = static_cast<std::uint32_t>(state.range(0));
    model::Workbook wb = refused_arrays_workbook(arrays);
    CalcState calc_state;
    calc_state.array_formula_cells_limit = kBound;
    const auto first =
        calc::run_on_eval_stack([&] { calc::recalc_all(calc_state, wb, system_clock()); });
    if (!first) state.SkipWithError(first.error().c_str());
    const std::vector<CellKey> changed{CellKey{0, 0, 5}};
    double x = 0;
    for (auto _ : state) {
        wb.sheet_mut(0).set_value(0, 5, Value::number(x += 1)).value();
        calc::recalc_changed(calc_state, wb, changed, system_clock());
    }
    refused_count(state, calc_state, arrays);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RecalcRefusedArrays)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EditBesideRefusedArrays)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
