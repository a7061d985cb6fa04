// bench/core_input_bench.cpp — throughput of typed cell input over a realistic
// mix of entries (numbers in every written form, dates, times, text, logicals
// and error literals).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/cell_input.h"

namespace {

// One column each of what people type: most entries are plain numbers and
// words, then money, percents, dates and times, a few logicals and errors.
std::vector<std::string> input_mix() {
    return {
        // integers and decimals
        "42",
        "123456",
        "-7",
        "0",
        "3.14159",
        "-0.5",
        "1000000",
        "2.5e3",
        "0.075",
        "98.6",
        // thousands separators, percents, currency, accounting
        "1,234",
        "12,345.67",
        "1,000,000",
        "15%",
        "7.5%",
        "$1,200",
        "$99.99",
        "($45.00)",
        "-$3.50",
        "(250)",
        // dates, times, dates with times, a fraction
        "1/15/2024",
        "2024-03-01",
        "15-Mar-2024",
        "Mar 5, 2024",
        "3/15",
        "9:30",
        "12:45:10 PM",
        "18:00",
        "1/15/2024 13:45",
        "1 1/2",
        // plain text
        "Hello world",
        "Widget A",
        "North region",
        "Total",
        "Q1 2024 sales",
        "item-42",
        "John Smith",
        "Pending",
        "see note 3",
        "Apples and oranges",
        "A-100",
        "Room 4B",
        // logicals, errors, kept text, empty
        "TRUE",
        "false",
        "#N/A",
        "#DIV/0!",
        "'00123",
        "",
    };
}

void BM_ParseCellInput(benchmark::State& state) {
    const std::vector<std::string> inputs = input_mix();
    for (auto _ : state) {
        for (const std::string& text : inputs) {
            calvix::CellInput in = calvix::parse_cell_input(text, false);
            benchmark::DoNotOptimize(in);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * inputs.size()));
}
BENCHMARK(BM_ParseCellInput);

}  // namespace

BENCHMARK_MAIN();
