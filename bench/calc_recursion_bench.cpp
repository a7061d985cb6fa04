// bench/calc_recursion_bench.cpp — runaway LAMBDA recursion through defined
// names: how long one formula takes before its limits end it.
//
// Each case is a formula whose recursion never ends by itself: W calls itself
// from every element of a MAKEARRAY, D2 calls itself twice per application.
// The names are stored as a file reader stores them (text only, no parsed
// tree kept), so every call of a name goes through the evaluator's own
// lookup. Each iteration evaluates the formula once in a fresh context (one
// formula's whole budget). Reported: formulas per second, and the error that
// ended each (its ErrorKind code).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/pass/calc_host.h"
#include "formula/parser.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

struct Runaway {
    const char* formula;
    ErrorKind expected;
};

constexpr Runaway kCases[] = {
    {"W(2)", ErrorKind::Calc},
    {"W(3)", ErrorKind::Calc},
    {"D2(1)", ErrorKind::Num},
};

const model::Workbook& runaway_workbook() {
    static const model::Workbook wb = [] {
        model::Workbook w = model::Workbook::new_workbook();
        auto add = [&w](std::string name, std::string formula) {
            model::DefinedName n;
            n.name = std::move(name);
            n.formula = std::move(formula);
            w.names.write().push_back(std::move(n));
        };
        add("W", "LAMBDA(n,MAKEARRAY(n,n,LAMBDA(i,j,W(n))))");
        add("D2", "LAMBDA(n,D2(n)+D2(n))");
        return w;
    }();
    return wb;
}

void BM_RecursionBudget(benchmark::State& state) {
    const Runaway& c = kCases[state.range(0)];
    state.SetLabel(c.formula);
    const model::Workbook& wb = runaway_workbook();
    const calc::FormulaMap formulas;
    const auto tree = formula::parse_formula(c.formula);
    if (!tree) {
        state.SkipWithError("the formula does not parse");
        return;
    }
    std::uint64_t random_state = 1;
    for (auto _ : state) {
        calc::CalcHost host(wb, formulas, random_state, 45000.0);
        calc::EvalState ctx(host, 0, 0, 1);
        const Value result = calc::eval_value(ctx, tree->root());
        if (!result.is_error() || result.as_error() != c.expected) {
            state.SkipWithError("the formula did not end with its error");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
    state.counters["error"] = double(static_cast<int>(c.expected));
}

BENCHMARK(BM_RecursionBudget)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
