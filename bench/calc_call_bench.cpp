// bench/calc_call_bench.cpp — function calls over large ranges: IF with an
// array condition over a million-row column.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "calc/calc_host.h"
#include "calc/eval_context.h"
#include "calc/evaluator.h"
#include "core/value.h"
#include "formula/parser.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace {

using calvix::Value;

constexpr std::uint32_t kRows = 1'000'000;

// IF(A1:A1000000>0, A1:A1000000, 0) in B1 over a column of a million numbers,
// half of them positive: the condition and the branch are read through the
// evaluation host, compared and picked element by element.
void BM_IfArray(benchmark::State& state) {
    calvix::model::Workbook book = calvix::model::Workbook::new_workbook();
    calvix::model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r) sheet.set_value(r, 0, Value::number(r % 2 == 0 ? double(r) : -double(r)));
    const calvix::calc::FormulaMap formulas;
    std::uint64_t random_state = 1;
    const auto tree = calvix::formula::parse_formula("IF(A1:A1000000>0, A1:A1000000, 0)");
    if (!tree) {
        state.SkipWithError("formula did not parse");
        return;
    }
    for (auto _ : state) {
        calvix::calc::CalcHost host(book, formulas, random_state, 0.0);
        calvix::calc::EvalContext ctx(host, 0, 0, 1);
        Value result = calvix::calc::eval_value(ctx, tree->root());
        if (!result.is_array() || result.as_array().data.size() != kRows) {
            state.SkipWithError("IF did not give a million elements");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kRows));
}

}  // namespace

BENCHMARK(BM_IfArray)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
