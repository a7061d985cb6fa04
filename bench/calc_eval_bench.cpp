// bench/calc_eval_bench.cpp — evaluating a million-cell dependency chain
// through the cell memo, in dependency order and from its far end (where
// every step needs the deferral and retry of deep chains), and a grid of a
// million formulas over inputs beside them.
//
// A1 = 1, A(n) = A(n-1) + 1. The workbook and its formula map are built once;
// each iteration times a fresh host (the per-pass tables) and the evaluation
// of every cell. Reported: cells per second, the memo's bytes per evaluated
// cell, and the last cell's value (1,000,000 when operators and references
// are in place).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/calc_workbooks.h"
#include "calc/base/eval_thread.h"
#include "calc/pass/calc_host.h"
#include "model/workbook.h"

namespace {

using namespace calvix;
using calc::CalcHost;
using calc::CellKey;

constexpr std::uint32_t kRows = 1'000'000;

const model::Workbook& chain_workbook() {
    static const model::Workbook wb = bench::chain_workbook(kRows);
    return wb;
}

void run_chain(benchmark::State& state, bool reverse) {
    const model::Workbook& wb = chain_workbook();
    const calc::FormulaMap formulas = calc::collect_formulas(wb);
    double memo_bytes = 0, last = 0;
    for (auto _ : state) {
        // Deep chains go to a thread with the evaluation stack, as the
        // program's own evaluation threads do.
        const auto done = calc::run_on_eval_stack([&] {
            std::uint64_t random_state = 0x123456789ABCDEF0ull;
            CalcHost host(wb, formulas, random_state, 45000.0);
            if (reverse) {
                host.evaluate_cell_deep(CellKey{0, kRows - 1, 0});
            } else {
                for (std::uint32_t r = 1; r < kRows; ++r) host.evaluate_cell_deep(CellKey{0, r, 0});
            }
            const Value* v = host.memo.find(CellKey{0, kRows - 1, 0});
            last = v != nullptr && v->is_number() ? v->as_number() : -1;
            memo_bytes = double(host.memo.bytes()) / double(host.memo.size());
        });
        if (!done) state.SkipWithError(done.error().c_str());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * (kRows - 1));
    state.counters["memo_bytes_per_cell"] = memo_bytes;
    state.counters["last_value"] = last;
}

// Every formula of `wb`'s columns first_col..first_col + cols - 1 in its
// first `rows` rows evaluated row by row, one host a pass.
void time_rows(benchmark::State& state, const model::Workbook& wb, std::uint32_t rows,
               std::uint32_t first_col, std::uint32_t cols) {
    const calc::FormulaMap formulas = calc::collect_formulas(wb);
    for (auto _ : state) {
        const auto done = calc::run_on_eval_stack([&] {
            std::uint64_t random_state = 0x123456789ABCDEF0ull;
            CalcHost host(wb, formulas, random_state, 45000.0);
            for (std::uint32_t r = 0; r < rows; ++r)
                for (std::uint32_t c = first_col; c < first_col + cols; ++c)
                    host.evaluate_cell_deep(CellKey{0, r, c});
        });
        if (!done) state.SkipWithError(done.error().c_str());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * rows * cols);
}

// Inputs in A and B; columns C to L each hold =A{r}*B{r}+X{r-1}, X being the
// formula's own column: 100,000 rows, a million formula cells with three
// reads and two operators each, evaluated row by row.
void BM_EvalGrid(benchmark::State& state) {
    constexpr std::uint32_t kGridRows = 100'000;
    constexpr std::uint32_t kCols = 10;
    static const model::Workbook wb = bench::grid_workbook(kGridRows, kCols);
    time_rows(state, wb, kGridRows, 2, kCols);
}

// The peers' grid (neighbour_grid_workbook): 100,000 rows of three inputs and
// five formulas, four of them calls over ranges, evaluated row by row.
void BM_EvalNeighbourGrid(benchmark::State& state) {
    constexpr std::uint32_t kGridRows = 100'000;
    static const model::Workbook wb = bench::neighbour_grid_workbook(kGridRows);
    time_rows(state, wb, kGridRows, 3, 5);
}

void BM_EvalChainForward(benchmark::State& state) {
    run_chain(state, false);
}
void BM_EvalChainReverse(benchmark::State& state) {
    run_chain(state, true);
}

BENCHMARK(BM_EvalChainForward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EvalChainReverse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EvalGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EvalNeighbourGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
