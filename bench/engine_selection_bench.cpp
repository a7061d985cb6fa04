// engine_selection_bench — selection statistics over whole columns A:J of a
// sheet holding 1,000,000 numbers (100,000 rows × 10 columns).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "engine/helpers/selection_stats.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kRows = 100'000;
constexpr std::uint32_t kCols = 10;

// The values are a fixed function of row and column, so both benchmarks read the same numbers.
model::Sheet make_sheet() {
    model::Sheet sheet("Data");
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c)
            (void)sheet.set_cell(r, c, model::Cell{Value::number(r * 0.5 + c), {}, 0});
    return sheet;
}

// One range A:J (disjoint path), or A:E with E:J (overlapping: the visited set).
void run(benchmark::State& state, std::array<RangeRef, 2> ranges, std::size_t n) {
    const model::Sheet sheet = make_sheet();
    for (auto _ : state) {
        // The array always has two places, and n says how many count; the span leaves out the
        // empty range that fills the second place when n is 1.
        const engine::SelectionStats st =
            engine::selection_stats(sheet, std::span<const RangeRef>(ranges.data(), n));
        benchmark::DoNotOptimize(st);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kCols);
}

void BM_SelectionStats(benchmark::State& state) {
    // The range runs to the sheet's last row, though only the first 100,000 rows hold numbers.
    run(state, {RangeRef{{0, 0}, {kLastRow, kCols - 1}}, RangeRef{}}, 1);
}
BENCHMARK(BM_SelectionStats)->Unit(benchmark::kMillisecond);

void BM_SelectionStatsOverlapping(benchmark::State& state) {
    // Both ranges include column E (index 4), whose cells must count once. The item count stays at
    // the million stored cells.
    run(state, {RangeRef{{0, 0}, {kLastRow, 4}}, RangeRef{{0, 4}, {kLastRow, kCols - 1}}}, 2);
}
BENCHMARK(BM_SelectionStatsOverlapping)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
