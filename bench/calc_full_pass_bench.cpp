// bench/calc_full_pass_bench.cpp — the steps of a full recalculation's pass,
// each on its own, over the two shapes of calc_recalc_bench: the chain of a
// million formulas down one column and the grid of 100,000 rows × 10
// formulas. The steps: the walk that finds every formula cell and makes the
// pass's formula map; the evaluation (on the evaluation threads first, then
// what they left on one, as a recalculation does); and the values written
// back into the stores at once. An item is one formula. BM_RecalcFullChain
// and BM_RecalcFullGrid time the whole recalculation; these tell which step
// a slowdown of it lies in. Their targets are in bench/targets.txt.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/calc_workbooks.h"
#include "calc/base/eval_thread.h"
#include "calc/pass/calc_host.h"
#include "calc/pass/parallel_eval.h"
#include "calc/pass/pass_formulas.h"
#include "calc/pass/value_writer.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

const model::Workbook& chain() {
    static const model::Workbook wb = bench::chain_workbook(1'000'000);
    return wb;
}

const model::Workbook& grid() {
    static const model::Workbook wb = bench::grid_workbook(100'000, 10);
    return wb;
}

using Shape = const model::Workbook& (*)();

// The threads a recalculation of the program evaluates and writes on.
unsigned pass_threads() {
    return calc::eval_thread_count(0);
}

// A pass over every formula of a shape, evaluated once.
struct EvaluatedPass {
    calc::FullPass all;
    std::uint64_t random = 0x123456789ABCDEF0ull;
    std::unique_ptr<calc::CalcHost> host;

    explicit EvaluatedPass(const model::Workbook& wb) : all(calc::full_pass(wb, pass_threads())) {
        host = std::make_unique<calc::CalcHost>(wb, all.formulas.map, random, system_clock());
    }
    // Evaluates every formula; false when one was left.
    bool evaluate() {
        const auto done = calc::run_on_eval_stack([&] {
            if (pass_threads() > 1) calc::evaluate_in_parallel(*host, pass_threads());
            host->evaluate_pending();
        });
        return done && host->memo.size() == all.formulas.map.size();
    }
};

void BM_FullPassWalk(benchmark::State& state, Shape shape) {
    const model::Workbook& wb = shape();
    std::size_t formulas = 0;
    for (auto _ : state) {
        calc::FullPass all = calc::full_pass(wb, pass_threads());
        formulas = all.formulas.map.size();
        benchmark::DoNotOptimize(all);
        state.PauseTiming();
        all = calc::FullPass();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * formulas));
}

void BM_FullPassEvaluate(benchmark::State& state, Shape shape) {
    const model::Workbook& wb = shape();
    EvaluatedPass pass(wb);
    for (auto _ : state) {
        state.PauseTiming();
        pass.host = std::make_unique<calc::CalcHost>(wb, pass.all.formulas.map, pass.random,
                                                     system_clock());
        state.ResumeTiming();
        if (!pass.evaluate()) state.SkipWithError("not every formula was evaluated");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * pass.all.formulas.map.size()));
}

void BM_FullPassWrite(benchmark::State& state, Shape shape) {
    const model::Workbook& wb = shape();
    EvaluatedPass pass(wb);
    if (!pass.evaluate()) state.SkipWithError("not every formula was evaluated");
    const calc::CellKeys seeds = pass.all.formulas.seeds_or(pass.all.seeds);
    for (auto _ : state) {
        // The copy shares the shape's bands, which hold no values yet: every
        // band is compared, taken for writing and written.
        model::Workbook copy = wb;
        calc::write_values_at_once(copy, seeds, pass.all.formulas.slots, pass.host->memo,
                                   pass_threads());
        state.PauseTiming();
        copy = model::Workbook();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * seeds.size()));
}

BENCHMARK_CAPTURE(BM_FullPassWalk, Chain, &chain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullPassWalk, Grid, &grid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullPassEvaluate, Chain, &chain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullPassEvaluate, Grid, &grid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullPassWrite, Chain, &chain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullPassWrite, Grid, &grid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
