// bench/xlsx_array_ranges_bench.cpp — telling the cells inside array ranges
// while a sheet is read row by row: ten whole-column arrays and N one-row
// arrays spread down a million rows, or N tall arrays over the columns asked
// about, thirty cells a row asked about. The cost of a cell stays the same
// however many ranges the sheet holds, and whatever their shape.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/limits.h"
#include "formats/xlsx/array_range_index.h"

namespace {

using calvix::CellRef;
using calvix::RangeRef;
using calvix::xlsx::ArrayRangeIndex;

constexpr std::uint32_t kRows = 1000000;
constexpr std::uint32_t kCols = 30;

// Each round adds the ranges `add` gives a fresh index, then asks about
// every cell of kRows rows of kCols columns in order.
template <typename Add>
void time_covers(benchmark::State& state, Add add) {
    std::uint64_t covered = 0;
    for (auto _ : state) {
        ArrayRangeIndex index;
        add(index);
        covered = 0;
        for (std::uint32_t r = 0; r < kRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c) covered += index.covers(CellRef{r, c});
        benchmark::DoNotOptimize(covered);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kCols);
    state.counters["covered"] = static_cast<double>(covered);
}

void BM_ArrayRangeCovers(benchmark::State& state) {
    const auto ranges = static_cast<std::uint32_t>(state.range(0));
    time_covers(state, [ranges](ArrayRangeIndex& index) {
        for (std::uint32_t c = 20; c < kCols; ++c)
            index.add(RangeRef{{0, c}, {calvix::kLastRow, c}});
        for (std::uint32_t k = 0; k < ranges; ++k) {
            const std::uint32_t r = k * (kRows / ranges);
            index.add(RangeRef{{r, 0}, {r, 2}});
        }
    });
}
BENCHMARK(BM_ArrayRangeCovers)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// N arrays at least half the sheet tall, of random tops and heights, one to
// three columns wide over the columns asked about, nested and overlapping.
void BM_ArrayRangeCoversTall(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    constexpr std::uint32_t kHalf = calvix::kMaxRows / 2;
    std::mt19937 draw(1048576);
    std::vector<RangeRef> ranges;
    ranges.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t top = draw() % kHalf;
        const std::uint32_t bottom = top + kHalf - 1 + draw() % (kHalf - top + 1);
        const std::uint32_t col = draw() % (kCols - 2);
        ranges.push_back(RangeRef{{top, col}, {bottom, col + draw() % 3}});
    }
    time_covers(state, [&ranges](ArrayRangeIndex& index) {
        for (const RangeRef& r : ranges) index.add(r);
    });
}
BENCHMARK(BM_ArrayRangeCoversTall)
    ->Arg(1000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A sheet read row by row whose every row holds an array over its first
// three cells and the ten whole-column arrays beside it: each row's array
// is added before its cells are asked about, so the index takes in ranges
// between questions all the way down.
void BM_ArrayRangeCoversRowByRow(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    std::uint64_t covered = 0;
    for (auto _ : state) {
        ArrayRangeIndex index;
        for (std::uint32_t c = 20; c < kCols; ++c)
            index.add(RangeRef{{0, c}, {calvix::kLastRow, c}});
        covered = 0;
        for (std::uint32_t r = 0; r < rows; ++r) {
            index.add(RangeRef{{r, 0}, {r, 2}});
            for (std::uint32_t c = 0; c < kCols; ++c) covered += index.covers(CellRef{r, c});
        }
        benchmark::DoNotOptimize(covered);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * kCols);
    state.counters["covered"] = static_cast<double>(covered);
}
BENCHMARK(BM_ArrayRangeCoversRowByRow)
    ->Arg(1000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
