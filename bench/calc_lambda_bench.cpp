// bench/calc_lambda_bench.cpp — applying a LAMBDA element by element: MAP of
// x*2+1 over a million numbers read from a column.
//
// The workbook is built once; each iteration evaluates the whole formula in a
// fresh context (reading the range, making the LAMBDA, one application per
// element). Reported: applications per second, and the result's last element
// (2,000,001 when every application ran).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/pass/calc_host.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kRows = 1'000'000;

const model::Workbook& column_workbook() {
    static const model::Workbook wb = [] {
        model::Workbook w = model::Workbook::new_workbook();
        model::Sheet& sheet = w.sheet_mut(0);
        for (std::uint32_t r = 0; r < kRows; ++r)
            sheet.set_value(r, 0, Value::number(double(r + 1))).value();
        return w;
    }();
    return wb;
}

void BM_MapLambda(benchmark::State& state) {
    const model::Workbook& wb = column_workbook();
    const calc::FormulaMap formulas = calc::collect_formulas(wb);
    const auto tree = formula::parse_formula("MAP(A1:A1000000, LAMBDA(x, x*2+1))");
    if (!tree) {
        state.SkipWithError("the formula does not parse");
        return;
    }
    std::uint64_t random_state = 1;
    double last = 0;
    for (auto _ : state) {
        calc::CalcHost host(wb, formulas, random_state, 45000.0);
        calc::EvalState ctx(host, 0, 0, 0);
        const Value result = calc::eval_value(ctx, tree->root());
        if (!result.is_array() || result.as_array().data.size() != kRows) {
            state.SkipWithError("MAP gave no array of a million elements");
            return;
        }
        const Value& end = result.as_array().data.back();
        last = end.is_number() ? end.as_number() : -1;
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
    state.counters["last_value"] = last;
}

BENCHMARK(BM_MapLambda)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
