// functions/finance/yield_solver.h — the yield at which a security's price
// meets a given price, by bracketing and bisection (YIELD, ODDFYIELD).
#pragma once

#include <optional>

namespace calvix::functions {

// The upper end starts at 1 and doubles while the price there is still above
// `target` (at most 60 times); the lower end is -0.999999 frequency. Unless
// the two ends bracket the target, nothing. Then 200 halvings; the answer is
// the midpoint of the final bracket. Once a halving leaves the bracket as it
// was, every later one would too, so the loop stops there with the same
// answer.
template <class Price>
std::optional<double> yield_for_price(Price&& price, double target, int frequency) {
    double upper = 1.0;
    for (int i = 0; i < 60 && price(upper) > target; ++i) upper *= 2.0;
    double lower = -0.999999 * frequency;
    if (!(price(lower) - target >= 0.0 && price(upper) - target <= 0.0)) return std::nullopt;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lower + upper) / 2.0;
        const double old_lower = lower;
        const double old_upper = upper;
        if (price(mid) > target) {
            lower = mid;
        } else {
            upper = mid;
        }
        if (lower == old_lower && upper == old_upper) break;
    }
    return (lower + upper) / 2.0;
}

}  // namespace calvix::functions
