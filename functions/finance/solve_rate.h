// functions/finance/solve_rate.h — solve_rate, the rate finder behind RATE,
// IRR and XIRR.
//
// Newton's method from a fixed list of start values, with a central-difference
// derivative, then bisection on a fixed grid when every start fails. The work
// is bounded: at most 10 starts of 200 steps, 15 grid pairs and 200 halvings.
// Failure is a value (nothing), never a partial answer.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <optional>

namespace calvix::functions {

// A function that can also give f(r), f(r + h) and f(r - h) in one go, in
// that order, more cheaply than three calls (XIRR's sums share their work).
template <class F>
concept ThreePointFunction = requires(F& f, double r, double h) {
    { f.three_points(r, h) } -> std::same_as<std::array<double, 3>>;
};

// f(r), f(r + h) and f(r - h).
template <class F>
std::array<double, 3> three_points(F& f, double r, double h) {
    if constexpr (ThreePointFunction<F>) {
        return f.three_points(r, h);
    } else {
        const double at = f(r);
        if (!std::isfinite(at)) return {at, at, at};
        return {at, f(r + h), f(r - h)};
    }
}

template <class F>
std::optional<double> solve_rate(F&& f, double guess) {
    constexpr int kNewtonSteps = 200;
    constexpr int kHalvings = 200;
    // The first Newton step starts at the guess: its three points also give
    // f(guess), which sets the acceptance tolerance.
    const double h_guess = std::max(std::fabs(guess), 0.001) * 1e-6;
    const std::array<double, 3> at_guess = three_points(f, guess, h_guess);
    const double f_guess = at_guess[0];
    const double scale = std::isnan(f_guess) ? 1e12 : std::min(std::fabs(f_guess), 1e12);
    const double tolerance = (scale + 1.0) * 1e-7;

    const std::array<double, 10> starts{guess, 0.1, 0.01, 0.5, -0.5, 1.0, 0.001, 5.0, -0.9, 10.0};
    bool first = true;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        double r = starts[s];
        // A start equal to an earlier one would retrace that start's steps
        // exactly, to the same abandonment (the default guess is also the
        // second start).
        if (std::find(starts.begin(), starts.begin() + s, r) != starts.begin() + s) continue;
        for (int step = 0; step < kNewtonSteps; ++step) {
            const double h = std::max(std::fabs(r), 0.001) * 1e-6;
            const auto [fr, up, down] = first ? at_guess : three_points(f, r, h);
            first = false;
            if (!std::isfinite(fr)) break;
            const double slope = (up - down) / (2.0 * h);
            if (slope == 0.0 || !std::isfinite(slope)) break;
            double next = r - fr / slope;
            if (next <= -1.0) {
                next = (r - 1.0) / 2.0;
                if (next <= -1.0) next = -0.999999999;
            }
            if (std::fabs(next - r) < 1e-12 * std::max(std::fabs(next), 1.0)) {
                const double f_next = f(next);
                if (next > -1.0 && std::isfinite(f_next) && std::fabs(f_next) < tolerance)
                    return next;
                break;
            }
            r = next;
        }
    }

    const std::array<double, 16> grid{-0.999999, -0.99, -0.9, -0.5, -0.2, 0.0,  0.05,  0.1,
                                      0.2,       0.5,   1.0,  2.0,  5.0,  10.0, 100.0, 1000.0};
    // Each grid point's value serves the pair to its left and to its right.
    double f_right = f(grid[0]);
    for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
        double a = grid[i];
        double b = grid[i + 1];
        const double fa = f_right;
        const double fb = f(b);
        f_right = fb;
        if (!std::isfinite(fa) || !std::isfinite(fb) || fa * fb > 0.0) continue;
        const bool a_non_negative = fa >= 0.0;
        for (int k = 0; k < kHalvings; ++k) {
            const double mid = (a + b) / 2.0;
            if ((f(mid) >= 0.0) == a_non_negative) {
                a = mid;
            } else {
                b = mid;
            }
        }
        return (a + b) / 2.0;
    }
    return std::nullopt;
}

}  // namespace calvix::functions
