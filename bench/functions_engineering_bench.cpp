// bench/functions_engineering_bench.cpp — CONVERT over a mix of prefixed
// units and the complex arithmetic functions on complex texts, each called
// through the catalogue as the evaluator calls it. Items are calls.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

// Wraps constants as function arguments, prepares the argument lists up front and then times one
// catalogue call per iteration, cycling through them. The reported time is therefore an average
// over the mix, not the cost of one unit pair or operation.
FunctionArg text_arg(std::string_view s) {
    return FunctionArg{Value::text_from_str(s), false};
}
FunctionArg number_arg(double x) {
    return FunctionArg{Value::number(x), false};
}

void BM_Convert(benchmark::State& state) {
    // Resolved once, so the name lookup stays out of the timing.
    const FunctionEntry& fn = *find_function("CONVERT");
    // Exact symbols, decimal and binary prefixes, powers and temperatures.
    const std::array<std::array<std::string_view, 2>, 8> pairs{{
        {"km", "mi"},
        {"lbm", "kg"},
        {"Gibyte", "kbyte"},
        {"km^2", "ha"},
        {"F", "C"},
        {"mph", "m/s"},
        {"kJ", "BTU"},
        {"ml", "tsp"},
    }};
    std::vector<std::array<FunctionArg, 3>> calls;
    // The order is that of CONVERT: number, unit converted from, unit converted to.
    for (const auto& p : pairs) calls.push_back({number_arg(12.5), text_arg(p[0]), text_arg(p[1])});
    PlainEvalContext context;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call_function(fn, calls[i], context));
        // Moves to the next pair and returns to the first after the eighth.
        i = (i + 1) % calls.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Convert);

void BM_ComplexOps(benchmark::State& state) {
    // Runs in parallel with args below: fns[i] is called with args[i], and the index wraps at the
    // size of fns, so both must keep the same order and length.
    const std::array<const FunctionEntry*, 4> fns{find_function("IMSUM"),
                                                  find_function("IMPRODUCT"),
                                                  find_function("IMDIV"), find_function("IMPOWER")};
    // The division comes out even, at 5+12i. IMPOWER takes its exponent as a plain number: 2+3i
    // cubed is -46+9i.
    const std::array<std::array<FunctionArg, 2>, 4> args{{
        {text_arg("3.5+4.25i"), text_arg("-1.5-2i")},
        {text_arg("1+2i"), text_arg("3-4i")},
        {text_arg("-238+240i"), text_arg("10+24i")},
        {text_arg("2+3i"), number_arg(3)},
    }};
    PlainEvalContext context;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call_function(*fns[i], args[i], context));
        i = (i + 1) % fns.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComplexOps);

}  // namespace

BENCHMARK_MAIN();
