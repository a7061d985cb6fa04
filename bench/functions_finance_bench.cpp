// bench/functions_finance_bench.cpp — the financial functions with the
// heaviest inner loops, through the catalogue's calling routine.
//
// BM_Xirr: XIRR over 1,000 dated flows; items are calls.
// BM_YieldPrice: PRICE and YIELD of one bond under each basis 0 to 4; items
// are calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

FunctionArg n(double x) {
    return FunctionArg{Value::number(x), false};
}

FunctionArg column(std::vector<Value> values) {
    const std::size_t rows = values.size();
    return FunctionArg{Value::from_array(*Array::from_vec(rows, 1, std::move(values))), true};
}

void BM_Xirr(benchmark::State& state) {
    // An investment repaid by 999 monthly-ish flows of varying size.
    std::vector<Value> values{Value::number(-250000)};
    std::vector<Value> dates{Value::number(40000)};
    for (int i = 1; i < 1000; ++i) {
        values.push_back(Value::number(400 + (i % 13) * 7));
        dates.push_back(Value::number(40000 + 30 * i + i % 5));
    }
    const FunctionEntry& xirr = *find_function("XIRR");
    const std::vector<FunctionArg> args{column(values), column(dates)};
    PlainEvalContext context;
    for (auto _ : state) benchmark::DoNotOptimize(call_function(xirr, args, context));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Xirr);

void BM_YieldPrice(benchmark::State& state) {
    const FunctionEntry& price = *find_function("PRICE");
    const FunctionEntry& yield = *find_function("YIELD");
    std::vector<std::vector<FunctionArg>> price_args;
    std::vector<std::vector<FunctionArg>> yield_args;
    PlainEvalContext context;
    for (int basis = 0; basis <= 4; ++basis) {
        // Settlement 15 February 2008, maturity 15 November 2017, half-yearly.
        price_args.push_back({n(39493), n(43054), n(0.0575), n(0.065), n(100), n(2), n(basis)});
        const double p = call_function(price, price_args.back(), context).as_number();
        yield_args.push_back({n(39493), n(43054), n(0.0575), n(p), n(100), n(2), n(basis)});
    }
    std::size_t done = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < price_args.size(); ++i) {
            benchmark::DoNotOptimize(call_function(price, price_args[i], context));
            benchmark::DoNotOptimize(call_function(yield, yield_args[i], context));
        }
        done += 2 * price_args.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(done));
}
BENCHMARK(BM_YieldPrice);

}  // namespace

BENCHMARK_MAIN();
