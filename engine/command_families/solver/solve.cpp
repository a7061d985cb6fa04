// engine/command_families/solver/solve.cpp — the solver's dispatch, and the measuring of
// a linear model for Simplex LP.
#include "engine/command_families/solver/solve.h"

#include <cmath>

#include "engine/command_families/solver/branch_bound.h"
#include "engine/command_families/solver/evolutionary.h"
#include "engine/command_families/solver/grg.h"

namespace calvix::engine {

namespace {

// Picks the search method for a solver model and prepares what it needs. solve rejects crossed
// bounds first, then hands GRG and Simplex models with integer flags to branch_and_bound through a
// relaxation lambda, while the evolutionary method takes the flags itself. For Simplex,
// measure_linear_program first rebuilds coefficients from trial evaluations and uses close_to_line
// to test the result at one more point. All of these draw on the same SolverEvaluator, so
// measuring uses up the same evaluation budget as any other trial.
bool any_integer(const std::vector<std::uint8_t>& flags) {
    for (const std::uint8_t f : flags)
        if (f == 1) return true;
    return false;
}

// The tolerance grows with the size of the terms, so cancellation between large terms isn't taken
// for a curve. With constant 5, a = {2, -3} and t = {10, 4}, the prediction is 13, the spread 32,
// and for an actual of 13 the allowed gap is 1e-6 * 46.
bool close_to_line(double actual, double constant, const std::vector<double>& a,
                   const std::vector<double>& t) {
    // An infinite actual would make both sides of the last comparison infinite and so pass it.
    if (!std::isfinite(actual)) return false;
    double predicted = constant, spread = 0.0;
    for (std::size_t j = 0; j < a.size() && j < t.size(); ++j) {
        predicted += a[j] * t[j];
        spread += std::abs(a[j] * t[j]);
    }
    return std::abs(actual - predicted) <= 1e-6 * (std::abs(actual) + 1 + spread);
}

}  // namespace

// The product matters only for large programs: 10 rows and 5 variables give 21 * 41 = 861, so the
// floor applies, while 20,000 rows and 10,000 variables give about 3.2 billion.
std::uint64_t simplex_budget(std::size_t rows, std::size_t n) {
    const std::uint64_t a = rows + 2 * n + 1;
    const std::uint64_t b = 2 * rows + 4 * n + 1;
    return std::max<std::uint64_t>(2'000'000'000ull, a * b);
}

MeasuredLp measure_linear_program(SolverEvaluator& ev, const SolverModel& model,
                                  const std::vector<double>& start) {
    const std::size_t n = start.size();
    const std::size_t m = ev.rows.size();
    MeasuredLp out;
    const auto e0 = evaluate_objective(ev, start);
    if (!e0) return out;
    bool finite = std::isfinite(e0->objective);
    for (const double g : e0->constraints) finite = finite && std::isfinite(g);
    // Slopes are differences from this base point, so an error or text in the objective or a
    // constraint here leaves nothing to measure from.
    if (!finite) {
        out.not_linear = true;
        return out;
    }
    std::vector<double> c(n, 0.0);
    std::vector<std::vector<double>> a(m, std::vector<double>(n, 0.0));
    std::vector<double> x = start;
    for (std::size_t j = 0; j < n; ++j) {
        // One variable moves by 1 and is put back before the next, so each difference is that
        // variable's slope alone. For 3x + 4 at start 2 the values are 10 and 13, so the slope is
        // 3.
        x[j] = start[j] + 1;
        const auto e = evaluate_objective(ev, x);
        x[j] = start[j];
        if (!e) return out;
        c[j] = e->objective - e0->objective;
        for (std::size_t i = 0; i < m && i < e->constraints.size() && i < e0->constraints.size();
             ++i)
            a[i][j] = e->constraints[i] - e0->constraints[i];
    }
    // Carries the line back from the start point to zero: 10 - 3 * 2 = 4 in the example above.
    double k0 = e0->objective;
    for (std::size_t j = 0; j < n; ++j) k0 -= c[j] * start[j];
    std::vector<double> k(m, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
        k[i] = e0->constraints[i];
        for (std::size_t j = 0; j < n; ++j) k[i] -= a[i][j] * start[j];
    }
    std::vector<double> t(n);
    // Moves all variables at once by uneven steps (+1.7, -0.8, +2.3, -0.6, ...), which exposes
    // products that single steps miss. For x * y at start (0, 0) both slopes are 0, but the test
    // point gives -1.36 where the line predicts 0.
    for (std::size_t j = 0; j < n; ++j)
        t[j] = j % 2 == 0 ? start[j] + 1.7 + 0.3 * static_cast<double>(j % 5)
                          : start[j] - 0.6 - 0.2 * static_cast<double>(j % 3);
    const auto et = evaluate_objective(ev, t);
    if (!et) return out;
    bool linear = close_to_line(et->objective, k0, c, t);
    for (std::size_t i = 0; linear && i < m && i < et->constraints.size(); ++i)
        linear = close_to_line(et->constraints[i], k[i], a[i], t);
    if (!linear) {
        out.not_linear = true;
        return out;
    }
    LinearProgram lp;
    // A measured row reads a·x + k against 0, so the constant changes sides. A1 + 2*B1 <= 8
    // measures k = -8 and becomes a right side of 8. The cast relies on both row kind enums
    // sharing their numbering.
    for (std::size_t i = 0; i < m; ++i)
        lp.rows.push_back({a[i], static_cast<LpRowKind>(ev.rows[i].kind), -k[i]});
    // The constant k0 is dropped for Min and Max because it doesn't move the optimum. A target
    // becomes an equality row under a zero objective: 3x + 4 with target 19 adds 3x = 15.
    switch (model.goal.kind) {
        case SolverGoalKind::Min:
            lp.objective = c;
            break;
        case SolverGoalKind::Max:
            lp.objective = c;
            for (double& v : lp.objective) v = -v;
            break;
        case SolverGoalKind::Target:
            lp.objective.assign(n, 0.0);
            lp.rows.push_back({c, LpRowKind::Eq, model.goal.target - k0});
            break;
    }
    out.lp = std::move(lp);
    return out;
}

SolveResult solve(SolverEvaluator& ev, const SolverModel& model, const std::vector<double>& start,
                  const SolverProblem& problem, double integer_optimality) {
    using Kind = MethodOutcome::Kind;
    SolveResult result;
    // Equal bounds are allowed and fix the variable; crossed ones end the run before any
    // evaluation is spent.
    for (std::size_t i = 0; i < std::min(problem.lower.size(), problem.upper.size()); ++i)
        if (problem.lower[i] > problem.upper[i]) {
            result.outcome = MethodOutcome::of(Kind::Infeasible);
            return result;
        }
    switch (model.method) {
        case SolverMethod::Grg: {
            if (!any_integer(problem.integer)) {
                result.outcome = solve_grg(ev, start, problem.lower, problem.upper, model.goal);
                break;
            }
            // Every relaxation starts from the same start values; only the bounds differ between
            // calls.
            const auto relax = [&](const std::vector<double>& lo, const std::vector<double>& hi) {
                return grg_relaxation(ev, start, model.goal, lo, hi);
            };
            result.outcome = branch_and_bound(problem.lower, problem.upper, problem.integer, 200,
                                              integer_optimality, relax);
            break;
        }
        case SolverMethod::Simplex: {
            MeasuredLp measured = measure_linear_program(ev, model, start);
            // No program without the not_linear mark means the evaluations ran out while
            // measuring, which must not be reported as infeasible.
            if (!measured.lp) {
                result.not_linear = measured.not_linear;
                result.outcome = MethodOutcome::of(measured.not_linear ? Kind::Infeasible
                                                                       : Kind::EvaluationLimit);
                break;
            }
            // The row count includes the extra row of a target goal. The program holds a pointer
            // to this local, so all relaxations share one budget, and the program must not be used
            // beyond this block.
            std::uint64_t budget = simplex_budget(measured.lp->rows.size(), start.size());
            measured.lp->budget = &budget;
            const LinearProgram& lp = *measured.lp;
            if (!any_integer(problem.integer)) {
                result.outcome = solve_simplex(lp, problem.lower, problem.upper);
                break;
            }
            const auto relax = [&](const std::vector<double>& lo, const std::vector<double>& hi) {
                return solve_simplex(lp, lo, hi);
            };
            result.outcome = branch_and_bound(problem.lower, problem.upper, problem.integer, 10'000,
                                              integer_optimality, relax);
            break;
        }
        case SolverMethod::Evolutionary: {
            EvolutionaryOutcome evo =
                solve_evolutionary(ev, model, start, problem.lower, problem.upper, problem.integer);
            result.outcome = std::move(evo.outcome);
            result.stalled = evo.stalled;
            break;
        }
    }
    return result;
}

}  // namespace calvix::engine
