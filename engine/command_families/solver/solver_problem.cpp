// engine/command_families/solver/solver_problem.cpp — compiling a solver model into bounds,
// integer flags and constraint rows.
#include "engine/command_families/solver/solver_problem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace calvix::engine {

// Sorts the constraints into two kinds: those that tie a variable to a number narrow that
// variable's bounds, while other comparisons become one row per left cell, paired with its right
// side. Integer and binary constraints set flags, binary also limiting the variable to 0..1. The
// bound and flag vectors are indexed like model.variables, and bounds start infinite and only
// tighten. Non-negativity has to come last, when it is known which variables have a lower bound of
// their own.
SolverProblem compile_solver_problem(const SolverModel& model) {
    const std::size_t n = model.variables.size();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    SolverProblem p;
    p.lower.assign(n, -kInf);
    p.upper.assign(n, kInf);
    p.integer.assign(n, 0);
    // Marks variables whose lower side a constraint set explicitly, through >=, = or binary.
    std::vector<bool> marked(n, false);
    const auto variable_of = [&](CellRef c) -> std::optional<std::size_t> {
        const auto it = std::find(model.variables.begin(), model.variables.end(), c);
        if (it == model.variables.end()) return std::nullopt;
        return static_cast<std::size_t>(it - model.variables.begin());
    };
    for (const SolverConstraint& c : model.constraints) {
        for (std::size_t k = 0; k < c.lhs.size(); ++k) {
            const auto v = variable_of(c.lhs[k]);
            if (c.relation == ConstraintRelation::Int || c.relation == ConstraintRelation::Bin) {
                if (!v) continue;
                p.integer[*v] = 1;
                if (c.relation == ConstraintRelation::Bin) {
                    p.lower[*v] = std::max(p.lower[*v], 0.0);
                    p.upper[*v] = std::min(p.upper[*v], 1.0);
                    marked[*v] = true;
                }
                continue;
            }
            ConstraintRow row;
            row.lhs = c.lhs[k];
            row.kind = c.relation == ConstraintRelation::Le   ? RowKind::AtMost
                       : c.relation == ConstraintRelation::Ge ? RowKind::AtLeast
                                                              : RowKind::Equal;
            if (c.rhs.kind == ConstraintRhs::Kind::Number) row.rhs_value = c.rhs.number;
            if (c.rhs.kind == ConstraintRhs::Kind::Cells && !c.rhs.cells.empty()) {
                row.rhs_is_cell = true;
                // With one right cell and three left cells, k = 1 and 2 fall back to that cell.
                row.rhs_cell = c.rhs.cells.size() > k ? c.rhs.cells[k] : c.rhs.cells.front();
            }
            if (v && !row.rhs_is_cell) {
                const double t = row.rhs_value;
                if (std::isnan(t)) continue;
                // An equality passes both tests: B2 = 4 gives upper 4 and lower 4.
                if (c.relation != ConstraintRelation::Ge) p.upper[*v] = std::min(p.upper[*v], t);
                if (c.relation != ConstraintRelation::Le) {
                    p.lower[*v] = std::max(p.lower[*v], t);
                    marked[*v] = true;
                }
                continue;
            }
            p.rows.push_back(row);
        }
    }
    // B2 >= -5 keeps its lower bound of -5, but B2 <= 10 alone gets 0.
    if (model.non_negative)
        for (std::size_t i = 0; i < n; ++i)
            if (!marked[i]) p.lower[i] = std::isnan(p.lower[i]) ? 0.0 : std::max(p.lower[i], 0.0);
    return p;
}

}  // namespace calvix::engine
