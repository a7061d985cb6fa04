// functions/finance/yield_solver.h — the yield at which a security's price
// meets a given price, by bracketing and bisection (YIELD, ODDFYIELD).
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace calvix::functions {

namespace yield_detail {

// The price is a falling function of the yield (every cash flow is
// positive). Once a stretch [below, above] around the crossing is known with
// the price at `below` above the target and at `above` below it, each by a
// margin far beyond the price's rounding, every halving point outside the
// stretch is decided by where it lies, exactly as computing its price would
// decide it. Halving points inside the stretch are still priced.
struct Crossing {
    double below = 0, above = 0;
};

// Secant steps from the current bracket estimate the crossing; the stretch
// around it is then checked by pricing its two ends. Nothing when the
// estimate leaves the bracket or the check fails: the caller prices every
// point, as it would anyway.
template <class Price>
std::optional<Crossing> locate_crossing(Price& price, double target, double lo, double p_lo,
                                        double hi, double p_hi) {
    double a = lo, fa = p_lo - target;
    double b = hi, fb = p_hi - target;
    double slope = 0;
    for (int i = 0; i < 8; ++i) {
        if (fb == fa) return std::nullopt;
        slope = (fb - fa) / (b - a);
        const double c = b - fb / slope;
        if (!(c > lo && c < hi)) return std::nullopt;
        a = b;
        fa = fb;
        b = c;
        fb = price(c) - target;
        if (!std::isfinite(fb)) return std::nullopt;
        if (std::fabs(b - a) < 1e-15 * std::max(1.0, std::fabs(b))) break;
    }
    if (!(slope < 0.0)) return std::nullopt;
    // The price moves by |slope| x width across the stretch; make that four
    // margins wide. The margin is a millionth of a millionth of the
    // target, hundreds of times the rounding of a price.
    const double margin = 1e-12 * std::max(1.0, std::fabs(target));
    const double half_width = std::max(4.0 * margin / -slope, 1e-15 * std::max(1.0, std::fabs(b)));
    Crossing c{b - half_width, b + half_width};
    if (!(price(c.below) - target > margin && target - price(c.above) > margin))
        return std::nullopt;
    return c;
}

}  // namespace yield_detail

// The upper end starts at 1 and doubles while the price there is still above
// `target` (at most 60 times); the lower end is -0.999999 frequency. Unless
// the two ends bracket the target, nothing. Then 200 halvings: a halving
// point whose price is above the target becomes the lower end, any other the
// upper end; the answer is the midpoint of the final bracket. Once a halving
// leaves the bracket as it was, every later one would too, so the loop stops
// there with the same answer.
template <class Price>
std::optional<double> yield_for_price(Price&& price, double target, int frequency) {
    double upper = 1.0;
    double p_upper = price(upper);
    for (int i = 0; i < 60 && p_upper > target; ++i) {
        upper *= 2.0;
        p_upper = price(upper);
    }
    double lower = -0.999999 * frequency;
    double p_lower = price(lower);
    if (!(p_lower - target >= 0.0 && p_upper - target <= 0.0)) return std::nullopt;
    // Halvings far from the crossing are decided without a price once the
    // bracket is narrow enough for the secant steps to find it.
    constexpr double kLocateWidth = 0.1;
    std::optional<yield_detail::Crossing> crossing;
    bool located = false;
    for (int i = 0; i < 200; ++i) {
        if (!located && upper - lower < kLocateWidth && std::isfinite(p_lower) &&
            std::isfinite(p_upper)) {
            crossing = yield_detail::locate_crossing(price, target, lower, p_lower, upper, p_upper);
            located = true;
        }
        const double mid = (lower + upper) / 2.0;
        const double old_lower = lower;
        const double old_upper = upper;
        bool above = false;
        double p_mid = 0;
        if (crossing && mid < crossing->below) {
            above = true;
        } else if (crossing && mid > crossing->above) {
            above = false;
        } else {
            p_mid = price(mid);
            above = p_mid > target;
        }
        if (above) {
            lower = mid;
            p_lower = p_mid;
        } else {
            upper = mid;
            p_upper = p_mid;
        }
        if (lower == old_lower && upper == old_upper) break;
    }
    return (lower + upper) / 2.0;
}

}  // namespace calvix::functions
