// functions/stats/moments.cpp — sums, means and two-pass squared deviations.
#include "functions/stats/moments.h"

namespace calvix::functions::stats {

// Shared with mean_of, so a mean has exactly the rounding of this sum.
double left_sum(std::span<const double> xs) noexcept {
    double s = 0.0;
    for (double x : xs) s += x;
    return s;
}

double mean_of(std::span<const double> xs) noexcept {
    return left_sum(xs) / static_cast<double>(xs.size());
}

double squared_deviations(std::span<const double> xs, double mean) noexcept {
    double ss = 0.0;
    for (double x : xs) {
        const double d = x - mean;
        ss += d * d;
    }
    return ss;
}

calvix::Expected<double, ErrorKind> sample_variance(std::span<const double> xs) noexcept {
    // Checked before the division: one number would divide by 0, and for an empty list the
    // unsigned size() - 1 would wrap around.
    if (xs.size() < 2) return std::unexpected(ErrorKind::Div0);
    // For 2, 4, 6 the mean is 4, the squares add up to 8, and 8 / 2 gives 4.
    return squared_deviations(xs, mean_of(xs)) / static_cast<double>(xs.size() - 1);
}

}  // namespace calvix::functions::stats
