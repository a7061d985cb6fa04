// bench/engine_solver_bench.cpp — the solver's costs: a whole Simplex LP
// solve through "data.solver", GRG evaluations beside unrelated formulas,
// the tableau iterations alone, branch and bound over the simplex, and the
// Answer and Limits reports.
//
// Counters: evaluations and pivots of a solve; evaluations/s; tableau
// entries/s (the iterations' budget units); nodes/s of the integer search.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/cell_ref.h"
#include "engine/command_families/solver/branch_bound.h"
#include "engine/command_families/solver/grg.h"
#include "engine/command_families/solver/simplex.h"
#include "engine/command_families/solver/solve.h"
#include "engine/command_families/solver/solver_params.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/cells/formula.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// A fixed stream of numbers in [0, 1).
struct Lcg {
    // Each builder makes its own generator from this start value, so a book or program of a given
    // size has the same numbers every time.
    std::uint64_t s = 12345;
    double next() {
        // The unsigned product wraps modulo 2^64, which is the modulus the generator works with.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The upper 53 bits fit a double exactly; scaled by 2^-53, the largest result is 1 -
        // 2^-53, so 1 itself is never returned.
        return static_cast<double>(s >> 11) * 0x1.0p-53;
    }
};

// The text has no leading "=". Only the formula is stored, with no result beside it.
void put_formula(model::Sheet& sheet, std::uint32_t r, std::uint32_t c, const std::string& text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    (void)sheet.set_cell(r, c, std::move(cell));
}

// `count` formulas =A{r}*2 over numbers on a sheet of their own, which no
// model cell reads.
void add_unrelated(model::Workbook& book, std::uint32_t count) {
    // With a count of 0 the book gets no second sheet at all, which is the baseline the larger
    // counts are compared with.
    if (count == 0) return;
    // Both book builders call this last, when they are done with the reference to their own first
    // sheet.
    model::Sheet& other = book.sheet_mut(*book.add_sheet("Other"));
    for (std::uint32_t r = 0; r < count; ++r) {
        (void)other.set_value(r, 0, Value::number(r));
        put_formula(other, r, 1, "A" + std::to_string(r + 1) + "*2");
    }
}

std::string a1(std::uint32_t r, std::uint32_t c) {
    return CellRef{r, c}.to_a1();
}

// n variables in row 1 (B1 on), objective coefficients in row 2, m rows of
// coefficients from row 3 with =SUMPRODUCT of the variables and the row in
// column A; the objective in A1. `unrelated` formulas on a second sheet.
model::Workbook linear_book(std::uint32_t n, std::uint32_t m, std::uint32_t unrelated = 0) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    Lcg rng;
    // Column A holds the totals, so the variables take the zero-based columns 1 to n: $B$1:$GS$1
    // for n = 200. The coefficient ranges below span the same columns, as SUMPRODUCT needs ranges
    // of equal size.
    const std::string vars = "$B$1:$" + column_letters(n) + "$1";
    for (std::uint32_t j = 0; j < n; ++j) {
        (void)s.set_value(0, j + 1, Value::number(0));
        (void)s.set_value(1, j + 1, Value::number(1 + rng.next()));
    }
    put_formula(s, 0, 0, "SUMPRODUCT(" + vars + "," + a1(1, 1) + ":" + a1(1, n) + ")");
    for (std::uint32_t i = 0; i < m; ++i) {
        // The coefficients lie in [0.1, 1.1). As none is zero or negative, raising any variable
        // uses up some of each row's limit.
        for (std::uint32_t j = 0; j < n; ++j)
            (void)s.set_value(2 + i, j + 1, Value::number(0.1 + rng.next()));
        put_formula(s, 2 + i, 0,
                    "SUMPRODUCT(" + vars + "," + a1(2 + i, 1) + ":" + a1(2 + i, n) + ")");
    }
    add_unrelated(book, unrelated);
    return book;
}

Json linear_params(std::uint32_t n, std::uint32_t m) {
    // One constraint string covers all the rows: for m = 1,000 it reads "A3:A1002 <= 100". The
    // ranges must match the layout linear_book writes.
    return Json{{"objective", "A1"},
                {"variables", a1(0, 1) + ":" + a1(0, n)},
                {"constraints", Json::array({"A3:A" + std::to_string(m + 2) + " <= 100"})},
                {"method", "simplex"},
                {"saveModel", false},
                {"keep", false}};
}

void BM_SolverSimplex(benchmark::State& state) {
    Engine engine;
    engine.add_document(Document(linear_book(200, 1000), "Book1", std::nullopt, false));
    const Json params = linear_params(200, 1000);
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        auto r = run_command(engine, "data.solver", params);
        // Any status but "optimal" ends the run too, as the time of a solve that stopped for
        // another reason is no measure of this one.
        if (!r || (*r)["status"] != "optimal") {
            state.SkipWithError(r ? (*r)["status"].get<std::string>().c_str()
                                  : r.error().text().c_str());
            break;
        }
        evaluations = (*r)["evaluations"].get<std::uint64_t>();
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
    // The pivots of the same program, counted on the measured tableau.
    auto model = solver_model_from_params(engine, params);
    // From here on nothing is timed. If the model or its linear form can't be had, only the pivots
    // counter is left out.
    if (!model) return;
    const SolverProblem problem = compile_solver_problem(*model);
    SolverEvaluator ev{WhatIfContext(*engine.active_document().value()),
                       std::nullopt,
                       model->variables,
                       problem.rows,
                       0,
                       model->objective,
                       0,
                       20'000};
    // One zero for each of the 200 variables, the values the sheet holds as well.
    const std::vector<double> start(200, 0.0);
    MeasuredLp lp = measure_linear_program(ev, *model, start);
    if (!lp.lp) return;
    // The pivots are worked out from the budget: the solve counts down through the pointer, and
    // what is gone from the grant is what it spent. The variable must outlive the solve.
    const std::uint64_t granted = simplex_budget(lp.lp->rows.size(), 200);
    std::uint64_t budget = granted;
    lp.lp->budget = &budget;
    solve_simplex(*lp.lp, problem.lower, problem.upper);
    // Every pivot of this program costs (rows + 1) · columns units.
    const double per_pivot = (1000.0 + 1) * (200 + 1000 + 1);
    state.counters["pivots"] = static_cast<double>(granted - budget) / per_pivot;
}
BENCHMARK(BM_SolverSimplex)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ten variables in A1:A10 and 50 smooth formulas: B1:B40 = (A{k}-k)^2-type
// terms, C1:C10 sums, D1 the objective.
model::Workbook smooth_book(std::uint32_t unrelated) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    for (std::uint32_t i = 0; i < 10; ++i) (void)s.set_value(i, 0, Value::number(0));
    for (std::uint32_t k = 0; k < 40; ++k) {
        // Each variable appears in four terms with different targets and weights. For A3 (k = 2,
        // 12, 22, 32) the targets are 3, 6, 2 and 5, divided by 1, 2, 3 and 4, so its best value
        // is the weighted mean 3.8 and the objective can't reach zero.
        const std::uint32_t v = k % 10;
        put_formula(s, k, 1,
                    "(A" + std::to_string(v + 1) + "-" + std::to_string(k % 7 + 1) + ")^2/" +
                        std::to_string(k / 10 + 1));
    }
    // Nine sums of four terms cover B1:B36, and the objective adds B37 to B40 itself, which links
    // all 40 terms to D1. With it the formulas come to 40 + 9 + 1 = 50.
    for (std::uint32_t i = 0; i < 9; ++i)
        put_formula(s, i, 2,
                    "SUM(B" + std::to_string(4 * i + 1) + ":B" + std::to_string(4 * i + 4) + ")");
    put_formula(s, 0, 3, "SUM(C1:C9)+B37+B38+B39+B40");
    add_unrelated(book, unrelated);
    return book;
}

void BM_SolverEvaluations(benchmark::State& state) {
    Engine engine;
    engine.add_document(Document(smooth_book(static_cast<std::uint32_t>(state.range(0))), "Book1",
                                 std::nullopt, false));
    const Json params = {{"objective", "D1"}, {"goal", "min"}, {"variables", "A1:A10"}};
    // The model is built once and only read in the loop; each pass copies the variables and cells
    // it needs into its evaluator.
    auto model = solver_model_from_params(engine, params);
    if (!model) {
        state.SkipWithError(model.error().text().c_str());
        return;
    }
    const SolverProblem problem = compile_solver_problem(*model);
    const std::vector<double> start(10, 0.0);
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        // The private copy is made once per command; the search is the cost.
        state.PauseTiming();
        // A new evaluator for each pass starts its evaluation count at zero and carries nothing
        // over from the last search, so each pass does the same work.
        SolverEvaluator ev{WhatIfContext(*engine.active_document().value()),
                           std::nullopt,
                           model->variables,
                           problem.rows,
                           0,
                           model->objective,
                           0,
                           20'000};
        state.ResumeTiming();
        benchmark::DoNotOptimize(solve_grg(ev, start, problem.lower, problem.upper, model->goal));
        evaluations += ev.evaluations;
    }
    // The sum over the passes is divided to give evaluations per search, while the rate below uses
    // the whole sum.
    state.counters["evaluations"] = static_cast<double>(evaluations) / state.iterations();
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverEvaluations)
    ->Arg(0)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

LinearProgram dense_program(std::size_t n, std::size_t m) {
    Lcg rng;
    LinearProgram lp;
    // The costs are negative, so a minimising simplex gains by raising variables from zero; with
    // positive costs the starting point would already be the best.
    for (std::size_t j = 0; j < n; ++j) lp.objective.push_back(-(1 + rng.next()));
    for (std::size_t i = 0; i < m; ++i) {
        LpRow row;
        for (std::size_t j = 0; j < n; ++j) row.coefficients.push_back(0.1 + rng.next());
        row.rhs = 100;
        lp.rows.push_back(std::move(row));
    }
    return lp;
}

void BM_SimplexTableau(benchmark::State& state) {
    const std::size_t n = 200, m = 200;
    const LinearProgram lp = dense_program(n, m);
    // The tableau of the program with slacks, as solve_simplex builds it.
    TableauRows rows(m, std::vector<double>(n + m + 1, 0.0));
    std::vector<std::size_t> basis(m);
    // Column n + i is the slack of row i and the last column the right-hand side, so a row has 200
    // + 200 + 1 = 401 entries. The slacks form the first basis, which is feasible because the
    // right-hand sides are 100.
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < n; ++j) rows[i][j] = lp.rows[i].coefficients[j];
        rows[i][n + i] = 1;
        rows[i][n + m] = lp.rows[i].rhs;
        basis[i] = n + i;
    }
    // Slacks cost nothing, so only the first n entries are filled; the last entry belongs to the
    // right-hand side column and starts at 0.
    std::vector<double> cost(n + m + 1, 0.0);
    for (std::size_t j = 0; j < n; ++j) cost[j] = lp.objective[j];
    const std::vector<std::uint8_t> eligible(n + m + 1, 1);
    std::uint64_t units = 0;
    for (auto _ : state) {
        // The iterations change the rows, basis and costs in place, so each pass works on copies.
        // The copying is inside the timing.
        TableauRows t = rows;
        std::vector<std::size_t> b = basis;
        std::vector<double> c = cost;
        std::uint64_t budget = 2'000'000'000;
        simplex_iterate(t, b, c, eligible, budget);
        // What is missing from the budget is the work done, here in tableau entries.
        units += 2'000'000'000 - budget;
    }
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(units), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimplexTableau)->Unit(benchmark::kMillisecond);

void BM_BranchAndBound(benchmark::State& state) {
    const std::size_t n = 30, m = 20;
    LinearProgram lp = dense_program(n, m);
    // The limit of 37.5 with coefficients of at least 0.1 keeps each variable at 375 or below, so
    // the upper bound of 1e9 never decides anything.
    for (LpRow& r : lp.rows) r.rhs = 37.5;
    const std::vector<double> lower(n, 0.0);
    const std::vector<double> upper(n, 1e9);
    const std::vector<std::uint8_t> integer(n, 1);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        std::uint64_t budget = 2'000'000'000;
        // The nodes of one search draw on one budget. The variable lives for a single pass, so the
        // pointer has to be set again in each.
        lp.budget = &budget;
        // The program is shared by reference, and a node changes only the bounds it is solved
        // with.
        const auto relax = [&](const std::vector<double>& lo, const std::vector<double>& hi) {
            return solve_simplex(lp, lo, hi);
        };
        BranchStats stats;
        benchmark::DoNotOptimize(
            branch_and_bound(lower, upper, integer, 10'000, 0.0, relax, &stats));
        // The statistics start afresh in each pass, so the nodes are added up here for the rate.
        nodes += stats.nodes;
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BranchAndBound)->Unit(benchmark::kMillisecond);

void BM_SolverReports(benchmark::State& state) {
    Engine engine;
    engine.add_document(Document(linear_book(20, 20, 100'000), "Book1", std::nullopt, false));
    Json params = linear_params(20, 20);
    // The report command below is given only the names of the reports, so the solve before it has
    // to leave the model behind; the two switches that linear_params turns off are therefore
    // dropped.
    params.erase("saveModel");
    params.erase("keep");
    // One solve serves the whole run, before the timing begins; without an optimal result there is
    // nothing to report on.
    if (auto r = run_command(engine, "data.solver", params); !r || (*r)["status"] != "optimal") {
        state.SkipWithError("the model does not solve");
        return;
    }
    const Json report = {{"reports", Json::array({"answer", "limits"})}};
    for (auto _ : state) {
        auto r = run_command(engine, "data.solverReport", report);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        // Undo takes the reports back out untimed, so that they don't pile up in the workbook from
        // pass to pass.
        state.PauseTiming();
        (void)run_command(engine, "edit.undo", Json::object());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SolverReports)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
