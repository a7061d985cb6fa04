// engine/command_families/solver/evolutionary.cpp — the Evolutionary method.
#include "engine/command_families/solver/evolutionary.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace calvix::engine {

namespace {

// Searches for a minimum with a seeded genetic algorithm, then refines the best point by
// coordinate steps. Candidates are clamped into finite bounds and then scored by Search::evaluate,
// whose empty result means the evaluation budget is spent. Search::better ranks them in both
// phases, putting feasibility before objective. The reason the genetic phase stopped decides how
// the final outcome is labelled.
constexpr double kInf = std::numeric_limits<double>::infinity();

// `objective` is in minimisation form; `violation` is the worst single row's excess, with 0
// meaning that all rows hold.
struct Candidate {
    std::vector<double> x;
    double objective = 0.0;
    double violation = 0.0;
};

enum class StopReason : std::uint8_t { Converged = 0, Stalled = 1, Budget = 2 };

struct Search {
    SolverEvaluator& ev;
    const SolverModel& model;
    std::vector<double> lo, hi, range;
    std::vector<std::uint8_t> integer;
    double tau = 1e-6;

    bool feasible(const Candidate& c) const { return c.violation <= tau; }
    // A feasible point beats an infeasible one whatever their objectives. Two feasible points
    // compare by objective, two infeasible ones by violation, and a tie is not better.
    bool better(const Candidate& a, const Candidate& b) const {
        if (feasible(a)) return !feasible(b) || a.objective < b.objective;
        return !feasible(b) && a.violation < b.violation;
    }

    void clamp(std::vector<double>& x) const {
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double l = i < lo.size() ? lo[i] : 0.0;
            const double h = i < hi.size() ? hi[i] : 0.0;
            if (!std::isfinite(x[i])) {
                x[i] = l;
            } else {
                x[i] = std::max(x[i], l);
                x[i] = std::min(x[i], h);
            }
            // Rounding can step over a fractional bound, so the result is held to the integers
            // inside: with an upper bound of 3.7, 3.6 rounds to 4 and comes back to 3.
            if (i < integer.size() && integer[i] == 1)
                x[i] = std::min(std::max(std::round(x[i]), std::ceil(l)), std::floor(h));
        }
    }

    std::optional<Candidate> evaluate(std::vector<double> x) {
        const auto e = evaluate_objective(ev, x);
        if (!e) return std::nullopt;
        Candidate c{std::move(x), minimisation_form(model.goal, e->objective), 0.0};
        // An unusable objective becomes the worst possible one, which keeps NaN out of the
        // comparisons.
        if (!std::isfinite(c.objective)) c.objective = kInf;
        for (std::size_t j = 0; j < ev.rows.size() && j < e->constraints.size(); ++j) {
            const double g = e->constraints[j];
            // Signs are turned so that positive means violated: -2 on an AtLeast row is a
            // violation of 2. Equal rows count a deviation either way.
            const double s = ev.rows[j].kind == RowKind::AtLeast ? -g : g;
            if (!std::isfinite(s)) {
                c.violation = kInf;
                break;
            }
            c.violation = std::max(
                c.violation, ev.rows[j].kind == RowKind::Equal ? std::abs(s) : std::max(s, 0.0));
        }
        return c;
    }
};

}  // namespace

EvolutionaryOutcome solve_evolutionary(SolverEvaluator& ev, const SolverModel& model,
                                       const std::vector<double>& start,
                                       const std::vector<double>& lower,
                                       const std::vector<double>& upper,
                                       const std::vector<std::uint8_t>& integer) {
    using Kind = MethodOutcome::Kind;
    const EvolutionaryOptions& opt = model.evolutionary;
    const std::size_t pop = std::clamp<std::uint64_t>(opt.population_size, 10, 1000);
    Search s{ev, model, {}, {}, {}, integer, 1e-6};
    double biggest = 1.0;
    for (const ConstraintRow& r : ev.rows)
        if (!std::isnan(r.rhs_value)) biggest = std::max(biggest, std::abs(r.rhs_value));
    // The tolerance grows with the largest right-hand side, so a limit of 5000 allows 0.005; it
    // never falls below 1e-6.
    s.tau = 1e-6 * biggest;

    const std::size_t n = std::min({lower.size(), upper.size(), model.variables.size()});
    std::vector<double> x0(start.begin(), start.begin() + std::min(start.size(), n));
    x0.resize(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        if (x0[i] < lower[i]) x0[i] = lower[i];
        if (x0[i] > upper[i]) x0[i] = upper[i];
    }
    s.lo.resize(n);
    s.hi.resize(n);
    s.range.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Sampling needs a finite box, so an open side ends 100 away from the start value: a start
        // of 30 with no upper bound gets 130.
        s.lo[i] = std::isfinite(lower[i]) ? lower[i] : x0[i] - 100;
        s.hi[i] = std::isfinite(upper[i]) ? upper[i] : x0[i] + 100;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (s.lo[i] > s.hi[i]) return {MethodOutcome::of(Kind::Infeasible), false};
        // Checked before any clamping, which relies on an integer lying within the bounds: 2.2 to
        // 2.8 has none, as 3 > 2.
        if (i < integer.size() && integer[i] == 1 && std::ceil(s.lo[i]) > std::floor(s.hi[i]))
            return {MethodOutcome::of(Kind::Infeasible), false};
    }
    // The floor keeps the width positive for a variable whose bounds coincide.
    for (std::size_t i = 0; i < n; ++i) s.range[i] = std::max(s.hi[i] - s.lo[i], 1e-9);
    s.clamp(x0);

    SplitMix64 rng(opt.random_seed);
    std::vector<Candidate> population;
    population.reserve(pop);
    StopReason reason = StopReason::Budget;
    bool budget_out = false;
    // The start point joins the population first, so the search cannot end with anything worse
    // than it.
    if (auto c = s.evaluate(x0))
        population.push_back(std::move(*c));
    else
        budget_out = true;
    for (std::size_t k = 1; k < pop && !budget_out; ++k) {
        std::vector<double> x(n);
        for (std::size_t i = 0; i < n; ++i) x[i] = s.lo[i] + rng.uniform() * (s.hi[i] - s.lo[i]);
        s.clamp(x);
        auto c = s.evaluate(std::move(x));
        if (!c) {
            budget_out = true;
            break;
        }
        population.push_back(std::move(*c));
    }
    std::optional<Candidate> best;
    for (const Candidate& c : population)
        if (!best || s.better(c, *best)) best = c;
    std::uint64_t g = 0, last = 0;
    while (true) {
        // Also protects the uses of `best` below: if even the start could not be scored, `best` is
        // empty and the loop ends here.
        if (population.size() < pop) {
            reason = StopReason::Budget;
            break;
        }
        if (s.feasible(*best) && g >= 5) {
            std::size_t close = 0;
            const double band = std::max(std::abs(best->objective), 1.0) * opt.convergence;
            for (const Candidate& c : population)
                if (s.feasible(c) && std::abs(c.objective - best->objective) <= band) ++close;
            // At least 99% of the population must lie within the band around the best: 99 of 100,
            // but all 10 of 10.
            if (close * 100 >= pop * 99) {
                reason = StopReason::Converged;
                break;
            }
        }
        if ((last > g ? 0 : g - last) >= opt.generations_without_improvement) {
            reason = StopReason::Stalled;
            break;
        }
        std::vector<Candidate> next;
        next.reserve(pop);
        // The best candidate is carried over unchanged, so a generation cannot lose it.
        next.push_back(*best);
        bool spent = false;
        while (next.size() < pop) {
            const auto tournament = [&]() -> const Candidate& {
                const std::size_t i = rng.next() % pop;
                const std::size_t j = rng.next() % pop;
                // Of two random picks the better becomes a parent. The reference stays valid
                // because children go into `next`, not `population`.
                return s.better(population[j], population[i]) ? population[j] : population[i];
            };
            const Candidate& p1 = tournament();
            const Candidate& p2 = tournament();
            const std::size_t genes = std::min({p1.x.size(), p2.x.size(), s.range.size()});
            std::vector<double> child(genes);
            for (std::size_t i = 0; i < genes; ++i) {
                const double u1 = rng.uniform();
                const double u2 = rng.uniform();
                // The factor runs from -0.25 to 1.25, so children can land a little outside their
                // parents: 10 and 20 give values between 7.5 and 22.5.
                child[i] = p1.x[i] + (p2.x[i] - p1.x[i]) * (1.5 * u1 - 0.25);
                if (opt.mutation_rate > u2) {
                    const double u3 = rng.uniform();
                    const double u4 = rng.uniform();
                    // A normally distributed step (Box-Muller) with a deviation of a tenth of the
                    // variable's range; the tiny floor keeps the logarithm away from zero.
                    child[i] += std::cos(2 * std::numbers::pi * u4) *
                                std::sqrt(-2 * std::log(std::max(u3, 0x1.0p-1022))) * 0.1 *
                                s.range[i];
                }
            }
            s.clamp(child);
            auto c = s.evaluate(std::move(child));
            if (!c) {
                spent = true;
                break;
            }
            next.push_back(std::move(*c));
        }
        if (spent) {
            reason = StopReason::Budget;
            break;
        }
        ++g;
        for (const Candidate& c : next) {
            if (!s.better(c, *best)) continue;
            const bool was_feasible = s.feasible(*best);
            // Gains too small to matter still replace the best but do not reset the stall counter;
            // leaving infeasibility, or reducing the violation, does.
            if (!was_feasible ||
                best->objective - c.objective > std::max(std::abs(best->objective), 1.0) * 1e-9)
                last = g;
            best = c;
        }
        population = std::move(next);
    }

    if (best) {
        std::vector<double> step(n);
        for (std::size_t i = 0; i < n; ++i) step[i] = 0.01 * s.range[i];
        const auto is_int = [&](std::size_t i) { return i < integer.size() && integer[i] == 1; };
        bool out_of_budget = false;
        for (int round = 0; round < 10'000 && !out_of_budget; ++round) {
            bool done = true;
            // Integer variables are skipped, so a purely integer problem finishes at once.
            for (std::size_t i = 0; i < n; ++i)
                if (!is_int(i) && step[i] > std::max(s.range[i], 1.0) * 1e-9) done = false;
            if (done) break;
            bool taken = false;
            for (std::size_t i = 0; i < n && !out_of_budget; ++i) {
                if (is_int(i)) continue;
                for (const double dir : {1.0, -1.0}) {
                    std::vector<double> trial = best->x;
                    if (i < trial.size()) trial[i] += dir * step[i];
                    s.clamp(trial);
                    // Clamping can undo a step at a bound; skipping it saves an evaluation.
                    if (trial == best->x) continue;
                    auto c = s.evaluate(std::move(trial));
                    if (!c) {
                        out_of_budget = true;
                        break;
                    }
                    if (s.better(*c, *best)) {
                        // Later variables in the same round step from this improved point.
                        best = std::move(*c);
                        taken = true;
                        break;
                    }
                }
            }
            // Steps halve only after a round without gains, moving from 1% of the range towards
            // finer ones.
            if (!taken && !out_of_budget)
                for (double& st : step) st /= 2;
        }
    }
    // Only a budget stop in the genetic phase clears the converged mark; running out while
    // refining does not.
    if (best && s.feasible(*best))
        return {MethodOutcome::found(best->x, best->objective, reason != StopReason::Budget),
                reason == StopReason::Stalled};
    return {
        MethodOutcome::of(reason == StopReason::Budget ? Kind::EvaluationLimit : Kind::Infeasible),
        false};
}

}  // namespace calvix::engine
