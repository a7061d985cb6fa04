// engine/command_families/solver/solver_evaluator.h — SolverEvaluator: the one way the
// search methods see the worksheet. Each evaluation writes trial values into
// the variable cells of a private copy, recalculates from them and reads the
// objective and every constraint row back, counted against one budget.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_families/solver/solver_model.h"
#include "engine/command_families/solver/solver_problem.h"
#include "engine/command_families/whatif/whatif_context.h"

namespace calvix::engine {

struct Evaluation {
    double objective = 0.0;
    // Left value minus right value, one per constraint row.
    std::vector<double> constraints;
};

struct SolverEvaluator {
    WhatIfContext whatif;
    // The objective is the objective cell, or (Limits reports) the value of
    // variable `objective_variable`.
    std::optional<std::size_t> objective_variable;
    std::vector<CellRef> variables;
    std::vector<ConstraintRow> rows;
    std::size_t sheet = 0;
    CellRef objective;
    std::uint64_t evaluations = 0;
    std::uint64_t max_evaluations = 20'000;
};

// One evaluation at `values`, or none (nothing counted) when the budget is
// spent.
std::optional<Evaluation> evaluate_objective(SolverEvaluator& ev,
                                             const std::vector<double>& values);

// The objective at `values`, granted one evaluation beyond the budget.
std::optional<double> objective_at(SolverEvaluator& ev, const std::vector<double>& values);

// The value a goal minimises: -v, v or (v - target)².
double minimisation_form(const SolverGoal& goal, double v) noexcept;

// A cell's value read as a number: Empty 0, Bool 1 or 0, anything else but a
// Number NaN.
double value_number(const Value& v) noexcept;

// The outcome every method returns.
struct MethodOutcome {
    enum class Kind : std::uint8_t { Found, Infeasible, Unbounded, EvaluationLimit };
    Kind kind = Kind::Infeasible;
    std::vector<double> values;
    double objective = 0.0;  // minimisation form
    bool converged = false;

    static MethodOutcome found(std::vector<double> values, double objective, bool converged) {
        return {Kind::Found, std::move(values), objective, converged};
    }
    static MethodOutcome of(Kind kind) { return {kind, {}, 0.0, false}; }
};

}  // namespace calvix::engine
