// engine/command_families/solver/branch_bound.cpp — the depth-first integer search over a
// relaxation solver.
#include "engine/command_families/solver/branch_bound.h"

#include <cmath>
#include <optional>

namespace calvix::engine {

// Finds an integer solution by solving relaxations depth first from an explicit stack, tightening
// one variable's bounds at each split. The best integral point so far, the incumbent, prunes nodes
// that cannot improve on it enough. Objectives are minimised throughout. Running out of nodes or
// evaluations still returns the incumbent, marked as not converged.
MethodOutcome branch_and_bound(const std::vector<double>& lower, const std::vector<double>& upper,
                               const std::vector<std::uint8_t>& integer, std::uint64_t node_limit,
                               double tol, Relaxation relax, BranchStats* stats) {
    using Kind = MethodOutcome::Kind;
    struct Node {
        std::vector<double> lower;
        std::vector<double> upper;
        bool root = false;
    };
    std::vector<Node> stack;
    stack.push_back({lower, upper, true});
    std::optional<MethodOutcome> incumbent;
    bool not_converged = false;
    std::uint64_t solved = 0;
    bool limit_stop = false;
    while (!stack.empty()) {
        Node node = std::move(stack.back());
        stack.pop_back();
        // Tested with a node in hand, so a tree that empties exactly at the limit still counts as
        // fully searched.
        if (solved >= node_limit) {
            limit_stop = true;
            break;
        }
        MethodOutcome out = relax(node.lower, node.upper);
        ++solved;
        if (out.kind == Kind::Infeasible) continue;
        if (out.kind == Kind::Unbounded) {
            if (node.root) {
                if (stats) stats->nodes = solved;
                return MethodOutcome::of(Kind::Unbounded);
            }
            continue;
        }
        if (out.kind == Kind::EvaluationLimit) {
            limit_stop = true;
            break;
        }
        if (!out.converged) not_converged = true;
        const double z = out.objective;
        if (incumbent) {
            const double zz = incumbent->objective;
            // Cuts nodes that do not beat the incumbent by the relative tolerance plus a small
            // rounding margin: with an incumbent of 100 and tol 0.01, 99 is cut and 98.5 is
            // explored.
            if (z >= zz - std::max(std::abs(zz), 1e-12) * tol - (std::abs(zz) + 1) * 1e-9) continue;
        }
        const std::size_t n = std::min(integer.size(), out.values.size());
        std::size_t branch = n;
        double widest = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (integer[i] != 1) continue;
            const double d = std::abs(out.values[i] - std::round(out.values[i]));
            // Picks the variable farthest from an integer, the later one on a tie; distances up to
            // 1e-6 count as integral.
            if (d > 1e-6 && d >= widest) {
                widest = d;
                branch = i;
            }
        }
        if (branch == n) {
            std::vector<double> x(out.values.begin(), out.values.begin() + n);
            for (std::size_t i = 0; i < n; ++i)
                if (integer[i] == 1) x[i] = std::round(x[i]);
            incumbent = MethodOutcome::found(std::move(x), z, true);
            continue;
        }
        const double xi = out.values[branch];
        const double fl = std::floor(xi), ce = std::ceil(xi);
        Node down{node.lower, node.upper, false};
        Node up{std::move(node.lower), std::move(node.upper), false};
        // No integer lies between floor and ceiling, so the split loses none: 2.3 gives one child
        // an upper bound of 2 and the other a lower bound of 3.
        if (branch < down.upper.size()) {
            const double u = std::min(down.upper[branch], fl);
            if (!std::isnan(u)) down.upper[branch] = u;
        }
        if (branch < up.lower.size()) {
            const double l = std::max(up.lower[branch], ce);
            if (!std::isnan(l)) up.lower[branch] = l;
        }
        // The last push is popped first, so the nearer side is searched first: down for 2.3, up
        // for 2.5.
        if (xi - fl < 0.5) {
            stack.push_back(std::move(up));
            stack.push_back(std::move(down));
        } else {
            stack.push_back(std::move(down));
            stack.push_back(std::move(up));
        }
    }
    if (stats) stats->nodes = solved;
    if (limit_stop) {
        if (incumbent) {
            incumbent->converged = false;
            return std::move(*incumbent);
        }
        return MethodOutcome::of(Kind::EvaluationLimit);
    }
    if (incumbent) {
        incumbent->converged = !not_converged;
        return std::move(*incumbent);
    }
    // Infeasibility is reported only if no relaxation stopped short of converging.
    return MethodOutcome::of(not_converged ? Kind::EvaluationLimit : Kind::Infeasible);
}

}  // namespace calvix::engine
