// engine/command_families/solver/solver_evaluator.cpp — trial evaluations of a solver
// model on the private copy.
#include "engine/command_families/solver/solver_evaluator.h"

#include <cmath>
#include <limits>

namespace calvix::engine {

// Turns a vector of trial values into an objective and constraint differences. evaluate_objective
// charges the budget, has the WhatIfContext calculate the cells, and reads each result through
// value_number, so text and errors reach the search as NaN. objective_at uses the same path with
// one extra evaluation granted, and minimisation_form puts any goal into the form where lower is
// better.
double value_number(const Value& v) noexcept {
    switch (v.kind()) {
        case ValueKind::Number:
            return v.as_number();
        case ValueKind::Bool:
            return v.as_bool() ? 1.0 : 0.0;
        case ValueKind::Empty:
            return 0.0;
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

// Squaring makes a miss on either side cost the same: with target 10, both 7 and 13 give 9, and 10
// gives 0.
double minimisation_form(const SolverGoal& goal, double v) noexcept {
    switch (goal.kind) {
        case SolverGoalKind::Max:
            return -v;
        case SolverGoalKind::Min:
            return v;
        case SolverGoalKind::Target:
            return (v - goal.target) * (v - goal.target);
    }
    return v;
}

std::optional<Evaluation> evaluate_objective(SolverEvaluator& ev,
                                             const std::vector<double>& values) {
    if (ev.evaluations >= ev.max_evaluations) return std::nullopt;
    ++ev.evaluations;
    std::vector<WhatIfInput> inputs;
    const std::size_t n = std::min(values.size(), ev.variables.size());
    inputs.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        inputs.push_back(
            {{ev.sheet, ev.variables[i].row, ev.variables[i].col}, whatif_number(values[i])});
    std::vector<WhatIfCell> results;
    results.reserve(1 + 2 * ev.rows.size());
    // The objective goes first, then each row's left cell and, if it has one, its right cell. The
    // reading loop below depends on this order.
    results.push_back({ev.sheet, ev.objective.row, ev.objective.col});
    for (const ConstraintRow& r : ev.rows) {
        results.push_back({ev.sheet, r.lhs.row, r.lhs.col});
        if (r.rhs_is_cell) results.push_back({ev.sheet, r.rhs_cell.row, r.rhs_cell.col});
    }
    const std::vector<Value> got = ev.whatif.evaluate(inputs, results);
    Evaluation out;
    out.objective = value_number(got[0]);
    if (ev.objective_variable)
        out.objective = *ev.objective_variable < values.size()
                            ? values[*ev.objective_variable]
                            : std::numeric_limits<double>::quiet_NaN();
    out.constraints.reserve(ev.rows.size());
    // Moves past one or two results per row. For a row against a cell and then a row against a
    // number, it reads 1 and 2, then 3.
    std::size_t at = 1;
    for (const ConstraintRow& r : ev.rows) {
        const double left = value_number(got[at++]);
        const double right = r.rhs_is_cell ? value_number(got[at++]) : r.rhs_value;
        out.constraints.push_back(left - right);
    }
    return out;
}

std::optional<double> objective_at(SolverEvaluator& ev, const std::vector<double>& values) {
    // Raising the limit lets the call succeed after a search has spent everything. An unlimited
    // budget is left alone, since adding 1 would wrap it to 0.
    if (ev.max_evaluations != std::numeric_limits<std::uint64_t>::max()) ++ev.max_evaluations;
    const auto e = evaluate_objective(ev, values);
    if (!e) return std::nullopt;
    return e->objective;
}

}  // namespace calvix::engine
