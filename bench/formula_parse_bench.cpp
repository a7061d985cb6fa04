// bench/formula_parse_bench.cpp — parsing speed of the formula parser over a
// corpus of 1,000 realistic formulas, and the memory a tree takes per node.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "bench/formula_corpus.h"
#include "formula/parser.h"

namespace {

using calvix::formula::parse_formula;

// Parses the whole corpus once untimed, adding up tree sizes, then times one parse per iteration
// while cycling through the same formulas. The first pass stops the program at a formula that
// fails, which is why the timed loop does not look at the result.
void BM_ParseFormula(benchmark::State& state) {
    const std::vector<std::string> corpus = calvix::bench::formula_corpus();
    std::size_t bytes = 0, nodes = 0, chars = 0;
    for (const std::string& f : corpus) {
        auto e = parse_formula(f, false, false);
        if (!e) {
            std::cerr << "corpus formula does not parse: " << f << ": " << e.error().message
                      << "\n";
            std::abort();
        }
        bytes += e->heap_bytes();
        nodes += e->node_count();
        chars += f.size();
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto e = parse_formula(corpus[i], false, false);
        benchmark::DoNotOptimize(e);
        // A comparison wraps the index without putting a division into the timed loop.
        if (++i == corpus.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    // Total over total, so a formula with many nodes weighs more than a short one.
    state.counters["bytes_per_node"] = static_cast<double>(bytes) / static_cast<double>(nodes);
    state.counters["nodes_per_formula"] =
        static_cast<double>(nodes) / static_cast<double>(corpus.size());
    state.counters["chars_per_formula"] =
        static_cast<double>(chars) / static_cast<double>(corpus.size());
}
BENCHMARK(BM_ParseFormula);

}  // namespace

BENCHMARK_MAIN();
