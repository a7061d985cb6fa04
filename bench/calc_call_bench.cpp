// bench/calc_call_bench.cpp — function calls over large ranges: IF with an
// array condition over a million-row column.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/calc_workbooks.h"
#include "core/value.h"

namespace {

using calvix::Value;

constexpr std::uint32_t kRows = 1'000'000;

// IF(A1:A1000000>0, A1:A1000000, 0) in B1 over a column of a million numbers,
// half of them positive: the condition and the branch are read through the
// evaluation host, compared and picked element by element.
void BM_IfArray(benchmark::State& state) {
    const calvix::model::Workbook book = calvix::bench::number_column_workbook(
        kRows, [](std::uint32_t r) { return r % 2 == 0 ? double(r) : -double(r); });
    calvix::bench::time_formula_in_b1(
        state, book, "IF(A1:A1000000>0, A1:A1000000, 0)", [](const Value& result) {
            return result.is_array() && result.as_array().data.size() == kRows;
        });
    state.SetItemsProcessed(state.iterations() * std::int64_t(kRows));
}

}  // namespace

BENCHMARK(BM_IfArray)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
