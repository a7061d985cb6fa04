// engine/command_families/solver/branch_bound.h — branch and bound: integer variables
// honoured by a depth-first tree of bound-tightened relaxations.
#pragma once

#include <cstdint>
#include <vector>

#include "core/function_ref.h"
#include "engine/command_families/solver/solver_evaluator.h"

namespace calvix::engine {

// Solves one node: its lower and upper bounds → an outcome whose objective
// is in minimisation form.
using Relaxation =
    FunctionRef<MethodOutcome(const std::vector<double>&, const std::vector<double>&)>;

struct BranchStats {
    std::uint64_t nodes = 0;  // relaxations solved
};

MethodOutcome branch_and_bound(const std::vector<double>& lower, const std::vector<double>& upper,
                               const std::vector<std::uint8_t>& integer, std::uint64_t node_limit,
                               double tol, Relaxation relax, BranchStats* stats = nullptr);

}  // namespace calvix::engine
