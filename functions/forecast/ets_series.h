// functions/forecast/ets_series.h — turning a values range and a timeline
// range into a regular time series for the exponential-smoothing forecasts,
// the timeline arithmetic behind it, and seasonality detection.
//
// A timeline may be unsorted, repeat points, skip steps, or be a list of
// dates stepping by whole months. Preparation finds its step, places every
// point on a step, aggregates points sharing one, fills missing steps and,
// when asked, detects the seasonal period. Nothing here keeps state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/expected.h"
#include "functions/args.h"

namespace calvix::functions::forecast {

// At most this many points, and this many steps, per series.
inline constexpr std::size_t kMaxEtsPoints = 200'000;
inline constexpr std::int64_t kMaxEtsSteps = 200'000;
// The longest seasonal period that can be asked for or detected.
inline constexpr std::int64_t kMaxSeason = 8'760;

enum class TimelineKind : std::uint32_t {
    MonthEnd = 0,  // every date is the last day of its month
    MonthDay = 1,  // every date has the same day of month
    Numeric = 2,   // plain numbers, or dates a fixed number of days apart
};

struct EtsTimeline {
    TimelineKind kind = TimelineKind::Numeric;
    std::uint32_t anchor_day = 0;  // the first date's day of month (monthly kinds)
    double start = 0;              // Numeric: the first value
    double step = 1;               // Numeric: the step
    std::int64_t start_month = 0;  // monthly: year·12 + month − 1 of the first date
    std::int64_t month_step = 1;   // monthly: months per step
    bool date_1904 = false;
    std::int64_t last_index = 0;  // filled by timeline_from_values only
};

enum class EtsAggregation { Average, Count, CountA, Max, Median, Min, Sum };

struct SeasonalityMode {
    enum class Kind { Auto, None, Fixed } kind = Kind::Auto;
    std::int64_t length = 0;  // Fixed only
};

struct EtsOptions {
    SeasonalityMode seasonality;
    bool data_completion = true;  // interpolate missing steps; false: 0
    EtsAggregation aggregation = EtsAggregation::Average;
};

struct EtsSeries {
    std::vector<double> values;  // one per step, completed
    EtsTimeline timeline;
    double step_size = 0;  // the step in timeline units (days for monthly timelines)
    std::uint64_t season = 0;
};

// Argument positions of the options; a missing seasonality position means
// Auto. An option argument that is absent or left empty takes its default.
[[nodiscard]] calvix::Expected<EtsOptions, ErrorKind> ets_options(
    Args args, std::optional<std::size_t> seasonality_pos, std::size_t data_completion_pos,
    std::size_t aggregation_pos);

[[nodiscard]] calvix::Expected<EtsSeries, ErrorKind> ets_series(Args args, bool date_1904,
                                                                std::size_t values_pos,
                                                                std::size_t timeline_pos,
                                                                const EtsOptions& options);

// The regular timeline of ascending distinct values, or none.
std::optional<EtsTimeline> detect_timeline_step(std::span<const double> sorted_distinct,
                                                bool date_1904);
// x as a (fractional) number of steps from the timeline's start, or none when
// a monthly timeline cannot split x into a date.
std::optional<double> timeline_position(const EtsTimeline& timeline, double x);
// The timeline of a set of values, with last_index; none when the values are
// not finite, form no regular timeline, or leave more than 30% of steps empty.
std::optional<EtsTimeline> timeline_from_values(std::span<const double> values, bool date_1904);
// The timeline value k steps after the last one, or none.
std::optional<double> date_series_nth(const EtsTimeline& timeline, std::int64_t k);

// The period of the highest local autocorrelation peak of the detrended
// series above 2/√n (0 when there is none, or fewer than 4 values).
std::uint64_t detect_seasonality(std::span<const double> y);

}  // namespace calvix::functions::forecast
