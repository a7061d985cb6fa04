// bench/calc_criteria_bench.cpp — formulas over million-row columns through
// the evaluator: SUM over stored numbers, COUNTIFS with two criteria, and a
// grid of SUMIFS formulas recalculated in full (the calls of the pass share
// the three columns and the index built over the keys).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/calc_workbooks.h"
#include "core/value.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kRows = 1'000'000;

// SUM(A1:A1000000) in B1 over a million stored numbers; items are cells.
void BM_SumColumn(benchmark::State& state) {
    static const model::Workbook book =
        bench::number_column_workbook(kRows, [](std::uint32_t r) { return r * 0.5; });
    const double expected = 0.5 * (double(kRows) * (kRows - 1) / 2);
    bench::time_formula_in_b1(state, book, "SUM(A1:A1000000)", [&](const Value& v) {
        return v.is_number() && v.as_number() == expected;
    });
    state.SetItemsProcessed(state.iterations() * std::int64_t(kRows));
}

// Numbers 0..999 repeating in A, keys "k0".."k999" in C (one shared text per
// key), a million rows.
model::Workbook keyed_workbook(std::uint32_t rows) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    std::vector<Value> keys;
    for (int k = 0; k < 1000; ++k) keys.push_back(Value::text_from_string("k" + std::to_string(k)));
    for (std::uint32_t r = 0; r < rows; ++r) {
        sheet.set_value(r, 0, Value::number(r % 1000)).value();
        sheet.set_value(r, 2, keys[(r * 7) % 1000]).value();
    }
    return w;
}

// One COUNTIFS over a million rows with a numeric and a text criterion; items
// are rows.
void BM_CountifsColumn(benchmark::State& state) {
    static const model::Workbook book = keyed_workbook(kRows);
    bench::time_formula_in_b1(state, book, R"(COUNTIFS(A1:A1000000,">=500",C1:C1000000,"k1*"))",
                              [](const Value& v) { return v.is_number() && v.as_number() > 0; });
    state.SetItemsProcessed(state.iterations() * std::int64_t(kRows));
}

// 100,000 rows of (text key from 1,000, number, date) in A:C; the first
// `formulas` rows of G hold =SUMIFS(B:B, A:A, D{r}, C:C, ">="&E{r}) with the
// key and the date of that row in D and E. Recalculated in full; items are
// formulas. The full task has 10,000 formulas.
void BM_SumifsGrid(benchmark::State& state) {
    constexpr std::uint32_t kGridRows = 100'000;
    const auto formulas = static_cast<std::uint32_t>(state.range(0));
    model::Workbook wb = model::Workbook::new_workbook();
    model::Sheet& sheet = wb.sheet_mut(0);
    std::vector<Value> keys;
    for (int k = 0; k < 1000; ++k)
        keys.push_back(Value::text_from_string("key" + std::to_string(k)));
    for (std::uint32_t r = 0; r < kGridRows; ++r) {
        sheet.set_value(r, 0, keys[(r * 13) % 1000]).value();
        sheet.set_value(r, 1, Value::number(r % 97)).value();
        sheet.set_value(r, 2, Value::number(40000 + r % 3650)).value();
    }
    for (std::uint32_t r = 0; r < formulas; ++r) {
        const std::string row = std::to_string(r + 1);
        sheet.set_value(r, 3, keys[(r * 31) % 1000]).value();
        sheet.set_value(r, 4, Value::number(40000 + (r * 17) % 3650)).value();
        sheet
            .set_cell(r, 6,
                      bench::formula_cell("=SUMIFS(B:B,A:A,D" + row + ",C:C,\">=\"&E" + row + ")"))
            .value();
    }
    bench::time_full_recalc(state, wb, formulas, 6);
}

}  // namespace

BENCHMARK(BM_SumColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountifsColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumifsGrid)->Arg(20)->Arg(10'000)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
