// bench/calc_ops_bench.cpp — element-by-element operators over a million
// elements: two number arrays added, and a column range times a number.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/calc_workbooks.h"
#include "calc/eval/operators.h"
#include "core/value.h"

namespace {

using calvix::Array;
using calvix::Value;

constexpr std::uint32_t kElements = 1'000'000;

Value number_column(double scale) {
    std::vector<Value> values;
    values.reserve(kElements);
    for (std::size_t i = 0; i < kElements; ++i)
        values.push_back(Value::number(double(i) * scale + 0.5));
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
    const calvix::model::Workbook book = calvix::bench::number_column_workbook(
        kElements, [](std::uint32_t r) { return double(r) + 0.5; });
    calvix::bench::time_formula_in_b1(state, book, "A1:A1000000*2",
                                      [](const Value&) { return true; });
    state.SetItemsProcessed(state.iterations() * std::int64_t(kElements));
}

}  // namespace

BENCHMARK(BM_Broadcast_Arrays)
    ->Name("BM_Broadcast/array_plus_array")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Broadcast_Range)->Name("BM_Broadcast/range_times_2")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
