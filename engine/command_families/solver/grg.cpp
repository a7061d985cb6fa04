// engine/command_families/solver/grg.cpp — the GRG Nonlinear method.
#include "engine/command_families/solver/grg.h"

#include <cmath>
#include <limits>

namespace calvix::engine {

namespace {

// Residuals r_j: AtLeast rows turned so that every inequality asks r <= 0.
std::vector<double> residuals(const SolverEvaluator& ev, const std::vector<double>& c) {
    // A row with no measured value keeps residual 0 and so reads as satisfied. An AtLeast row
    // measured at -3 gives r = 3, a breach of 3.
    std::vector<double> r(ev.rows.size(), 0.0);
    for (std::size_t j = 0; j < ev.rows.size() && j < c.size(); ++j)
        r[j] = ev.rows[j].kind == RowKind::AtLeast ? -c[j] : c[j];
    return r;
}

// The largest single breach, not a sum. An inequality at r = -2 adds nothing, while an equality at
// -2 counts as 2.
double violation(const SolverEvaluator& ev, const std::vector<double>& r) {
    double v = 0.0;
    for (std::size_t j = 0; j < r.size(); ++j) {
        if (std::isnan(r[j])) continue;
        v = std::max(v, ev.rows[j].kind == RowKind::Equal ? std::abs(r[j]) : std::max(r[j], 0.0));
    }
    return v;
}

// The function each pass minimises: f plus one penalty term per row, built from that row's
// multiplier and the shared rho. Values are comparable only under the same lambda and rho.
double augmented(const SolverEvaluator& ev, double f, const std::vector<double>& r,
                 const std::vector<double>& lambda, double rho) {
    double l = f;
    for (std::size_t j = 0; j < r.size() && j < lambda.size(); ++j) {
        if (ev.rows[j].kind == RowKind::Equal) {
            l += rho / 2 * r[j] * r[j] + lambda[j] * r[j];
        } else {
            // With rho 10 and lambda 0, r = 0.5 gives s = 5 and adds 25 / 20 = 1.25, while r =
            // -0.5 gives s = 0 and adds nothing. Once a row is slack enough the term is constant,
            // so it stops pulling on the gradient.
            const double s = std::max(0.0, rho * r[j] + lambda[j]);
            l += (s * s - lambda[j] * lambda[j]) / (2 * rho);
        }
    }
    return l;
}

// Clamps in place. Variables beyond the shorter bound list are left free.
void project(std::vector<double>& x, const std::vector<double>& lo, const std::vector<double>& hi) {
    const std::size_t n = std::min({x.size(), lo.size(), hi.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (x[i] < lo[i]) x[i] = lo[i];
        if (x[i] > hi[i]) x[i] = hi[i];
    }
}

struct GrgPoint {
    std::vector<double> x;
    double f = 0.0;
    std::vector<double> r;
};

// f and the residuals at x, or none when the budget is spent.
std::optional<GrgPoint> measure(SolverEvaluator& ev, const SolverGoal& goal,
                                std::vector<double> x) {
    // The objective is stored in minimisation form, so the code below only ever has to descend,
    // whatever the goal.
    const auto e = evaluate_objective(ev, x);
    if (!e) return std::nullopt;
    return GrgPoint{std::move(x), minimisation_form(goal, e->objective),
                    residuals(ev, e->constraints)};
}

}  // namespace

// Costs up to two evaluations per variable. Multipliers and penalty must be those of the current
// pass, or the slope belongs to a different function from the one the line search tests.
std::optional<std::vector<double>> lagrangian_gradient(SolverEvaluator& ev,
                                                       const std::vector<double>& x,
                                                       const std::vector<double>& multipliers,
                                                       double penalty, const SolverGoal& goal,
                                                       const std::vector<double>& lower,
                                                       const std::vector<double>& upper) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<double> g(x.size(), 0.0);
    std::vector<double> probe = x;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double h = x[i];
        // The probe distance grows with the value: 0.002 at x = 2000, but never under 1e-6 near
        // zero.
        const double delta = std::max(std::abs(h), 1.0) * 1e-6;
        const double lo = i < lower.size() ? lower[i] : -kInf;
        const double hi = i < upper.size() ? upper[i] : kInf;
        // A probe that would leave the box stays at x itself, so the difference turns one-sided at
        // a bound. The division by b - a uses the span really covered.
        const double a = lo <= h - delta ? h - delta : h;
        const double b = hi >= h + delta ? h + delta : h;
        // Neither side has room, as when lower equals upper: the slope stays 0 and the variable
        // does not move.
        if (a >= b) continue;
        probe[i] = a;
        const auto pa = measure(ev, goal, probe);
        if (!pa) return std::nullopt;
        probe[i] = b;
        const auto pb = measure(ev, goal, probe);
        if (!pb) return std::nullopt;
        // Put back before the next variable, so that each difference varies one coordinate only.
        probe[i] = h;
        const double q = (augmented(ev, pb->f, pb->r, multipliers, penalty) -
                          augmented(ev, pa->f, pa->r, multipliers, penalty)) /
                         (b - a);
        g[i] = std::isfinite(q) ? q : 0.0;
    }
    return g;
}

// Outer passes fix lambda and rho and run up to 500 descent steps; between passes the remaining
// breach updates both. The step length alpha carries over from one pass to the next.
MethodOutcome solve_grg(SolverEvaluator& ev, const std::vector<double>& start,
                        const std::vector<double>& lower, const std::vector<double>& upper,
                        const SolverGoal& goal) {
    using Kind = MethodOutcome::Kind;
    std::vector<double> x0 = start;
    project(x0, lower, upper);
    const std::size_t m = ev.rows.size();
    std::vector<double> lambda(m, 0.0);
    double rho = 10.0;
    auto first = measure(ev, goal, x0);
    if (!first) return MethodOutcome::of(Kind::EvaluationLimit);
    if (!std::isfinite(first->f)) return MethodOutcome::of(Kind::Infeasible);
    GrgPoint cur = std::move(*first);
    double v_prev = violation(ev, cur.r);
    // Measured from the starting objective: a start at f = 99 sets the limit at 1e17.
    const double runaway = (std::abs(cur.f) + 1) * 1e15;
    // Feasibility tolerances grow with the largest right side. A right side of 5000 turns the 1e-8
    // exit test into 5e-5.
    double scale = 1.0;
    for (const ConstraintRow& row : ev.rows) scale = std::max(scale, std::abs(row.rhs_value));

    bool limit_stop = false;
    bool converged_exit = false;
    double alpha = 1.0;
    for (int pass = 0; pass < 40 && !limit_stop && !converged_exit; ++pass) {
        // Both the value and the gradient are taken afresh, since the last pass changed lambda and
        // perhaps rho.
        double l = augmented(ev, cur.f, cur.r, lambda, rho);
        auto grad = lagrangian_gradient(ev, cur.x, lambda, rho, goal, lower, upper);
        if (!grad) {
            limit_stop = true;
            break;
        }
        std::vector<double> g = std::move(*grad);
        if (pass == 0) {
            double big = 0.0;
            for (const double gi : g) big = std::max(big, std::abs(gi));
            // The first trial moves the steepest variable by 1: slopes 4 and -20 give alpha 0.05
            // and moves of 0.2 and 1, before clamping.
            alpha = big > 0 ? 1.0 / big : 1.0;
        }
        bool inner_converged = false;
        int stall = 0;
        for (int it = 0; it < 500; ++it) {
            std::optional<GrgPoint> next;
            double l_next = 0.0;
            int rejected = 0;
            while (true) {
                std::vector<double> trial(cur.x.size());
                for (std::size_t i = 0; i < trial.size(); ++i)
                    trial[i] = cur.x[i] - alpha * (i < g.size() ? g[i] : 0.0);
                project(trial, lower, upper);
                auto p = measure(ev, goal, std::move(trial));
                if (!p) {
                    limit_stop = true;
                    break;
                }
                l_next = augmented(ev, p->f, p->r, lambda, rho);
                // Uses the move left after projection, so a coordinate stopped at its bound
                // promises only the decrease it can deliver.
                double decrease = 0.0;
                for (std::size_t i = 0; i < cur.x.size() && i < g.size(); ++i)
                    decrease += (cur.x[i] - p->x[i]) * g[i];
                // Sufficient decrease: from l = 10 with a predicted decrease of 2, the trial must
                // reach 9.9998 or less. A NaN or infinite value is rejected and the step
                // shortened.
                if (std::isfinite(l_next) && l_next <= l - 1e-4 * decrease) {
                    next = std::move(p);
                    break;
                }
                alpha /= 4;
                // Forty quarterings shrink the step by about 1e24. If budget remains, the missing
                // step is then read as convergence of this subproblem.
                if (++rejected >= 40) {
                    if (ev.evaluations >= ev.max_evaluations) limit_stop = true;
                    break;
                }
            }
            if (limit_stop) break;
            if (!next) {
                inner_converged = true;
                break;
            }
            if (std::abs(next->f) > runaway) return MethodOutcome::of(Kind::Unbounded);
            // The same runaway test for each variable, relative to its value in start.
            for (std::size_t i = 0; i < next->x.size(); ++i) {
                const double x0i = i < start.size() ? start[i] : 0.0;
                if (std::abs(next->x[i]) > (std::abs(x0i) + 1) * 1e15)
                    return MethodOutcome::of(Kind::Unbounded);
            }
            double step = 0.0, size = 1.0;
            for (std::size_t i = 0; i < next->x.size(); ++i) {
                step = std::max(step, std::abs(next->x[i] - cur.x[i]));
                size = std::max(size, std::abs(next->x[i]));
            }
            // Three tiny steps in a row end the pass; one larger step resets the count.
            if (step <= 1e-10 * size || std::abs(l - l_next) <= 1e-13 * (std::abs(l) + 1))
                ++stall;
            else
                stall = 0;
            // Taken before cur is overwritten, because the step length below needs the move that
            // matches the change from g to g2.
            std::vector<double> d(cur.x.size());
            for (std::size_t i = 0; i < d.size(); ++i) d[i] = next->x[i] - cur.x[i];
            cur = std::move(*next);
            if (stall >= 3) {
                inner_converged = true;
                break;
            }
            auto g2 = lagrangian_gradient(ev, cur.x, lambda, rho, goal, lower, upper);
            if (!g2) {
                limit_stop = true;
                break;
            }
            double dy = 0.0, dd = 0.0;
            bool all_zero = true;
            for (std::size_t i = 0; i < d.size(); ++i) {
                const double yi = (*g2)[i] - g[i];
                dy += d[i] * yi;
                dd += d[i] * d[i];
                if ((*g2)[i] != 0.0) all_zero = false;
            }
            // Barzilai-Borwein length: a move of 1 that changes the slope by 4 gives 1 / 4, the
            // exact step for that curvature. Without positive curvature the step grows fourfold
            // instead.
            alpha = dy > 0 ? std::clamp(dd / dy, 1e-12, 1e12) : std::min(4 * alpha, 1e12);
            if (all_zero) {
                inner_converged = true;
                break;
            }
            g = std::move(*g2);
            l = l_next;
        }
        if (limit_stop) break;
        const double w = violation(ev, cur.r);
        for (std::size_t j = 0; j < m; ++j) {
            const double r = j < cur.r.size() ? cur.r[j] : 0.0;
            // Must run before rho is raised, as the pass was minimised under the old rho. An
            // equality multiplier may take either sign; an inequality's stops at 0. With rho 10, r
            // = 0.2 lifts 0 to 2, and a later r = -0.5 brings it back to 0.
            if (ev.rows[j].kind == RowKind::Equal)
                lambda[j] += rho * r;
            else
                lambda[j] = std::max(0.0, lambda[j] + rho * r);
        }
        // Without rows there is nothing to enforce, so the first converged pass is final.
        if (inner_converged && (m == 0 || w <= 1e-8 * scale)) {
            converged_exit = true;
            break;
        }
        // The penalty rises tenfold unless the breach fell to a quarter: from 0.8 to 0.3 raises
        // it, to 0.2 does not.
        if (w > 0.25 * v_prev) rho = std::min(10 * rho, 1e10);
        v_prev = w;
    }
    const double tol = 1e-6 * scale;
    const double v = violation(ev, cur.r);
    // A nearly feasible point is returned even when the budget ran out, but then with false as the
    // last argument. The objective handed back is still in minimisation form.
    if (v <= 10 * tol)
        return MethodOutcome::found(cur.x, cur.f, !limit_stop && (converged_exit || v <= tol));
    return MethodOutcome::of(limit_stop ? Kind::EvaluationLimit : Kind::Infeasible);
}

MethodOutcome grg_relaxation(SolverEvaluator& ev, const std::vector<double>& start,
                             const SolverGoal& goal, const std::vector<double>& lower,
                             const std::vector<double>& upper) {
    // Clamped here as well because solve_grg measures its runaway limits from the start it is
    // given.
    std::vector<double> x = start;
    project(x, lower, upper);
    return solve_grg(ev, x, lower, upper, goal);
}

}  // namespace calvix::engine
