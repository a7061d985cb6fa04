// chart/axis/scale.h — nice axis ranges and steps, their ticks, the value
// range of series, and the placement of a value along an axis.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace calvix::chart {

struct ResolvedSeries;

struct AxisScale {
    double lo = 0;
    double hi = 1;
    double step = 0.2;

    friend bool operator==(const AxisScale&, const AxisScale&) = default;
};

// The most intervals between ticks on one axis (so at most 51 ticks).
inline constexpr std::size_t kMaxTickIntervals = 50;

using ValueRange = std::pair<double, double>;  // min, max

// Where `v` falls on the scale lo … hi as a fraction of the axis, limited to
// [-0.5, 1.5]; 0 for a value that is not finite or a span that is not finite
// and positive.
double value_fraction(double v, double lo, double hi);

// The position of `v` on an axis of `length` starting at `start`.
float axis_position(double v, const AxisScale& scale, float start, float length);

// A range with some headroom, snapped to a step of 1, 2 or 5 times a power
// of ten giving at most eight intervals; zero is drawn in when asked or when
// the data lie close enough to it.
AxisScale axis_scale(double a, double b, bool include_zero);

// lo, lo + step, … up to hi (at most 51 values), each snapped to the step.
std::vector<double> axis_ticks(const AxisScale& scale);

// The smallest and largest valid point of all the series; none without one.
std::optional<ValueRange> series_value_range(std::span<const ResolvedSeries* const> series);
std::optional<ValueRange> series_value_range(std::span<const ResolvedSeries> series);

// The smallest and largest start or end of (start, end) steps.
std::optional<ValueRange> step_value_range(std::span<const std::pair<double, double>> steps);

// `range` widened by both numbers of `pair`, or by its second alone; NaN
// never widens it, and the first number taken starts it.
std::optional<ValueRange> pair_range_step(std::optional<ValueRange> range,
                                          std::optional<std::pair<double, double>> pair,
                                          bool second_only);

// A category group: categories start … end - 1.
struct CategorySpan {
    std::size_t start = 0;
    std::size_t end = 0;

    friend bool operator==(const CategorySpan&, const CategorySpan&) = default;
};

// Groups of an outer category level: a group starts at 0 and at every
// category whose level text is not empty.
std::vector<CategorySpan> category_groups(std::span<const std::string> level, std::size_t n);

}  // namespace calvix::chart
