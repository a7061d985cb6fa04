// bench/functions_criteria_bench.cpp — the criteria functions on their own,
// over arrays already read: the share of a COUNTIFS or SUMIFS over a large
// range that is criteria matching rather than range reading.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

constexpr std::size_t kRows = 1'000'000;

Value column(std::vector<Value> values) {
    const std::size_t n = values.size();
    return Value::from_array(*Array::from_vec(n, 1, std::move(values)));
}

// Numbers 0..999 repeating, and keys "k0".."k999" (shared texts).
struct Columns {
    Value numbers;
    Value keys;
};

const Columns& columns() {
    static const Columns c = [] {
        std::vector<Value> keys;
        for (int k = 0; k < 1000; ++k)
            keys.push_back(Value::text_from_string("k" + std::to_string(k)));
        std::vector<Value> n;
        std::vector<Value> t;
        n.reserve(kRows);
        t.reserve(kRows);
        for (std::size_t r = 0; r < kRows; ++r) {
            n.push_back(Value::number(double(r % 1000)));
            t.push_back(keys[(r * 7) % 1000]);
        }
        return Columns{column(std::move(n)), column(std::move(t))};
    }();
    return c;
}

void run(benchmark::State& state, const char* name, std::vector<FunctionArg> args) {
    const FunctionEntry* fn = find_function(name);
    PlainEvalContext context;
    for (auto _ : state) {
        Value v = call_function(*fn, args, context);
        if (!v.is_number()) state.SkipWithError("no number");
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kRows));
}

// COUNTIFS with a numeric and a pattern criterion; items are rows.
void BM_CountifsArrays(benchmark::State& state) {
    const Columns& c = columns();
    run(state, "COUNTIFS",
        {{c.numbers, true},
         {Value::text_from_str(">=500"), false},
         {c.keys, true},
         {Value::text_from_str("k1*"), false}});
}

// SUMIFS with an exact text key; items are rows.
void BM_SumifsArrays(benchmark::State& state) {
    const Columns& c = columns();
    run(state, "SUMIFS", {{c.numbers, true}, {c.keys, true}, {Value::text_from_str("k42"), false}});
}

}  // namespace

BENCHMARK(BM_CountifsArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumifsArrays)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
