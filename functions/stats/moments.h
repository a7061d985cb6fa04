// functions/stats/moments.h — sums, means and squared deviations of a number
// list, shared by the descriptive, test and aggregate functions.
//
// Every sum runs left to right in list order, and deviations are taken in a
// second pass after the mean is known, so results do not depend on how the
// caller grouped its data.
#pragma once

#include <span>

#include "core/expected.h"
#include "core/value.h"

namespace calvix::functions::stats {

// Σx, left to right.
double left_sum(std::span<const double> xs) noexcept;
// Σx / n (NaN for an empty list).
double mean_of(std::span<const double> xs) noexcept;
// Σ(x − mean)², left to right.
double squared_deviations(std::span<const double> xs, double mean) noexcept;
// Σ(x − mean)² / (n − 1); fewer than 2 numbers is #DIV/0!.
[[nodiscard]] calvix::Expected<double, ErrorKind> sample_variance(
    std::span<const double> xs) noexcept;

}  // namespace calvix::functions::stats
