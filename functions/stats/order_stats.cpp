// functions/stats/order_stats.cpp — selection-based order statistics and
// the modes.
#include "functions/stats/order_stats.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace calvix::functions::stats {

namespace {

constexpr double kHalfMax = 8.988465674311579e307;

// The element that index i holds in the sorted list; the list is left
// partitioned around i.
double nth(std::vector<double>& xs, std::size_t i) {
    std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(i), xs.end());
    return xs[i];
}

// Sorted element b and the interpolation (x − b)·(v[b+1] − v[b]) + v[b] at
// fractional position x.
double interpolate(std::vector<double>& xs, double x) {
    const double b = std::floor(x);
    const std::size_t i = static_cast<std::size_t>(b);
    const double c = nth(xs, i);
    if (x - b > 0.0 && i + 1 < xs.size()) {
        // After nth_element, the next sorted element is the least of the tail.
        const double next =
            *std::min_element(xs.begin() + static_cast<std::ptrdiff_t>(i) + 1, xs.end());
        return (x - b) * (next - c) + c;
    }
    return c;
}

}  // namespace

Selected median_of(std::vector<double> xs) {
    const std::size_t n = xs.size();
    if (n == 0) return std::unexpected(ErrorKind::Num);
    if (n == 1) return xs[0];
    const double a = nth(xs, n / 2);
    if (n % 2 == 1) return a;
    const double b = *std::max_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n / 2));
    if (std::fabs(a) <= kHalfMax && std::fabs(b) <= kHalfMax) return (a + b) * 0.5;
    return a * 0.5 + b * 0.5;
}

Selected select_kth(std::vector<double> xs, double k, bool largest) {
    k = std::ceil(k);
    const double n = static_cast<double>(xs.size());
    if (std::isnan(k) || k < 1.0 || k > n) return std::unexpected(ErrorKind::Num);
    const std::size_t kk = static_cast<std::size_t>(k);
    return nth(xs, largest ? xs.size() - kk : kk - 1);
}

Selected percentile_inc(std::vector<double> xs, double k) {
    if (xs.empty() || !(k >= 0.0 && k <= 1.0)) return std::unexpected(ErrorKind::Num);
    return interpolate(xs, k * static_cast<double>(xs.size() - 1));
}

Selected percentile_exc(std::vector<double> xs, double k) {
    if (!(k > 0.0 && k < 1.0) || xs.empty()) return std::unexpected(ErrorKind::Num);
    const double x = k * static_cast<double>(xs.size() + 1);
    if (!(x >= 1.0 && x <= static_cast<double>(xs.size()))) return std::unexpected(ErrorKind::Num);
    return interpolate(xs, x - 1.0);
}

Selected quartile_inc(std::vector<double> xs, double quart) {
    const double q = std::trunc(quart);
    if (!(q >= 0.0 && q <= 4.0)) return std::unexpected(ErrorKind::Num);
    return percentile_inc(std::move(xs), q * 0.25);
}

Selected quartile_exc(std::vector<double> xs, double quart) {
    const double q = std::trunc(quart);
    if (!(q >= 1.0 && q <= 3.0)) return std::unexpected(ErrorKind::Num);
    return percentile_exc(std::move(xs), q * 0.25);
}

std::vector<double> mode_values(const std::vector<double>& xs) {
    // Distinct values in order of first occurrence with their counts; the map
    // finds an exactly equal value (−0 and +0 are one key, as == has it).
    std::vector<double> values;
    std::vector<std::size_t> counts;
    std::unordered_map<double, std::size_t> where;
    std::size_t best = 0;
    for (double x : xs) {
        const double key = x == 0.0 ? 0.0 : x;
        auto [it, inserted] = where.try_emplace(key, values.size());
        if (inserted) {
            values.push_back(x);
            counts.push_back(1);
            best = std::max<std::size_t>(best, 1);
        } else {
            best = std::max(best, ++counts[it->second]);
        }
    }
    std::vector<double> modes;
    if (best < 2) return modes;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (counts[i] == best) modes.push_back(values[i]);
    }
    return modes;
}

Selected first_mode(const std::vector<double>& xs) {
    std::vector<double> modes = mode_values(xs);
    if (modes.empty()) return std::unexpected(ErrorKind::NA);
    return modes.front();
}

}  // namespace calvix::functions::stats
