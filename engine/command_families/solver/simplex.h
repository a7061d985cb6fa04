// engine/command_families/solver/simplex.h — the Simplex LP method's linear programs: a
// dense two-phase tableau with bounds by substitution, its iterations
// (Dantzig pricing, Bland's rule against cycling, a work budget) and its
// pivot.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/command_families/solver/solver_evaluator.h"

namespace calvix::engine {

enum class LpRowKind : std::uint8_t { Le = 0, Ge = 1, Eq = 2 };

struct LpRow {
    std::vector<double> coefficients;  // a missing trailing one counts as 0
    LpRowKind kind = LpRowKind::Le;
    double rhs = 0.0;
};

struct LinearProgram {
    std::vector<double> objective;  // minimised: objective · x
    std::vector<LpRow> rows;
    // Tableau work units left, shared by every solve of one run.
    std::uint64_t* budget = nullptr;
};

using TableauRows = std::vector<std::vector<double>>;

enum class SimplexStatus : std::uint8_t { Optimal = 0, Unbounded = 1, BudgetSpent = 2 };

// Primal simplex iterations until optimal, unbounded or out of budget.
SimplexStatus simplex_iterate(TableauRows& rows, std::vector<std::size_t>& basis,
                              std::vector<double>& cost, const std::vector<std::uint8_t>& eligible,
                              std::uint64_t& budget);

// One Gauss-Jordan pivot on (r, c); nothing when (r, c) lies outside the
// tableau or holds exactly 0.
void tableau_pivot(TableauRows& rows, std::vector<double>& cost, std::size_t r, std::size_t c);

// Rows with a negative right side multiplied by -1 (Le and Ge swap).
void normalise_lp_rows(std::vector<LpRow>& rows);

// The program solved within `lower` and `upper`.
MethodOutcome solve_simplex(const LinearProgram& lp, const std::vector<double>& lower,
                            const std::vector<double>& upper);

}  // namespace calvix::engine
