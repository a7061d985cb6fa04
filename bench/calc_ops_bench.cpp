// bench/calc_ops_bench.cpp — element-by-element operators over a million
// elements: two number arrays added, and a column range times a number.
#include <benchmark/benchmark.h>

#include <vector>

#include "calc/calc_host.h"
#include "calc/eval_context.h"
#include "calc/evaluator.h"
#include "calc/operators.h"
#include "core/value.h"
#include "formula/parser.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace {

using calvix::Array;
using calvix::Value;

constexpr std::size_t kElements = 1'000'000;

Value number_column(double scale) {
    std::vector<Value> values;
    values.reserve(kElements);
    for (std::size_t i = 0; i < kElements; ++i) values.push_back(Value::number(double(i) * scale + 0.5));
    return Value::from_array(Array::column_of(std::move(values)));
}

// {…}+{…}: two 1,000,000 × 1 number arrays.
void BM_Broadcast_Arrays(benchmark::State& state) {
    const Value left = number_column(1.0);
    const Value right = number_column(0.25);
    for (auto _ : state) {
        Value sum = calvix::calc::broadcast_binary(calvix::calc::BinaryOp::Add, left, right, false);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kElements));
}

// A1:A1000000*2 in B1: the column read through the evaluation host, then
// multiplied element by element.
void BM_Broadcast_Range(benchmark::State& state) {
    calvix::model::Workbook book = calvix::model::Workbook::new_workbook();
    calvix::model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < kElements; ++r) sheet.set_value(r, 0, Value::number(double(r) + 0.5));
    const calvix::calc::FormulaMap formulas;
    std::uint64_t random_state = 1;
    const auto tree = calvix::formula::parse_formula("A1:A1000000*2");
    if (!tree) {
        state.SkipWithError("formula did not parse");
        return;
    }
    for (auto _ : state) {
        calvix::calc::CalcHost host(book, formulas, random_state, 0.0);
        calvix::calc::EvalContext ctx(host, 0, 0, 1);
        Value product = calvix::calc::eval_value(ctx, tree->root());
        benchmark::DoNotOptimize(product);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kElements));
}

}  // namespace

BENCHMARK(BM_Broadcast_Arrays)->Name("BM_Broadcast/array_plus_array")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Broadcast_Range)->Name("BM_Broadcast/range_times_2")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
