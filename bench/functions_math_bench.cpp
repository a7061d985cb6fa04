// bench/functions_math_bench.cpp — scalar math functions called through
// call_function, as the evaluator calls them: argument checks, lifting test,
// reading, computing, finishing.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

// ROUND, MOD, POWER, SQRT, LN, SIN, INT, ABS in turn over varying numbers;
// items are calls.
void BM_MathScalar(benchmark::State& state) {
    struct Call {
        const FunctionEntry* fn;
        std::size_t arity;
    };
    const std::array<Call, 8> calls{{{find_function("ROUND"), 2},
                                     {find_function("MOD"), 2},
                                     {find_function("POWER"), 2},
                                     {find_function("SQRT"), 1},
                                     {find_function("LN"), 1},
                                     {find_function("SIN"), 1},
                                     {find_function("INT"), 1},
                                     {find_function("ABS"), 1}}};
    std::vector<std::array<FunctionArg, 2>> inputs;
    for (int i = 0; i < 64; ++i) {
        inputs.push_back({FunctionArg{Value::number(1.5 + i * 3.7), false},
                          FunctionArg{Value::number(1 + i % 3), false}});
    }
    PlainEvalContext context;
    std::size_t i = 0;
    for (auto _ : state) {
        for (const Call& c : calls) {
            const std::array<FunctionArg, 2>& in = inputs[i++ % inputs.size()];
            Value v =
                call_function(*c.fn, std::span<const FunctionArg>(in.data(), c.arity), context);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(calls.size()));
}

}  // namespace

BENCHMARK(BM_MathScalar);

BENCHMARK_MAIN();
