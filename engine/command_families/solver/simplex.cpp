// engine/command_families/solver/simplex.cpp — the dense tableau simplex of the Simplex LP
// method.
#include "engine/command_families/solver/simplex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace calvix::engine {

namespace {

// Reduced costs between this and 0 count as rounding noise and do not bring a column in.
constexpr double kNegativeCost = -1e-9;
// Smaller entries are refused as pivots, since dividing by them would magnify rounding errors.
constexpr double kPositiveEntry = 1e-9;
constexpr double kTie = 1e-12;
constexpr double kDegenerate = 1e-9;
// Longer runs of pivots without progress switch the entering choice to Bland's rule.
constexpr std::size_t kDantzigRun = 50;

double coefficient_at(const std::vector<double>& row, std::size_t c) {
    return c < row.size() ? row[c] : 0.0;
}

// Work units for one iteration: the tableau's entries with the cost row, so 3 rows and 8 columns
// cost 32. Saturates instead of overflowing, and is at least 1 so that every iteration uses up
// budget.
std::uint64_t iteration_cost(std::size_t m, std::size_t n) {
    const std::uint64_t a = m + 1;
    const std::uint64_t b = std::max<std::size_t>(n, 1);
    if (a > std::numeric_limits<std::uint64_t>::max() / b)
        return std::numeric_limits<std::uint64_t>::max();
    return std::max<std::uint64_t>(a * b, 1);
}

// row -= pivot * f over `len` entries; the two never overlap.
void subtract_scaled(double* __restrict row, const double* __restrict pivot, std::size_t len,
                     double f) {
    for (std::size_t k = 0; k < len; ++k) row[k] -= pivot[k] * f;
}

}  // namespace

// Leaves the basis alone: the caller must record c as the basic column of row r after the pivot.
void tableau_pivot(TableauRows& rows, std::vector<double>& cost, std::size_t r, std::size_t c) {
    if (r >= rows.size() || c >= rows[r].size() || rows[r][c] == 0.0) return;
    std::vector<double>& pivot = rows[r];
    // Copied first, because the loop below also overwrites the pivot entry, which becomes 1.
    const double p = pivot[c];
    for (double& x : pivot) x /= p;
    // Late tableaus keep many zeros in the pivot row; the updates then visit
    // only its other entries, which lie in runs (the structural columns
    // mostly), each run updated as a dense stretch.
    thread_local std::vector<std::pair<std::size_t, std::size_t>> runs;  // [first, end)
    // The list keeps its storage between calls on a thread, so the last pivot's runs must be
    // dropped.
    runs.clear();
    std::size_t nonzero = 0;
    for (std::size_t k = 0; k < pivot.size(); ++k) {
        if (pivot[k] == 0.0) continue;
        ++nonzero;
        // A nonzero entry touching the last run extends it: {0, 1, 2, 0, 5} gives [1, 3) and [4,
        // 5).
        if (!runs.empty() && runs.back().second == k) {
            runs.back().second = k + 1;
        } else {
            runs.push_back({k, k + 1});
        }
    }
    // The runs are used only when under half the entries are nonzero; otherwise one dense sweep
    // does the work.
    const bool sparse = nonzero * 2 < pivot.size();
    const auto update = [&](std::vector<double>& row) {
        // Read before the update, which cancels this very entry.
        const double f = row[c];
        const std::size_t len = std::min(row.size(), pivot.size());
        if (!sparse) {
            subtract_scaled(row.data(), pivot.data(), len, f);
            return;
        }
        for (const auto& [first, end] : runs) {
            // Runs are in ascending order, so none after this one can fit either.
            if (first >= len) break;
            subtract_scaled(row.data() + first, pivot.data() + first, std::min(end, len) - first,
                            f);
        }
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == r || c >= rows[i].size() || rows[i][c] == 0.0) continue;
        update(rows[i]);
    }
    if (c < cost.size() && cost[c] != 0.0) update(cost);
}

// Expects the last column to hold right sides, basis[i] to name the basic column of row i, and
// cost to be already reduced to 0 on the basic columns. Works in place, and phase two continues
// from the state phase one leaves.
SimplexStatus simplex_iterate(TableauRows& rows, std::vector<std::size_t>& basis,
                              std::vector<double>& cost, const std::vector<std::uint8_t>& eligible,
                              std::uint64_t& budget) {
    const std::size_t m = rows.size();
    const std::size_t n = cost.size();
    const std::uint64_t e = iteration_cost(m, n);
    // Checked before each subtraction, as the unsigned budget would otherwise wrap round to a huge
    // value.
    if (budget < e) return SimplexStatus::BudgetSpent;
    if (n < 2) {
        budget -= e;
        return SimplexStatus::Optimal;
    }
    const std::size_t rhs = n - 1;
    std::size_t degenerate = 0;
    while (true) {
        budget -= e;
        // n stands for no column found, as m does for the leaving row.
        std::size_t enter = n;
        double best = kNegativeCost;
        for (std::size_t c = 0; c + 1 < n; ++c) {
            if (c >= eligible.size() || eligible[c] != 1) continue;
            if (!(cost[c] < kNegativeCost)) continue;
            // Bland's rule takes the first column that qualifies; otherwise the most negative cost
            // wins.
            if (degenerate > kDantzigRun) {
                enter = c;
                break;
            }
            if (enter == n || cost[c] < best) {
                best = cost[c];
                enter = c;
            }
        }
        if (enter == n) return SimplexStatus::Optimal;
        std::size_t leave = m;
        double ratio = 0.0;
        for (std::size_t i = 0; i < m; ++i) {
            const double a = coefficient_at(rows[i], enter);
            if (!(a > kPositiveEntry)) continue;
            // Ratio test: entries 2 and 1 with right sides 8 and 3 give 4 and 3, so the second row
            // leaves. Choosing the first would drive the second's right side to 3 - 4 = -1.
            const double q = coefficient_at(rows[i], rhs) / a;
            if (leave == m || q < ratio - kTie) {
                leave = i;
                ratio = q;
            } else if (std::abs(q - ratio) <= kTie && basis[i] < basis[leave]) {
                leave = i;
                ratio = q;
            }
        }
        // No row limits the entering column, so it can grow for ever while the cost falls.
        if (leave == m) return SimplexStatus::Unbounded;
        tableau_pivot(rows, cost, leave, enter);
        basis[leave] = enter;
        // One pivot with real progress resets the count and brings back the steepest-cost choice.
        degenerate = ratio <= kDegenerate ? degenerate + 1 : 0;
        // The pivot and basis are complete here, so the tableau stays consistent. Optimality
        // reached by this last pivot goes unnoticed, since proving it takes another paid
        // iteration.
        if (budget < e) return SimplexStatus::BudgetSpent;
    }
}

// The starting basis needs right sides of at least 0. For example, x <= -4 becomes -x >= 4; an Eq
// row keeps its kind.
void normalise_lp_rows(std::vector<LpRow>& rows) {
    for (LpRow& r : rows) {
        if (!(r.rhs < 0)) continue;
        r.rhs = -r.rhs;
        for (double& a : r.coefficients) a = -a;
        if (r.kind == LpRowKind::Le)
            r.kind = LpRowKind::Ge;
        else if (r.kind == LpRowKind::Ge)
            r.kind = LpRowKind::Le;
    }
}

MethodOutcome solve_simplex(const LinearProgram& lp, const std::vector<double>& lower,
                            const std::vector<double>& upper) {
    using Kind = MethodOutcome::Kind;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < std::min(lower.size(), upper.size()); ++i)
        if (lower[i] > upper[i]) return MethodOutcome::of(Kind::Infeasible);
    std::uint64_t local_budget = 2'000'000'000;
    // A reference, so work done here also comes off the shared budget when there is one.
    std::uint64_t& budget = lp.budget ? *lp.budget : local_budget;

    // Substitution of bounds: structural columns with their variable and sign.
    const std::size_t nv = lp.objective.size();
    // Each tableau column is a variable of at least 0. An original variable equals its offset plus
    // the signed sum of its columns.
    std::vector<std::size_t> col_var;
    std::vector<double> col_sign;
    std::vector<double> offset(nv, 0.0);
    std::vector<LpRow> rows = lp.rows;
    std::vector<std::pair<std::size_t, double>> bound_rows;  // (column, upper - lower)
    for (std::size_t i = 0; i < nv; ++i) {
        const double lo = i < lower.size() ? lower[i] : -kInf;
        const double hi = i < upper.size() ? upper[i] : kInf;
        // With bounds 2 and 5, x = 2 + y, and the upper bound becomes the extra row y <= 3.
        if (std::isfinite(lo)) {
            offset[i] = lo;
            col_var.push_back(i);
            col_sign.push_back(1.0);
            if (std::isfinite(hi)) bound_rows.push_back({col_var.size() - 1, hi - lo});
        } else if (std::isfinite(hi)) {
            // With only an upper bound the column counts downwards: x = hi - y.
            offset[i] = hi;
            col_var.push_back(i);
            col_sign.push_back(-1.0);
        } else {
            // A free variable is the difference of two columns, since one column cannot go below
            // 0.
            col_var.push_back(i);
            col_sign.push_back(1.0);
            col_var.push_back(i);
            col_sign.push_back(-1.0);
        }
    }
    const std::size_t ns = col_var.size();
    std::vector<LpRow> crow;
    crow.reserve(rows.size() + bound_rows.size());
    for (const LpRow& r : rows) {
        LpRow out;
        out.kind = r.kind;
        out.coefficients.assign(ns, 0.0);
        double shift = 0.0;
        // The offsets' share moves to the right side: 3x <= 12 with x = 2 + y becomes 3y <= 6.
        for (std::size_t i = 0; i < nv; ++i) shift += coefficient_at(r.coefficients, i) * offset[i];
        for (std::size_t c = 0; c < ns; ++c)
            out.coefficients[c] = coefficient_at(r.coefficients, col_var[c]) * col_sign[c];
        out.rhs = r.rhs - shift;
        crow.push_back(std::move(out));
    }
    for (const auto& [c, width] : bound_rows) {
        LpRow out;
        out.kind = LpRowKind::Le;
        out.coefficients.assign(ns, 0.0);
        out.coefficients[c] = 1.0;
        out.rhs = width;
        crow.push_back(std::move(out));
    }
    // Has to follow the shift, which can itself turn a right side negative.
    normalise_lp_rows(crow);

    const std::size_t m = crow.size();
    std::size_t slacks = 0, artificials = 0;
    for (const LpRow& r : crow) {
        if (r.kind != LpRowKind::Eq) ++slacks;
        if (r.kind != LpRowKind::Le) ++artificials;
    }
    // Column order is structural, slack, artificial, right side. Three structural columns and one
    // row of each kind give first_art 5, rhs 7 and n 8.
    const std::size_t first_art = ns + slacks;
    const std::size_t n = ns + slacks + artificials + 1;
    const std::size_t rhs = n - 1;
    TableauRows t(m, std::vector<double>(n, 0.0));
    std::vector<std::size_t> basis(m, 0);
    std::size_t next_slack = ns, next_art = first_art;
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t c = 0; c < ns; ++c) t[i][c] = crow[i].coefficients[c];
        t[i][rhs] = crow[i].rhs;
        switch (crow[i].kind) {
            case LpRowKind::Le:
                t[i][next_slack] = 1.0;
                basis[i] = next_slack++;
                break;
            case LpRowKind::Ge:
                // The surplus column enters with -1, so it would start at minus the right side;
                // the artificial takes the basic place instead.
                t[i][next_slack++] = -1.0;
                t[i][next_art] = 1.0;
                basis[i] = next_art++;
                break;
            case LpRowKind::Eq:
                t[i][next_art] = 1.0;
                basis[i] = next_art++;
                break;
        }
    }
    const auto is_art = [&](std::size_t c) { return c >= first_art && c < rhs; };

    // Phase one minimises the sum of the artificials. Subtracting their rows zeroes the cost of
    // the basic columns and leaves minus that sum in cost[rhs].
    if (artificials > 0) {
        std::vector<double> cost(n, 0.0);
        for (std::size_t c = first_art; c < rhs; ++c) cost[c] = 1.0;
        for (std::size_t i = 0; i < m; ++i)
            if (is_art(basis[i]))
                for (std::size_t c = 0; c < n; ++c) cost[c] -= t[i][c];
        const std::vector<std::uint8_t> all(n, 1);
        if (simplex_iterate(t, basis, cost, all, budget) == SimplexStatus::BudgetSpent)
            return MethodOutcome::of(Kind::EvaluationLimit);
        double largest = 1.0;
        for (std::size_t i = 0; i < m; ++i) largest = std::max(largest, std::abs(t[i][rhs]));
        // A sum still clearly above 0 means the rows cannot all hold. The tolerance follows the
        // largest right side in the final tableau.
        if (-cost[rhs] > 1e-7 * largest) return MethodOutcome::of(Kind::Infeasible);
        // An artificial may stay basic at about 0. It is swapped for any usable real column, of
        // either sign; if the row has none, the artificial stays.
        for (std::size_t i = 0; i < m; ++i) {
            if (!is_art(basis[i])) continue;
            for (std::size_t c = 0; c < first_art; ++c) {
                if (std::abs(t[i][c]) > 1e-9) {
                    tableau_pivot(t, cost, i, c);
                    basis[i] = c;
                    break;
                }
            }
        }
    }

    std::vector<double> cost(n, 0.0);
    for (std::size_t c = 0; c < ns; ++c) cost[c] = lp.objective[col_var[c]] * col_sign[c];
    for (std::size_t i = 0; i < m; ++i) {
        // Saved before the loop, which changes this same cost entry when it reaches the basic
        // column.
        const double cb = cost[basis[i]];
        if (cb != 0.0 || std::isnan(cb))
            for (std::size_t c = 0; c < n; ++c) cost[c] -= cb * t[i][c];
    }
    std::vector<std::uint8_t> eligible(n, 1);
    // Artificials may not return, or phase two could leave the feasible region to lower its cost.
    for (std::size_t c = first_art; c < rhs; ++c) eligible[c] = 0;
    switch (simplex_iterate(t, basis, cost, eligible, budget)) {
        case SimplexStatus::Unbounded:
            return MethodOutcome::of(Kind::Unbounded);
        case SimplexStatus::BudgetSpent:
            return MethodOutcome::of(Kind::EvaluationLimit);
        case SimplexStatus::Optimal:
            break;
    }
    // Columns outside the basis are 0, so their variables rest on the offset. A basic value of 3
    // gives 2 + 3 = 5 from a lower bound of 2, or 5 - 3 = 2 from an upper bound of 5.
    std::vector<double> x = offset;
    for (std::size_t i = 0; i < m; ++i)
        if (basis[i] < ns) x[col_var[basis[i]]] += col_sign[basis[i]] * t[i][rhs];
    // Summed from the original coefficients, because the tableau's own total leaves out the
    // offsets.
    double objective = 0.0;
    for (std::size_t i = 0; i < nv; ++i) objective += lp.objective[i] * x[i];
    return MethodOutcome::found(std::move(x), objective, true);
}

}  // namespace calvix::engine
