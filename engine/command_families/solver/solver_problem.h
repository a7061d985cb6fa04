// engine/command_families/solver/solver_problem.h — the numeric problem the search
// methods work on: per-variable bounds and integer flags, and the general
// constraint rows; compiled from a SolverModel.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_families/solver/solver_model.h"

namespace calvix::engine {

enum class RowKind : std::uint8_t { AtMost = 0, AtLeast = 1, Equal = 2 };

struct ConstraintRow {
    CellRef lhs;
    double rhs_value = 0.0;
    bool rhs_is_cell = false;
    CellRef rhs_cell;
    RowKind kind = RowKind::AtMost;
    friend bool operator==(const ConstraintRow&, const ConstraintRow&) = default;
};

struct SolverProblem {
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<std::uint8_t> integer;
    std::vector<ConstraintRow> rows;
};

// Bounds from constraints of a variable against a number, integer flags from
// int and bin, one row per left cell for the rest; non-negativity last.
SolverProblem compile_solver_problem(const SolverModel& model);

}  // namespace calvix::engine
