// bench/functions_stats_bench.cpp — statistical functions over a column of
// a million stored numbers, and the distribution functions call by call.
//
// BM_StatsColumn calls each function through the catalogue with the column
// as one argument read from cells, as the evaluator hands a range over;
// items are cells. BM_Distributions calls each distribution with scalar
// arguments; items are calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

constexpr std::size_t kCells = 1'000'000;

// A column of pseudo-random numbers (a fixed linear congruential sequence).
const Value& column() {
    static const Value v = [] {
        std::vector<Value> cells;
        cells.reserve(kCells);
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        for (std::size_t i = 0; i < kCells; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            cells.push_back(
                Value::number(static_cast<double>(state >> 11) / 9007199254740992.0 * 1000.0));
        }
        return Value::from_array(*Array::from_vec(kCells, 1, std::move(cells)));
    }();
    return v;
}

void run_column(benchmark::State& state, std::string_view name, std::vector<FunctionArg> extra) {
    const FunctionEntry* fn = find_function(name);
    std::vector<FunctionArg> args{FunctionArg{column(), true}};
    for (FunctionArg& a : extra) args.push_back(std::move(a));
    PlainEvalContext context;
    for (auto _ : state) benchmark::DoNotOptimize(call_function(*fn, args, context));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kCells));
    state.SetLabel(std::string(name));
}

void BM_StatsColumn(benchmark::State& state) {
    const FunctionArg k{Value::number(0.9), false};
    const FunctionArg third{Value::number(3), false};
    switch (state.range(0)) {
        case 0:
            run_column(state, "AVERAGE", {});
            break;
        case 1:
            run_column(state, "STDEV.S", {});
            break;
        case 2:
            run_column(state, "MEDIAN", {});
            break;
        case 3:
            run_column(state, "PERCENTILE.INC", {k});
            break;
        default:
            run_column(state, "LARGE", {third});
            break;
    }
}
BENCHMARK(BM_StatsColumn)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

struct DistCall {
    std::string_view name;
    std::vector<double> args;
};

void BM_Distributions(benchmark::State& state) {
    static const DistCall kCalls[] = {
        {"NORM.DIST", {42, 40, 1.5, 1}},  {"NORM.INV", {0.9, 40, 1.5}},
        {"T.DIST", {1.3, 12, 1}},         {"CHISQ.INV", {0.3, 7}},
        {"BINOM.DIST", {30, 80, 0.4, 1}}, {"GAMMA.DIST", {7.5, 3, 2, 1}},
    };
    const DistCall& c = kCalls[state.range(0)];
    const FunctionEntry* fn = find_function(c.name);
    std::vector<FunctionArg> args;
    for (double x : c.args) args.push_back(FunctionArg{Value::number(x), false});
    PlainEvalContext context;
    // Vary the first argument slightly so no call is a repeat of the last.
    double step = 0.0;
    for (auto _ : state) {
        args[0].value = Value::number(c.args[0] * (1.0 + step));
        step = step > 1e-3 ? 0.0 : step + 1e-6;
        benchmark::DoNotOptimize(call_function(*fn, args, context));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(std::string(c.name));
}
BENCHMARK(BM_Distributions)->DenseRange(0, 5);

}  // namespace

BENCHMARK_MAIN();
