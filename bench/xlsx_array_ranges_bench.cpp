// bench/xlsx_array_ranges_bench.cpp — telling the cells inside array ranges
// while a sheet is read row by row: ten whole-column arrays and N one-row
// arrays spread down a million rows, thirty cells a row asked about. The
// cost of a cell stays the same however many ranges the sheet holds.
#include <benchmark/benchmark.h>

#include "core/limits.h"
#include "formats/xlsx/array_range_index.h"

namespace {

using calvix::CellRef;
using calvix::RangeRef;
using calvix::xlsx::ArrayRangeIndex;

void BM_ArrayRangeCovers(benchmark::State& state) {
    const auto ranges = static_cast<std::uint32_t>(state.range(0));
    constexpr std::uint32_t kRows = 1000000;
    constexpr std::uint32_t kCols = 30;
    std::uint64_t covered = 0;
    for (auto _ : state) {
        ArrayRangeIndex index;
        for (std::uint32_t c = 20; c < kCols; ++c)
            index.add(RangeRef{{0, c}, {calvix::kLastRow, c}});
        for (std::uint32_t k = 0; k < ranges; ++k) {
            const std::uint32_t r = k * (kRows / ranges);
            index.add(RangeRef{{r, 0}, {r, 2}});
        }
        covered = 0;
        for (std::uint32_t r = 0; r < kRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c) covered += index.covers(CellRef{r, c});
        benchmark::DoNotOptimize(covered);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kCols);
    state.counters["covered"] = static_cast<double>(covered);
}
BENCHMARK(BM_ArrayRangeCovers)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
