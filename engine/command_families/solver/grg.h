// engine/command_families/solver/grg.h — GRG Nonlinear: an augmented-Lagrangian search
// over the variable boxes, each subproblem minimised by projected gradient
// descent with Barzilai-Borwein steps and a backtracking line search, the
// gradients measured by central differences.
#pragma once

#include <optional>
#include <vector>

#include "engine/command_families/solver/solver_evaluator.h"

namespace calvix::engine {

// The augmented objective's gradient at x, or none when the budget ran out.
std::optional<std::vector<double>> lagrangian_gradient(SolverEvaluator& ev,
                                                       const std::vector<double>& x,
                                                       const std::vector<double>& multipliers,
                                                       double penalty, const SolverGoal& goal,
                                                       const std::vector<double>& lower,
                                                       const std::vector<double>& upper);

MethodOutcome solve_grg(SolverEvaluator& ev, const std::vector<double>& start,
                        const std::vector<double>& lower, const std::vector<double>& upper,
                        const SolverGoal& goal);

// One branch-and-bound node under GRG: the start values clamped into the
// node's bounds, then solve_grg.
MethodOutcome grg_relaxation(SolverEvaluator& ev, const std::vector<double>& start,
                             const SolverGoal& goal, const std::vector<double>& lower,
                             const std::vector<double>& upper);

}  // namespace calvix::engine
