// bench/functions_arrays_bench.cpp — the filtering, sorting, deduplicating
// and grouping functions over arrays already read: a million rows each;
// items are rows.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

// Each benchmark fills vectors of a million rows from a seeded generator, wraps them as array
// values with table and hands them to run, which times the catalogue function alone. The seeds are
// fixed, so repeated runs of one build work on the same data.
constexpr std::size_t kRows = 1'000'000;

// Cells lie row after row, so the size must be a multiple of cols: 3,000,000 values in 3 columns
// make 1,000,000 rows. rows is worked out first because the vector is moved from in the next
// statement.
Value table(std::size_t cols, std::vector<Value> values) {
    const std::size_t rows = values.size() / cols;
    return Value::from_array(*Array::from_vec(rows, cols, std::move(values)));
}

// The name is resolved and the arguments are built once, outside the loop, so each iteration
// repeats the same call on the same data.
void run(benchmark::State& state, const char* name, std::vector<FunctionArg> args) {
    const FunctionEntry* fn = find_function(name);
    PlainEvalContext context;
    for (auto _ : state) {
        Value v = call_function(*fn, args, context);
        // An error value is not an array, so a failing call is reported instead of passing for a
        // very fast one.
        if (!v.is_array()) state.SkipWithError("no array");
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kRows));
}

// SORT(A1:A1000000) of random numbers.
void BM_SortColumn(benchmark::State& state) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> uniform(-1e6, 1e6);
    std::vector<Value> numbers;
    numbers.reserve(kRows);
    for (std::size_t r = 0; r < kRows; ++r) numbers.push_back(Value::number(uniform(rng)));
    run(state, "SORT", {{table(1, std::move(numbers)), true}});
}
BENCHMARK(BM_SortColumn)->Unit(benchmark::kMillisecond);

// UNIQUE over a million texts (each cell its own copy) with 10,000 distinct.
void BM_UniqueTexts(benchmark::State& state) {
    std::mt19937 rng(2);
    std::vector<Value> texts;
    texts.reserve(kRows);
    // A million draws over 10,000 texts repeat each about a hundred times, so nearly all rows are
    // duplicates.
    for (std::size_t r = 0; r < kRows; ++r)
        texts.push_back(Value::text_from_string("Item " + std::to_string(rng() % 10'000)));
    run(state, "UNIQUE", {{table(1, std::move(texts)), true}});
}
BENCHMARK(BM_UniqueTexts)->Unit(benchmark::kMillisecond);

// FILTER(A1:C1000000, B1:B1000000>0.5): the comparison's logicals given.
void BM_FilterColumn(benchmark::State& state) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<Value> cells;
    std::vector<Value> include;
    cells.reserve(kRows * 3);
    include.reserve(kRows);
    for (std::size_t r = 0; r < kRows; ++r) {
        // Kept in a variable because the cell and its logical must come from the same draw; about
        // half of the rows pass.
        const double b = uniform(rng);
        cells.push_back(Value::number(double(r)));
        cells.push_back(Value::number(b));
        cells.push_back(Value::text_from_string("row"));
        include.push_back(Value::boolean(b > 0.5));
    }
    // The flag is true for the table that stands for a range in the formula and false for the
    // comparison's computed result.
    run(state, "FILTER",
        {{table(3, std::move(cells)), true}, {table(1, std::move(include)), false}});
}
BENCHMARK(BM_FilterColumn)->Unit(benchmark::kMillisecond);

// GROUPBY of a million rows into 1,000 numeric keys with SUM.
void BM_GroupBy(benchmark::State& state) {
    std::mt19937 rng(4);
    std::vector<Value> keys;
    std::vector<Value> values;
    keys.reserve(kRows);
    values.reserve(kRows);
    for (std::size_t r = 0; r < kRows; ++r) {
        // About a thousand rows fall to each key.
        keys.push_back(Value::number(double(rng() % 1000)));
        values.push_back(Value::number(double(rng() % 100)));
    }
    // The aggregate is passed by name, as a text value.
    run(state, "GROUPBY",
        {{table(1, std::move(keys)), true},
         {table(1, std::move(values)), true},
         {Value::text_from_str("SUM"), false}});
}
BENCHMARK(BM_GroupBy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
