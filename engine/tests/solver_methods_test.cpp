// engine/tests/solver_methods_test.cpp — the solver's search parts on their
// own: tableau iterations and their tie-breaks, the bounded two-phase
// simplex, branch and bound over a stand-in relaxation, and the random
// stream of the Evolutionary method.
#include <gtest/gtest.h>

#include <limits>

#include "engine/command_families/solver/branch_bound.h"
#include "engine/command_families/solver/evolutionary.h"
#include "engine/command_families/solver/simplex.h"

namespace calvix::engine {
namespace solver_method_tests {

constexpr double kInf = std::numeric_limits<double>::infinity();
const std::vector<std::uint8_t> kAll(16, 1);

TEST(SimplexIterate, EqualReducedCostsEnterTheLowerColumn) {
    // Columns x0, x1, s0, s1, rhs; both x columns price at -1.
    TableauRows rows = {{1, 0, 1, 0, 4}, {0, 1, 0, 1, 4}};
    std::vector<std::size_t> basis = {2, 3};
    std::vector<double> cost = {-1, -1, 0, 0, 0};
    std::uint64_t budget = 1'000'000;
    // Allow only one iteration: the entering column shows in the basis.
    std::uint64_t one = 15;  // (2 + 1) * 5
    EXPECT_EQ(simplex_iterate(rows, basis, cost, kAll, one), SimplexStatus::BudgetSpent);
    EXPECT_EQ(basis[0], 0u);
    EXPECT_EQ(basis[1], 3u);
    EXPECT_EQ(simplex_iterate(rows, basis, cost, kAll, budget), SimplexStatus::Optimal);
    EXPECT_EQ(cost[4], 8.0);
}

TEST(SimplexIterate, TiedRatiosLeaveByTheSmallerBasicColumn) {
    // Ratios 3 and 3 + 5e-13; the second row's basic column (2) is smaller.
    TableauRows rows = {{1, 0, 0, 1, 3}, {1, 0, 1, 0, 3 + 5e-13}};
    std::vector<std::size_t> basis = {3, 2};
    std::vector<double> cost = {-1, 0, 0, 0, 0};
    std::uint64_t budget = 15;
    simplex_iterate(rows, basis, cost, kAll, budget);
    EXPECT_EQ(basis[1], 0u);
    EXPECT_EQ(basis[0], 3u);
}

TEST(SimplexIterate, BudgetAndUnboundedOutcomes) {
    TableauRows rows = {{-1, 1, 2}};
    std::vector<std::size_t> basis = {1};
    std::vector<double> cost = {-1, 0, 0};
    std::uint64_t small = 5;  // one iteration costs (1 + 1) * 3
    EXPECT_EQ(simplex_iterate(rows, basis, cost, kAll, small), SimplexStatus::BudgetSpent);
    EXPECT_EQ(small, 5u);
    std::uint64_t budget = 100;
    EXPECT_EQ(simplex_iterate(rows, basis, cost, kAll, budget), SimplexStatus::Unbounded);
    // An ineligible improving column is not entered.
    std::vector<std::uint8_t> none(3, 0);
    EXPECT_EQ(simplex_iterate(rows, basis, cost, none, budget), SimplexStatus::Optimal);
}

TEST(TableauPivot, IgnoresOutsideAndZeroEntries) {
    TableauRows rows = {{2, 4, 6}, {1, 1, 1}};
    std::vector<double> cost = {1, 0, 0};
    const TableauRows before = rows;
    tableau_pivot(rows, cost, 5, 0);
    tableau_pivot(rows, cost, 0, 9);
    rows[0][1] = 0;
    tableau_pivot(rows, cost, 0, 1);
    rows[0][1] = 4;
    EXPECT_EQ(rows, before);
    tableau_pivot(rows, cost, 0, 0);
    EXPECT_EQ(rows[0], (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(rows[1], (std::vector<double>{0, -1, -2}));
    EXPECT_EQ(cost, (std::vector<double>{0, -2, -3}));
}

LinearProgram program(std::vector<double> c, std::vector<LpRow> rows) {
    return LinearProgram{std::move(c), std::move(rows), nullptr};
}

TEST(SolveSimplex, OutcomesOfSmallPrograms) {
    // min -3x - 5y; x <= 4, 2y <= 12, 3x + 2y <= 18: x 2, y 6.
    const auto lp = program(
        {-3, -5},
        {{{1, 0}, LpRowKind::Le, 4}, {{0, 2}, LpRowKind::Le, 12}, {{3, 2}, LpRowKind::Le, 18}});
    auto out = solve_simplex(lp, {0, 0}, {kInf, kInf});
    ASSERT_EQ(out.kind, MethodOutcome::Kind::Found);
    EXPECT_NEAR(out.values[0], 2, 1e-9);
    EXPECT_NEAR(out.values[1], 6, 1e-9);
    EXPECT_NEAR(out.objective, -36, 1e-9);

    // A free variable comes out negative: min x with x >= -5 as a row.
    out = solve_simplex(program({1}, {{{1}, LpRowKind::Ge, -5}}), {-kInf}, {kInf});
    ASSERT_EQ(out.kind, MethodOutcome::Kind::Found);
    EXPECT_NEAR(out.values[0], -5, 1e-9);

    // Fixed by equal bounds; only an upper bound; unbounded; infeasible.
    out = solve_simplex(program({-1, -1}, {}), {2, -kInf}, {2, 7});
    ASSERT_EQ(out.kind, MethodOutcome::Kind::Found);
    EXPECT_NEAR(out.values[0], 2, 1e-12);
    EXPECT_NEAR(out.values[1], 7, 1e-12);
    EXPECT_EQ(solve_simplex(program({1, 1}, {}), {0, -kInf}, {kInf, 7}).kind,
              MethodOutcome::Kind::Unbounded);
    EXPECT_EQ(solve_simplex(program({-1}, {}), {0}, {kInf}).kind, MethodOutcome::Kind::Unbounded);
    EXPECT_EQ(solve_simplex(program({1}, {{{1}, LpRowKind::Ge, 5}}), {0}, {3}).kind,
              MethodOutcome::Kind::Infeasible);
    EXPECT_EQ(solve_simplex(program({1}, {}), {4}, {3}).kind, MethodOutcome::Kind::Infeasible);
    // The budget is shared and can run out.
    std::uint64_t budget = 1;
    auto tight = lp;
    tight.budget = &budget;
    EXPECT_EQ(solve_simplex(tight, {0, 0}, {kInf, kInf}).kind,
              MethodOutcome::Kind::EvaluationLimit);
}

TEST(SolveSimplex, DegenerateProgramDoesNotCycle) {
    // A classic cycling example under Dantzig pricing with lowest-index ties.
    const auto lp = program({-0.75, 150, -0.02, 6}, {{{0.25, -60, -0.04, 9}, LpRowKind::Le, 0},
                                                     {{0.5, -90, -0.02, 3}, LpRowKind::Le, 0},
                                                     {{0, 0, 1, 0}, LpRowKind::Le, 1}});
    const auto out = solve_simplex(lp, {0, 0, 0, 0}, {kInf, kInf, kInf, kInf});
    ASSERT_EQ(out.kind, MethodOutcome::Kind::Found);
    EXPECT_NEAR(out.objective, -0.05, 1e-9);
}

TEST(SimplexIterate, BlandsRuleAfterFiftyOneDegeneratePivots) {
    // Rows 0..51 have right side 0 and hold only their own column (each such
    // pivot is degenerate); row 52 has room and holds column 52. Columns 1..51
    // price far below column 52, column 0 just below zero. Dantzig takes 51..1
    // (51 degenerate pivots); the 52nd pick is then the first improving
    // column, 0, where Dantzig would take column 52.
    const std::size_t k = 52, n = (k + 1) + (k + 1) + 1;
    TableauRows rows(k + 1, std::vector<double>(n, 0.0));
    std::vector<std::size_t> basis(k + 1);
    for (std::size_t i = 0; i <= k; ++i) {
        rows[i][i] = 1;
        rows[i][k + 1 + i] = 1;
        basis[i] = k + 1 + i;
    }
    rows[k][n - 1] = 5;
    std::vector<double> cost(n, 0.0);
    cost[0] = -1;
    for (std::size_t c = 1; c < k; ++c) cost[c] = -static_cast<double>(c + 10);
    cost[k] = -5;
    const std::vector<std::uint8_t> all(n, 1);
    const std::uint64_t per_iteration = static_cast<std::uint64_t>(k + 2) * n;
    std::uint64_t budget = 52 * per_iteration;
    EXPECT_EQ(simplex_iterate(rows, basis, cost, all, budget), SimplexStatus::BudgetSpent);
    EXPECT_EQ(basis[0], 0u) << "column 0 entered by Bland's rule";
    EXPECT_EQ(basis[k], 2 * k + 1) << "column 52 has not entered yet";
    // Two more iterations: column 52 enters (its pivot is not degenerate).
    budget = 2 * per_iteration;
    simplex_iterate(rows, basis, cost, all, budget);
    EXPECT_EQ(basis[k], k);
}

struct Recorder {
    std::vector<std::pair<std::vector<double>, std::vector<double>>> nodes;
};

TEST(BranchAndBound, HalfExploresUpFirstAndPrunes) {
    Recorder rec;
    // x = 2.5 at the root; x >= 3 gives 3 (objective 1), x <= 2 gives 2 with
    // objective 1 - 1e-10: within the prune margin, so it is dropped.
    const auto relax = [&](const std::vector<double>& lo, const std::vector<double>& hi) {
        rec.nodes.push_back({lo, hi});
        if (lo[0] >= 3) return MethodOutcome::found({3}, 1.0, true);
        if (hi[0] <= 2) return MethodOutcome::found({2}, 1.0 - 1e-10, true);
        return MethodOutcome::found({2.5}, 0.0, true);
    };
    BranchStats stats;
    const auto out = branch_and_bound({0}, {10}, {1}, 100, 0.0, relax, &stats);
    ASSERT_EQ(out.kind, MethodOutcome::Kind::Found);
    ASSERT_EQ(rec.nodes.size(), 3u);
    EXPECT_EQ(rec.nodes[1].first[0], 3.0);
    EXPECT_EQ(rec.nodes[2].second[0], 2.0);
    EXPECT_EQ(out.values[0], 3.0);
    EXPECT_TRUE(out.converged);
    EXPECT_EQ(stats.nodes, 3u);
}

TEST(BranchAndBound, BelowHalfExploresDownFirstAndRoundsNearIntegers) {
    Recorder rec;
    const auto relax = [&](const std::vector<double>& lo, const std::vector<double>& hi) {
        rec.nodes.push_back({lo, hi});
        if (hi[0] <= 2) return MethodOutcome::found({2.0000004, 0.3}, 5.0, true);
        if (lo[0] >= 3) return MethodOutcome::of(MethodOutcome::Kind::Unbounded);
        return MethodOutcome::found({2.4, 0.3}, 0.0, true);
    };
    const auto out = branch_and_bound({0, 0}, {10, 10}, {1, 0}, 100, 0.0, relax);
    ASSERT_EQ(out.kind, MethodOutcome::Kind::Found);
    EXPECT_EQ(rec.nodes[1].second[0], 2.0);
    EXPECT_EQ(out.values, (std::vector<double>{2.0, 0.3}));
}

TEST(BranchAndBound, LimitsAndRootOutcomes) {
    const auto fractional = [](const std::vector<double>&, const std::vector<double>&) {
        return MethodOutcome::found({0.5}, 0.0, true);
    };
    EXPECT_EQ(branch_and_bound({0}, {1}, {1}, 1, 0.0, fractional).kind,
              MethodOutcome::Kind::EvaluationLimit);
    const auto unbounded = [](const std::vector<double>&, const std::vector<double>&) {
        return MethodOutcome::of(MethodOutcome::Kind::Unbounded);
    };
    EXPECT_EQ(branch_and_bound({0}, {1}, {1}, 10, 0.0, unbounded).kind,
              MethodOutcome::Kind::Unbounded);
    // An incumbent at the node limit comes back not converged.
    int calls = 0;
    const auto some = [&](const std::vector<double>&, const std::vector<double>& hi) {
        ++calls;
        if (calls == 1) return MethodOutcome::found({0.4}, 0.0, true);
        return MethodOutcome::found({hi[0] <= 0 ? 0.0 : 1.0}, 1.0, true);
    };
    const auto out = branch_and_bound({0}, {1}, {1}, 2, 0.0, some);
    ASSERT_EQ(out.kind, MethodOutcome::Kind::Found);
    EXPECT_FALSE(out.converged);
}

TEST(SplitMix64Test, FirstDrawsOfSeedZero) {
    SplitMix64 rng(0);
    EXPECT_EQ(rng.next(), 0xc0e16b163a85a4dcull);
    EXPECT_EQ(rng.next(), 0x890acd8dd443c47cull);
    EXPECT_DOUBLE_EQ(rng.uniform(), 0.7013033354721914);
}

}  // namespace solver_method_tests
}  // namespace calvix::engine
