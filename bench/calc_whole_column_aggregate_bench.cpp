// bench/calc_whole_column_aggregate_bench.cpp — many formulas over the same whole
// columns, recalculated in full: 100,000 rows of keys in A (a thousand
// distinct texts, every tenth cell blank) and numbers in C, and 10,000
// formulas in E, each reading all of A or C. An item is one formula.
//   sum         =C{r}/SUM(C:C)
//   countblank  =COUNTBLANK(A:A)
//   sumproduct  =SUMPRODUCT((A:A=D{r})*C:C), D{r} one of the keys
//   countif     =COUNTIF(A:A,D{r})
//   countif_distinct  =COUNTIF(A:A,D{r}) with 9,000 distinct keys in A and
//               in D, so that almost no two formulas ask the same
//   sumif_expr  =SUMIF(C:C,">"&D{r}), D{r} one of C's thousand numbers
// Without anything shared between the calls each formula walks the whole
// column again, so the pass is quadratic in the sheet's size.
//   rowidiom    =SUMPRODUCT((A:A>5)*ROW(A:A)) over 1,000 numbers in A, 1,000
//               formulas: ROW of a whole column stands for a million numbers,
//               which should cost only the rows A uses;
//   lastrow_*   the last used row of A as users find it, 300 formulas over
//               3,000 numbers;
//   rowcount_sumproduct_args*  the same with ROW(A:A) an argument of
//               SUMPRODUCT of its own, beside (A:A<>"") made numbers;
//   rowcount_sumproduct_shifted  the same with ROW(A:A)-1, the line numbers
//               from 0;
//   max_row_whole, max_row_shifted  MAX(ROW(A:A)) and MAX(ROW(A:A)-1), the
//               end of the sequence;
//   lastrow_sumproduct_max_shifted  the last row counted from 0, the shifted
//               numbers beside (A:A<>"").
//   vstack_rests*  200 formulas over a stack of two whole columns whose rests
//               differ (A1:B10 numbers, $A:$A*1 and $B:$B+1 or $A:$A and
//               $B:$B*1), summed as it is or through TOCOL, TOROW, WRAPROWS,
//               WRAPCOLS and CHOOSEROWS: two million elements, two stored
//               parts and their rests.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/calc_workbooks.h"
#include "core/value.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kRows = 100'000;
constexpr std::uint32_t kFormulas = 10'000;
constexpr std::uint32_t kKeys = 1'000;
constexpr std::uint32_t kManyKeys = 9'000;

// The formula of row `row` (1-based, as text).
using FormulaOfRow = std::string (*)(const std::string& row);

// What D holds: one of the keys, or one of C's numbers.
enum class Criteria : std::uint8_t { Keys, Numbers };

double number_of_row(std::uint32_t r) {
    return (r % 1000) * 0.25 + 1;
}

model::Workbook whole_column_workbook(FormulaOfRow formula, Criteria criteria,
                                      std::uint32_t key_count) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    std::vector<Value> keys;
    for (std::uint32_t k = 0; k < key_count; ++k)
        keys.push_back(Value::text_from_string("k" + std::to_string(k)));
    for (std::uint32_t r = 0; r < kRows; ++r) {
        if (r % 10 != 3) sheet.set_value(r, 0, keys[(r * 7) % key_count]).value();
        sheet.set_value(r, 2, Value::number(number_of_row(r))).value();
    }
    for (std::uint32_t r = 0; r < kFormulas; ++r) {
        const Value d = criteria == Criteria::Keys ? keys[(r * 13) % key_count]
                                                   : Value::number(number_of_row(r * 13));
        sheet.set_value(r, 3, d).value();
        sheet.set_cell(r, 4, bench::formula_cell(formula(std::to_string(r + 1)))).value();
    }
    return w;
}

void BM_WholeColumnAggregate(benchmark::State& state, FormulaOfRow formula,
                             Criteria criteria = Criteria::Keys, std::uint32_t keys = kKeys) {
    const model::Workbook book = whole_column_workbook(formula, criteria, keys);
    bench::time_full_recalc(state, book, kFormulas, 4);
}

std::string sum_formula(const std::string& row) {
    return "=C" + row + "/SUM(C:C)";
}
std::string countblank_formula(const std::string&) {
    return "=COUNTBLANK(A:A)";
}
std::string sumproduct_formula(const std::string& row) {
    return "=SUMPRODUCT((A:A=D" + row + ")*C:C)";
}
std::string countif_formula(const std::string& row) {
    return "=COUNTIF(A:A,D" + row + ")";
}
std::string sumif_expr_formula(const std::string& row) {
    return "=SUMIF(C:C,\">\"&D" + row + ")";
}

// Column A holds `rows` numbers (0…10), E1:E{formulas} each hold `text`.
void BM_WholeColumnAggregateRowIdiom(benchmark::State& state, const char* text, std::uint32_t rows,
                                     std::uint32_t formulas) {
    model::Workbook book =
        bench::number_column_workbook(rows, [](std::uint32_t r) { return double((r * 7) % 11); });
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < formulas; ++r)
        sheet.set_cell(r, 4, bench::formula_cell(text)).value();
    bench::time_full_recalc(state, book, formulas, 4);
}

// A1:B10 = 1…10 and E1:E{formulas} each holding `text`.
void BM_WholeColumnAggregateStack(benchmark::State& state, const char* text) {
    constexpr std::uint32_t kStackFormulas = 200;
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 10; ++r) {
        sheet.set_value(r, 0, Value::number(r + 1)).value();
        sheet.set_value(r, 1, Value::number(r + 1)).value();
    }
    for (std::uint32_t r = 0; r < kStackFormulas; ++r)
        sheet.set_cell(r, 4, bench::formula_cell(text)).value();
    bench::time_full_recalc(state, book, kStackFormulas, 4);
}

}  // namespace

BENCHMARK_CAPTURE(BM_WholeColumnAggregateStack, vstack_rests, "=SUM(VSTACK($A:$A*1,$B:$B+1))")
    ->Name("BM_WholeColumnAggregate/vstack_rests")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateStack, vstack_rests_range, "=SUM(VSTACK($A:$A,$B:$B*1))")
    ->Name("BM_WholeColumnAggregate/vstack_rests_range")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateStack, vstack_rests_tocol,
                  "=SUM(TOCOL(VSTACK($A:$A*1,$B:$B+1)))")
    ->Name("BM_WholeColumnAggregate/vstack_rests_tocol")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateStack, vstack_rests_torow,
                  "=SUM(TOROW(VSTACK($A:$A*1,$B:$B+1)))")
    ->Name("BM_WholeColumnAggregate/vstack_rests_torow")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateStack, vstack_rests_wraprows,
                  "=SUM(WRAPROWS(VSTACK($A:$A*1,$B:$B+1),4))")
    ->Name("BM_WholeColumnAggregate/vstack_rests_wraprows")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateStack, vstack_rests_wrapcols,
                  "=SUM(WRAPCOLS(VSTACK($A:$A*1,$B:$B+1),4))")
    ->Name("BM_WholeColumnAggregate/vstack_rests_wrapcols")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateStack, vstack_rests_chooserows,
                  "=SUM(CHOOSEROWS(VSTACK($A:$A*1,$B:$B+1),1,2,1048577,-1))")
    ->Name("BM_WholeColumnAggregate/vstack_rests_chooserows")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, rowidiom, "=SUMPRODUCT((A:A>5)*ROW(A:A))", 1'000,
                  1'000)
    ->Name("BM_WholeColumnAggregate/rowidiom")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The last used row, as users write it: 300 formulas over 3,000 rows.
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, lastrow_max, "=MAX((A:A<>\"\")*ROW(A:A))", 3'000,
                  300)
    ->Name("BM_WholeColumnAggregate/lastrow_max")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, lastrow_lookup,
                  "=LOOKUP(2,1/(A:A<>\"\"),ROW(A:A))", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/lastrow_lookup")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, lastrow_sumproduct_max,
                  "=SUMPRODUCT(MAX(ROW(A:A)*(A:A<>\"\")))", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/lastrow_sumproduct_max")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, lastrow_index_match,
                  "=INDEX(A:A,MATCH(2,1/(A:A<>\"\")))", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/lastrow_index_match")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, lastrow_max_if, "=MAX(IF(A:A<>\"\",ROW(A:A)))",
                  3'000, 300)
    ->Name("BM_WholeColumnAggregate/lastrow_max_if")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, lastrow_aggregate,
                  "=AGGREGATE(14,6,ROW(A:A)/(A:A<>\"\"),1)", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/lastrow_aggregate")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// ROW(A:A) as an argument of its own: SUMPRODUCT multiplies only the rows
// the other argument stores, whichever comes first.
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, rowcount_sumproduct_args,
                  "=SUMPRODUCT(--(A:A<>\"\"),ROW(A:A))", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/rowcount_sumproduct_args")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, rowcount_sumproduct_args_numbers_first,
                  "=SUMPRODUCT(ROW(A:A),(A:A<>\"\")*1)", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/rowcount_sumproduct_args_numbers_first")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// ROW(A:A) shifted by a whole number is the line numbers from another
// first number, and a MAX over them is their last.
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, rowcount_sumproduct_shifted,
                  "=SUMPRODUCT(--(A:A<>\"\"),ROW(A:A)-1)", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/rowcount_sumproduct_shifted")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, max_row_whole, "=MAX(ROW(A:A))", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/max_row_whole")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, max_row_shifted, "=MAX(ROW(A:A)-1)", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/max_row_shifted")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregateRowIdiom, lastrow_sumproduct_max_shifted,
                  "=SUMPRODUCT(MAX((A:A<>\"\")*(ROW(A:A)-1)))", 3'000, 300)
    ->Name("BM_WholeColumnAggregate/lastrow_sumproduct_max_shifted")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, sum, sum_formula)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, countblank, countblank_formula)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, sumproduct, sumproduct_formula)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, countif, countif_formula)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, countif_distinct, countif_formula, Criteria::Keys,
                  kManyKeys)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeColumnAggregate, sumif_expr, sumif_expr_formula, Criteria::Numbers)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
