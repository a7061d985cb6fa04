// bench/functions_dates_bench.cpp — the scalar date functions through the
// catalogue's calling routine, as a recalculation calls them cell by cell.
//
// BM_DateScalar cycles through DATE, YEAR, MONTH, EDATE, EOMONTH, WEEKDAY and
// NETWORKDAYS (over one year with ten holidays) on a spread of dates; items
// are calls.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

FunctionArg n(double x) {
    return FunctionArg{Value::number(x), false};
}

struct Call {
    const FunctionEntry* fn;
    std::vector<FunctionArg> args;
};

std::vector<Call> date_calls() {
    std::vector<Value> holidays;
    for (int i = 0; i < 10; ++i) holidays.push_back(Value::number(45292 + 17 + 33 * i));
    const Value holiday_column = Value::from_array(*Array::from_vec(10, 1, holidays));
    std::vector<Call> calls;
    for (int i = 0; i < 64; ++i) {
        const double day = 45292 + 11.0 * i;
        calls.push_back({find_function("DATE"), {n(2000 + i), n(1 + i % 14), n(i % 40)}});
        calls.push_back({find_function("YEAR"), {n(day)}});
        calls.push_back({find_function("MONTH"), {n(day)}});
        calls.push_back({find_function("EDATE"), {n(day), n(i % 25 - 12)}});
        calls.push_back({find_function("EOMONTH"), {n(day), n(i % 7)}});
        calls.push_back({find_function("WEEKDAY"), {n(day), n(1 + i % 3)}});
        calls.push_back({find_function("NETWORKDAYS"),
                         {n(day), n(day + 365), FunctionArg{holiday_column, true}}});
    }
    return calls;
}

void BM_DateScalar(benchmark::State& state) {
    const std::vector<Call> calls = date_calls();
    PlainEvalContext context;
    std::size_t done = 0;
    for (auto _ : state) {
        for (const Call& c : calls) benchmark::DoNotOptimize(call_function(*c.fn, c.args, context));
        done += calls.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(done));
}
BENCHMARK(BM_DateScalar);

}  // namespace

BENCHMARK_MAIN();
