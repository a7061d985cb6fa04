// bench/calc_lookup_bench.cpp — exact-match lookups recalculated in full: one
// formula per row looking its key up in the same 100,000 unsorted keys, as
// XLOOKUP, VLOOKUP(…, FALSE) and MATCH(…, 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/calc_workbooks.h"
#include "core/value.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kKeys = 100'000;

// The lookup formula of row `row` (1-based text) for function `kind`, over
// the rows `first` to `last` (past 100,000 they are blank and match no key).
std::string lookup_formula(std::int64_t kind, const std::string& row, std::uint32_t first,
                           std::uint32_t last) {
    const std::string start = std::to_string(first);
    const std::string end = std::to_string(last);
    switch (kind) {
        case 0:
            return "=XLOOKUP(C" + row + ",A" + start + ":A" + end + ",B" + start + ":B" + end + ")";
        case 1:
            return "=VLOOKUP(C" + row + ",A" + start + ":B" + end + ",2,FALSE)";
        default:
            return "=MATCH(C" + row + ",A" + start + ":A" + end + ",0)";
    }
}

// A holds the keys "key0".."key99999" in a scrambled order, B a number per
// key; the first `formulas` rows of D look up the key in C of their row (one
// in a hundred is missing and gives #N/A). Recalculated in full; items are
// formulas. With the third argument 1 every formula reads a range of its own
// (one more blank row each); the blank rows past the sheet's data never
// match, so the calls still share one table. With 2 each range also starts
// one row lower, so no two calls read the same cells: the cost of one search
// over a range nothing else reads.
void BM_LookupExactGrid(benchmark::State& state) {
    const std::int64_t kind = state.range(0);
    const auto formulas = static_cast<std::uint32_t>(state.range(1));
    const std::int64_t apart = state.range(2);
    model::Workbook wb = model::Workbook::new_workbook();
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kKeys; ++r) {
        const std::uint32_t key = (r * 7919u) % kKeys;  // 7919 is prime to 100,000
        sheet.set_value(r, 0, Value::text_from_string("key" + std::to_string(key))).value();
        sheet.set_value(r, 1, Value::number(key * 0.5)).value();
    }
    for (std::uint32_t r = 0; r < formulas; ++r) {
        const std::string row = std::to_string(r + 1);
        const std::string key = r % 100 == 99 ? "nokey" : "KEY" + std::to_string((r * 31u) % kKeys);
        sheet.set_value(r, 2, Value::text_from_string(std::string(key))).value();
        sheet
            .set_cell(r, 3,
                      bench::formula_cell(lookup_formula(kind, row, apart == 2 ? r + 1 : 1,
                                                         kKeys + (apart != 0 ? r : 0))))
            .value();
    }
    bench::time_full_recalc(state, wb, formulas, 3);
}

}  // namespace

// Arguments: the function (0 XLOOKUP, 1 VLOOKUP, 2 MATCH), the formulas and
// whether each reads a range of its own. The full task is 100,000 formulas
// over one range; the plain procedure is measured on 200 and scaled.
BENCHMARK(BM_LookupExactGrid)
    ->ArgsProduct({{0, 1, 2}, {100'000}, {0}})
    ->ArgsProduct({{0, 1, 2}, {200}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
