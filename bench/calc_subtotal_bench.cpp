// bench/calc_subtotal_bench.cpp — SUBTOTAL over a million-row column with
// every third row hidden: the walk over the stored cells, the hidden rows
// tracked along it, and the sum of what is left; and over whole columns a
// value in the last row stretches past the cell budget, read band by band
// and added in the columns' own order.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/calc_workbooks.h"
#include "core/limits.h"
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

// SUBTOTAL(9, D:S) in B1 over 60,000 rows of D:S and a value in the last
// row of S: the used columns pass the budget, so they are read by the
// rectangles that hold their values, band by band. Items are the values.
void BM_SubtotalSplitRead(benchmark::State& state) {
    constexpr std::uint32_t kSplitRows = 60'000, kFirst = 3, kCols = 16;
    calvix::model::Workbook book = calvix::model::Workbook::new_workbook();
    calvix::model::Sheet& sheet = book.sheet_mut(0);
    double expected = 1.0;
    for (std::uint32_t r = 0; r < kSplitRows; ++r)
        for (std::uint32_t c = kFirst; c < kFirst + kCols; ++c) {
            const double v = double((r + c) % 100);
            sheet.set_value(r, c, Value::number(v)).value();
            expected += v;
        }
    sheet.set_value(calvix::kLastRow, kFirst + kCols - 1, Value::number(1.0)).value();
    calvix::bench::time_formula_in_b1(
        state, book, "SUBTOTAL(9, D:S)", [expected](const Value& result) {
            return result.is_number() && result.as_number() == expected;
        });
    state.SetItemsProcessed(state.iterations() * std::int64_t(kSplitRows) * kCols);
}

}  // namespace

BENCHMARK(BM_SubtotalFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubtotalSplitRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
