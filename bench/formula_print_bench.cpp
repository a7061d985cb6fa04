// bench/formula_print_bench.cpp — printing speed of the formula printer over
// the corpus of 1,000 realistic formulas that the parse benchmark reads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench/formula_corpus.h"
#include "formula/parser.h"
#include "formula/printer.h"

namespace {

using calvix::formula::Expr;

// Parses the corpus into trees before timing starts, then prints one tree per iteration into a
// single reused string. Parsing therefore costs nothing in the measured time.
void BM_PrintFormula(benchmark::State& state) {
    std::vector<Expr> trees;
    std::size_t chars = 0;
    for (const std::string& f : calvix::bench::formula_corpus()) {
        auto e = calvix::formula::parse_formula(f, false, false);
        if (!e) {
            std::cerr << "corpus formula does not parse: " << f << ": " << e.error().message
                      << "\n";
            std::abort();
        }
        // Counts the printed text, which need not be as long as the corpus text it was parsed
        // from.
        chars += calvix::formula::formula_text(*e).size();
        trees.push_back(std::move(*e));
    }
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        // Clearing keeps the capacity, so once the longest formula has been printed the loop
        // measures writing rather than allocation.
        out.clear();
        calvix::formula::write_formula(out, trees[i]);
        benchmark::DoNotOptimize(out.data());
        if (++i == trees.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["chars_per_formula"] =
        static_cast<double>(chars) / static_cast<double>(trees.size());
}
BENCHMARK(BM_PrintFormula);

}  // namespace

BENCHMARK_MAIN();
