// chart/axis/scale.cpp — scales, ticks and value ranges.
#include "chart/axis/scale.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/resolved_chart.h"

namespace calvix::chart {

namespace {

// Chooses axis ranges and steps, lists their ticks and places values along them. The range
// functions collect a minimum and maximum through widen, in the form axis_scale takes as its two
// ends. The resulting scale feeds axis_ticks for the tick values and value_fraction for positions.
// No state is kept between calls, and degenerate input gets a fallback instead of an error. This
// limit keeps the difference of two data values finite.
constexpr double kValueLimit = 1e300;
constexpr AxisScale kUnitScale{0, 1, 0.2};

// Infinity becomes 0 rather than the limit, so it does not stretch the axis.
double sane(double v) {
    return std::isfinite(v) ? std::clamp(v, -kValueLimit, kValueLimit) : 0.0;
}

void widen(std::optional<ValueRange>& range, double v) {
    if (std::isnan(v)) return;
    if (!range) {
        range = ValueRange{v, v};
        return;
    }
    range->first = std::min(range->first, v);
    range->second = std::max(range->second, v);
}

void widen_by_series(std::optional<ValueRange>& range, const ResolvedSeries& s) {
    for (const PointValue& p : s.values)
        if (p.valid) widen(range, p.value);
}

}  // namespace

double value_fraction(double v, double lo, double hi) {
    const double span = hi - lo;
    if (!std::isfinite(v) || !std::isfinite(span) || !(span > 0)) return 0;
    const double t = (v - lo) / span;
    return std::isfinite(t) ? std::clamp(t, -0.5, 1.5) : 0.0;
}

// Values off the scale land at most half a length outside: on 0 to 10, with start 100 and length
// 200, the value 20 is limited to 1.5 and gives 400.
float axis_position(double v, const AxisScale& scale, float start, float length) {
    return start + static_cast<float>(value_fraction(v, scale.lo, scale.hi)) * length;
}

AxisScale axis_scale(double a, double b, bool include_zero) {
    a = sane(a);
    b = sane(b);
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    if (include_zero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    } else {
        // Zero is included when the low end is below 5/6 of the high end: 80 to 100 starts at 0
        // because 80 < 83.3, while 90 to 100 does not. A single value also gets zero, which gives
        // it a span.
        if (lo > 0 && (lo == hi || lo < 5 * hi / 6)) lo = 0;
        if (hi < 0 && (hi == lo || hi > 5 * lo / 6)) hi = 0;
    }
    if (lo == hi) return kUnitScale;
    // An end at exactly zero gets no headroom, so bars can stand on the edge.
    const double pad = 0.05 * (hi - lo);
    if (lo < 0) lo -= pad;
    if (hi > 0) hi += pad;
    const double span = hi - lo;
    if (!std::isfinite(span) || !(span > 0)) return kUnitScale;
    // Candidates rise from a decade below 10^e, so the first that fits is the finest. For 0 to
    // 100, hi is 105 and e is 1; step 10 needs 11 intervals, step 20 needs 6, giving 0 to 120.
    const double e = std::floor(std::log10(span / 8));
    double step = span;
    for (int k = 0; k < 12; ++k) {
        static constexpr std::array<double, 3> kMantissas{1, 2, 5};
        const double t = kMantissas[k % 3] * std::pow(10.0, e - 1 + k / 3);
        if (!std::isfinite(t) || !(t > 0)) continue;
        if (std::ceil(hi / t - 1e-9) - std::floor(lo / t + 1e-9) <= 8) {
            step = t;
            break;
        }
    }
    // The 1e-9 tolerance keeps rounding noise from adding a whole step to an end already on a
    // multiple.
    double lo2 = std::floor(lo / step + 1e-9) * step;
    double hi2 = std::ceil(hi / step - 1e-9) * step;
    if (std::fabs(lo2) < 1e-9 * step) lo2 = 0;
    if (std::fabs(hi2) < 1e-9 * step) hi2 = 0;
    if (std::isfinite(lo2) && std::isfinite(hi2) && lo2 < hi2) return {lo2, hi2, step};
    return {lo, hi, span};
}

std::vector<double> axis_ticks(const AxisScale& s) {
    const double span = s.hi - s.lo;
    if (!std::isfinite(span) || !(span > 0) || !std::isfinite(s.step) || !(s.step > 0))
        return {s.lo};
    const double c = std::round(span / s.step);
    const std::size_t n =
        c < 2 ? 1 : static_cast<std::size_t>(std::min(c, static_cast<double>(kMaxTickIntervals)));
    std::vector<double> ticks;
    ticks.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        // Working from the index instead of adding the step repeatedly keeps rounding errors from
        // building up.
        double v = std::round((s.lo + static_cast<double>(i) * s.step) / s.step) * s.step;
        if (std::fabs(v) < 1e-9 * s.step) v = 0;
        ticks.push_back(v);
    }
    return ticks;
}

std::optional<ValueRange> series_value_range(std::span<const ResolvedSeries* const> series) {
    std::optional<ValueRange> range;
    // The pointers are dereferenced unchecked, so none may be null.
    for (const ResolvedSeries* s : series) widen_by_series(range, *s);
    return range;
}

std::optional<ValueRange> series_value_range(std::span<const ResolvedSeries> series) {
    std::optional<ValueRange> range;
    for (const ResolvedSeries& s : series) widen_by_series(range, s);
    return range;
}

std::optional<ValueRange> step_value_range(std::span<const std::pair<double, double>> steps) {
    std::optional<ValueRange> range;
    for (const auto& [start, end] : steps) {
        widen(range, start);
        widen(range, end);
    }
    return range;
}

std::optional<ValueRange> pair_range_step(std::optional<ValueRange> range,
                                          std::optional<std::pair<double, double>> pair,
                                          bool second_only) {
    if (!pair) return range;
    if (!second_only) widen(range, pair->first);
    widen(range, pair->second);
    return range;
}

std::vector<CategorySpan> category_groups(std::span<const std::string> level, std::size_t n) {
    std::vector<CategorySpan> spans;
    if (n == 0) return spans;
    std::size_t start = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // A level shorter than n extends its last group: "A", "", "B" with n = 4 gives 0 to 2 and
        // 2 to 4.
        if (i < level.size() && !level[i].empty()) {
            spans.push_back({start, i});
            start = i;
        }
    }
    spans.push_back({start, n});
    return spans;
}

}  // namespace calvix::chart
