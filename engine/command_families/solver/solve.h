// engine/command_families/solver/solve.h — solve: the one entry point of the solver's
// search. Checks the bounds, runs the model's method (integer models under
// branch and bound) and returns its outcome with the marks the command's
// status needs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/command_families/solver/simplex.h"
#include "engine/command_families/solver/solver_evaluator.h"
#include "engine/command_families/solver/solver_problem.h"

namespace calvix::engine {

struct SolveResult {
    MethodOutcome outcome;
    bool not_linear = false;  // Simplex LP found the model not linear
    bool stalled = false;     // Evolutionary stopped without improvement
};

SolveResult solve(SolverEvaluator& ev, const SolverModel& model, const std::vector<double>& start,
                  const SolverProblem& problem, double integer_optimality);

// The linear model measured at `start` (n + 2 evaluations); none with
// `not_linear` set when the test point disagrees, none without it when the
// budget ran out. The program's budget is left unset.
struct MeasuredLp {
    std::optional<LinearProgram> lp;
    bool not_linear = false;
};
MeasuredLp measure_linear_program(SolverEvaluator& ev, const SolverModel& model,
                                  const std::vector<double>& start);

// The pivot budget of a measured program with n variables.
std::uint64_t simplex_budget(std::size_t rows, std::size_t n);

}  // namespace calvix::engine
