// bench/functions_forecast_bench.cpp — one FORECAST.ETS call over 1,000
// points with seasonality detection: preparation, detection, the parameter
// search and the forecast, all within the call. Items are calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

void BM_ForecastEts(benchmark::State& state) {
    constexpr std::size_t kPoints = 1000;
    std::vector<Value> values;
    std::vector<Value> times;
    for (std::size_t i = 0; i < kPoints; ++i) {
        const double t = static_cast<double>(i);
        // A sine sampled this coarsely looks irregular but repeats exactly on every run, so each
        // run fits the same series; it stays within 3 either way.
        const double noise = std::sin(t * 12.9898) * 3.0;
        // Level 200, a rise of 0.3 a point and a season of 12 points for the detection to find. At
        // t = 3 the season term peaks at 25, giving 225.9 before the noise.
        values.push_back(Value::number(
            200.0 + 0.3 * t + 25.0 * std::sin(2.0 * 3.141592653589793 * t / 12.0) + noise));
        times.push_back(Value::number(t + 1.0));
    }
    // The target is 1006, six steps past the last time, 1000. Leaving out the seasonality argument
    // is what makes the call detect it.
    const std::vector<FunctionArg> args = {
        FunctionArg{Value::number(kPoints + 6.0), false},
        FunctionArg{Value::from_array(*Array::from_vec(kPoints, 1, std::move(values))), true},
        FunctionArg{Value::from_array(*Array::from_vec(kPoints, 1, std::move(times))), true},
    };
    const FunctionEntry* fn = find_function("FORECAST.ETS");
    PlainEvalContext context;
    for (auto _ : state) benchmark::DoNotOptimize(call_function(*fn, args, context));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ForecastEts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
