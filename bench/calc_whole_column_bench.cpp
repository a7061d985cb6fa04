// bench/calc_whole_column_bench.cpp — array functions and LAMBDA helpers
// over a whole column whose used cells end early: 1,000 formulas in H1:H1000
// each reading A:A, of which only A1:A10 hold numbers.
//
// A whole column stands for its used block plus one repeated blank rest, so
// each formula should cost its ten used cells, not a million blanks. Each
// iteration recalculates a copy of the workbook in full; items are formulas.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/calc_workbooks.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kFormulas = 1'000;
constexpr std::uint32_t kFormulaCol = 7;  // H

// A1:A10 hold 10, 9, ... 1; H1:H1000 each hold `text`.
model::Workbook whole_column_workbook(const std::string& text) {
    model::Workbook w = bench::number_column_workbook(10, [](std::uint32_t r) { return 10.0 - r; });
    model::Sheet& sheet = w.sheet_mut(0);
    for (std::uint32_t r = 0; r < kFormulas; ++r)
        sheet.set_cell(r, kFormulaCol, bench::formula_cell(text)).value();
    return w;
}

void BM_WholeColumn(benchmark::State& state, const char* text) {
    const model::Workbook wb = whole_column_workbook(text);
    bench::time_full_recalc(state, wb, kFormulas, kFormulaCol);
}

BENCHMARK_CAPTURE(BM_WholeColumn, IndexSort, "=INDEX(SORT(A:A),1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, SumMap, "=SUM(MAP(A:A,LAMBDA(x,x)))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, RowsUnique, "=ROWS(UNIQUE(A:A))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, SumFilter, "=SUM(FILTER(A:A,A:A<>\"\"))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, ReduceSum, "=REDUCE(0,A:A,LAMBDA(a,x,a+x))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, IndexTake, "=INDEX(TAKE(SORTBY(A:A,A:A),5),1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, SumTocol, "=SUM(TOCOL(HSTACK(A:A,A:A),1))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The rest (0) sorts among the numbers: the result stores every element.
BENCHMARK_CAPTURE(BM_WholeColumn, IndexSortAmongValues, "=INDEX(SORT(A:A*1),1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A rest that rounds as it is added (a tenth, a million times): added one
// element at a time it would cost the whole column.
BENCHMARK_CAPTURE(BM_WholeColumn, SumInexactRest, "=SUM($A:$A+0.1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, SumproductInexactRest, "=SUMPRODUCT($A:$A+0.1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, AverageInexactRest, "=AVERAGE($A:$A+0.1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The functions that read the rest of a computed whole column ($A:$A*1,
// whose rest is a million zeros) themselves.
BENCHMARK_CAPTURE(BM_WholeColumn, GroupbyRows, "=ROWS(GROUPBY($A:$A*1,$A:$A*1,SUM))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, PivotbyRows, "=ROWS(PIVOTBY($A:$A*1,$A:$A*1,$A:$A*1,SUM))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, RankEq, "=RANK.EQ(5,$A:$A*1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, ModeSngl, "=MODE.SNGL($A:$A*1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, Xlookup, "=XLOOKUP(5,$A:$A*1,$A:$A)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, Large, "=LARGE($A:$A*1,3)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, Vlookup, "=VLOOKUP(5,$A:$B*1,1,FALSE)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, MatchLastRow, "=MATCH(2,1/($A:$A<>\"\"))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, Median, "=MEDIAN($A:$A*1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, Frequency, "=INDEX(FREQUENCY($A:$A*1,{5}),1)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Calls lifted over the whole column: made over the used cells and once for
// the blank rest.
BENCHMARK_CAPTURE(BM_WholeColumn, LiftAbs, "=SUM(ABS($A:$A))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumn, LiftLen, "=MAX(LEN($A:$A))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Two whole columns side by side whose rests differ: column A's blank, the
// computed column B's zeros. A1:A10 and B1:B10 hold numbers; the stack
// stands for its ten used rows and a rest for each column.
void BM_WholeColumnPair(benchmark::State& state, const char* text) {
    model::Workbook wb = whole_column_workbook(text);
    for (std::uint32_t r = 0; r < 10; ++r)
        wb.sheet_mut(0).set_value(r, 1, Value::number(r + 1.0)).value();
    bench::time_full_recalc(state, wb, kFormulas, kFormulaCol);
}

BENCHMARK_CAPTURE(BM_WholeColumnPair, HstackRestsRows, "=ROWS(HSTACK($A:$A,$B:$B*1))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumnPair, HstackRestsSum, "=SUM(HSTACK($A:$A,$B:$B*1))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumnPair, HstackRestsMax, "=MAX(HSTACK($A:$A,$B:$B*1))")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumnPair, HstackRestsLarge, "=LARGE(HSTACK($A:$A,$B:$B*1),2)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The database functions over a whole-column database A:B whose records end
// early: a header row, ten keyed records and one without a key, then a
// million blank records. The criteria in D1:D2 ("<>k1") select the blank
// records too, those in E1:E2 ("k1") do not, those in F1:F2 ("=") select
// the records without a key, of which one alone holds a number. Fewer
// formulas than above: a database read whole cell by cell costs a million
// records a formula.
constexpr std::uint32_t kDatabaseFormulas = 100;

model::Workbook database_workbook(const std::string& text) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    const auto put_text = [&](std::uint32_t r, std::uint32_t c, const char* t) {
        sheet.set_value(r, c, Value::text_from_str(t)).value();
    };
    put_text(0, 0, "key");
    put_text(0, 1, "n");
    for (std::uint32_t r = 1; r <= 10; ++r) {
        sheet.set_value(r, 0, Value::text_from_str("k" + std::to_string(r))).value();
        sheet.set_value(r, 1, Value::number(r)).value();
    }
    sheet.set_value(11, 1, Value::number(5)).value();
    put_text(0, 3, "key");
    put_text(1, 3, "<>k1");
    put_text(0, 4, "key");
    put_text(1, 4, "k1");
    put_text(0, 5, "key");
    put_text(1, 5, "=");
    for (std::uint32_t r = 0; r < kDatabaseFormulas; ++r)
        sheet.set_cell(r, kFormulaCol, bench::formula_cell(text)).value();
    return w;
}

void BM_WholeColumnDatabase(benchmark::State& state, const char* text) {
    const model::Workbook wb = database_workbook(text);
    bench::time_full_recalc(state, wb, kDatabaseFormulas, kFormulaCol);
}

BENCHMARK_CAPTURE(BM_WholeColumnDatabase, DcountBlanksMet, "=DCOUNT(A:B,,D1:D2)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumnDatabase, DcountaBlanksMet, "=DCOUNTA(A:B,,D1:D2)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumnDatabase, DcountBlanksUnmet, "=DCOUNT(A:B,,E1:E2)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumnDatabase, DcountaField, "=DCOUNTA(A:B,\"n\",D1:D2)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumnDatabase, DgetBlankKey, "=DGET(A:B,\"n\",F1:F2)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeColumnDatabase, DsumBlanksMet, "=DSUM(A:B,\"n\",D1:D2)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
