// bench/calc_subtotal_bench.cpp — SUBTOTAL over a million-row column with
// every third row hidden: the walk over the stored cells, the hidden rows
// tracked along it, and the sum of what is left.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/calc_workbooks.h"
#include "core/value.h"

namespace {

using calvix::Value;

constexpr std::uint32_t kRows = 1'000'000;

// SUBTOTAL(109, A1:A1000000) in B1: rows 3, 6, 9 … are hidden by hand and
// left out. Items are the cells of the range.
void BM_SubtotalFiltered(benchmark::State& state) {
    calvix::model::Workbook book = calvix::bench::number_column_workbook(
        kRows, [](std::uint32_t r) { return double(r % 100); });
    auto& rows = book.sheet_mut(0).rows.write();
    double expected = 0.0;
    for (std::uint32_t r = 0; r < kRows; ++r) {
        if (r % 3 == 2) {
            rows[r].hidden = true;
        } else {
            expected += double(r % 100);
        }
    }
    calvix::bench::time_formula_in_b1(
        state, book, "SUBTOTAL(109, A1:A1000000)", [expected](const Value& result) {
            return result.is_number() && result.as_number() == expected;
        });
    state.SetItemsProcessed(state.iterations() * std::int64_t(kRows));
}

}  // namespace

BENCHMARK(BM_SubtotalFiltered)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
