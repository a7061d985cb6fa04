// engine/command_families/whatif/goal_seek.h — "data.goalSeek": the secant search with a
// safeguarded bisection once the answer is bracketed, run on a private copy
// of the document, and the one write of the best value found.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "engine/command_families/whatif/whatif_context.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

struct GoalSeekOutcome {
    double x = 0;                  // the best point found
    double residual = 0;           // the residual at x
    std::uint32_t iterations = 0;  // trial evaluations after the start value
    bool converged = false;
};

// Searches for a zero of `f` from `x0`. The tolerance is `max_change` when it
// is finite and positive, else 0.001; at most min(max_iterations, 10,000)
// trials (one at least) follow the start value.
GoalSeekOutcome goal_seek_search(double x0, const std::function<double(double)>& f,
                                 std::uint32_t max_iterations, double max_change);

// The value of `set` minus `target` after writing `x` into `changing`; NaN
// when `set` then shows no number.
double goal_seek_residual(WhatIfContext& context, const WhatIfCell& set, const WhatIfCell& changing,
                          double target, double x);

CommandResult goal_seek(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
