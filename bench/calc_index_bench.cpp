// bench/calc_index_bench.cpp — building the dependency index of a
// million-row chain, and the closure of one edited cell among a million
// independent formulas.
//
// BM_BuildIndexChain: A1 = 1, A(n) = A(n-1) + 1 for a million rows; each
// iteration runs rebuild_dependencies over the workbook (reading every
// formula's tree, collecting its references, filing it). Reported: formula
// cells per second and the index's bytes per formula.
//
// BM_BuildIndexGrid: 100,000 rows; A and B hold numbers, each of the ten
// columns C to L holds =A{r}*B{r}+X{r-1} (X its own column): a million
// formulas reading three cells each, the cells of a row read by formulas of
// two rows.
//
// BM_BuildIndexNeighbourGrid: the peers' grid of 100,000 rows, three inputs
// and five formulas a row, four of them reading ranges (SUM, AVERAGE, MIN
// over windows of the row and the row above): half a million formulas, most
// of their reads ranges spanning several columns.
//
// BM_ClosureOne: B(n) = A(n) * 2 for a million rows, each formula reading its
// own input; each iteration takes the closure of one input cell (a different
// one each time), which must cost the same whatever the sheet's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/calc_workbooks.h"
#include "calc/deps/dependency_index.h"
#include "model/workbook.h"

namespace {

using namespace calvix;
using calc::CellKey;

constexpr std::uint32_t kRows = 1'000'000;

using bench::formula_cell;

const model::Workbook& chain_workbook() {
    static const model::Workbook wb = bench::chain_workbook(kRows);
    return wb;
}

void BM_BuildIndexChain(benchmark::State& state) {
    const model::Workbook& wb = chain_workbook();
    calc::DependencyIndex index;
    std::vector<CellKey> circular;
    for (auto _ : state) {
        calc::rebuild_dependencies(index, circular, wb);
        benchmark::DoNotOptimize(index.formula_count());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * (kRows - 1));
    state.counters["index_bytes_per_formula"] =
        double(index.bytes()) / double(index.formula_count());
}
BENCHMARK(BM_BuildIndexChain)->Unit(benchmark::kMillisecond);

void BM_BuildIndexGrid(benchmark::State& state) {
    constexpr std::uint32_t kGridRows = 100'000;
    constexpr std::uint32_t kGridCols = 10;
    static const model::Workbook wb = bench::grid_workbook(kGridRows, kGridCols);
    calc::DependencyIndex index;
    std::vector<CellKey> circular;
    for (auto _ : state) {
        calc::rebuild_dependencies(index, circular, wb);
        benchmark::DoNotOptimize(index.formula_count());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kGridRows * kGridCols);
    state.counters["index_bytes_per_formula"] =
        double(index.bytes()) / double(index.formula_count());
}
BENCHMARK(BM_BuildIndexGrid)->Unit(benchmark::kMillisecond);

void BM_BuildIndexNeighbourGrid(benchmark::State& state) {
    constexpr std::uint32_t kGridRows = 100'000;
    constexpr std::uint32_t kFormulasPerRow = 5;
    static const model::Workbook wb = bench::neighbour_grid_workbook(kGridRows);
    calc::DependencyIndex index;
    std::vector<CellKey> circular;
    for (auto _ : state) {
        calc::rebuild_dependencies(index, circular, wb);
        benchmark::DoNotOptimize(index.formula_count());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kGridRows *
                            kFormulasPerRow);
    state.counters["index_bytes_per_formula"] =
        double(index.bytes()) / double(index.formula_count());
}
BENCHMARK(BM_BuildIndexNeighbourGrid)->Unit(benchmark::kMillisecond);

void BM_ClosureOne(benchmark::State& state) {
    static const model::Workbook wb = [] {
        model::Workbook w = model::Workbook::new_workbook();
        model::Sheet& sheet = w.sheet_mut(0);
        for (std::uint32_t r = 0; r < kRows; ++r) {
            sheet.set_value(r, 0, Value::number(r)).value();
            sheet.set_cell(r, 1, formula_cell("=A" + std::to_string(r + 1) + "*2")).value();
        }
        return w;
    }();
    calc::DependencyIndex index;
    std::vector<CellKey> circular;
    calc::rebuild_dependencies(index, circular, wb);
    std::uint32_t row = 0;
    std::size_t cells = 0;
    for (auto _ : state) {
        const CellKey seed{0, row, 0};
        const std::vector<CellKey> closure = index.dependency_closure({&seed, 1});
        cells = closure.size();
        benchmark::DoNotOptimize(closure.data());
        row = (row + 7919) % kRows;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["closure_cells"] = double(cells);
}
BENCHMARK(BM_ClosureOne)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
