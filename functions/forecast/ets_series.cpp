// functions/forecast/ets_series.cpp — options, timeline detection, slotting,
// aggregation, completion and seasonality detection.
#include "functions/forecast/ets_series.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/date_serial.h"

namespace calvix::functions::forecast {

namespace {

// One observation as read. A point without a value still marks its time: it takes part in finding
// the step and opens its slot, but adds nothing to the aggregation.
struct Point {
    double t;
    bool has_value;
    double value;
};

// An option argument: none when absent or left empty, else its truncated
// number (a non-finite number is #NUM!).
[[nodiscard]] calvix::Expected<std::optional<double>, ErrorKind> option_number(Args args,
                                                                               std::size_t pos) {
    // The outer Expected carries an error and the inner optional says whether an argument was
    // given, so callers test both, in that order.
    if (arg_omitted(args, pos)) return std::optional<double>{};
    auto x = arg_number(args, pos);
    if (!x) return std::unexpected(x.error());
    if (!std::isfinite(*x)) return std::unexpected(ErrorKind::Num);
    return std::optional<double>{std::trunc(*x)};
}

// Lets a scalar be read like an array of one. The span points into v, so v must outlive it.
std::span<const Value> elements_of(const Value& v) {
    if (v.is_array()) return v.as_array().data;
    return std::span<const Value>(&v, 1);
}

// Days in a month, with the 29 February 1900 the 1900 date system keeps.
int month_days(bool date_1904, std::int32_t year, std::int32_t month) {
    if (!date_1904 && year == 1900 && month == 2) return 29;
    return days_in_month(year, month).value_or(0);
}

// Numbers the months consecutively, so subtraction counts months across year ends: December 2023
// and January 2024 differ by 1.
std::int64_t month_index(const DateTimeParts& d) {
    return std::int64_t{d.year} * 12 + d.month - 1;
}

// Completes the slots, filled or not, in place.
void fill_missing_interpolate(std::vector<double>& values, const std::vector<bool>& filled) {
    const std::size_t n = values.size();
    std::size_t first = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (filled[i]) {
            first = i;
            break;
        }
    }
    if (first == n) return;
    for (std::size_t i = 0; i < first; ++i) values[i] = values[first];
    std::size_t prev = first;
    for (std::size_t i = first + 1; i < n; ++i) {
        if (!filled[i]) continue;
        const double y0 = values[prev];
        const double y1 = values[i];
        // Only unfilled slots lie between prev and i. Known values 10 and 16 with two slots
        // between them give 12 and 14.
        for (std::size_t j = prev + 1; j < i; ++j) {
            values[j] =
                y0 + static_cast<double>(j - prev) * (y1 - y0) / static_cast<double>(i - prev);
        }
        prev = i;
    }
    for (std::size_t i = prev + 1; i < n; ++i) values[i] = values[prev];
}

// Combines the values gathered on one step into its slot.
void aggregate_slot(EtsAggregation aggregation, std::vector<double>& gathered, double& slot,
                    bool& filled) {
    // Must come before the test for an empty list: a step whose time is present but whose values
    // are blank counts as 0 and is filled, while under the other aggregations it stays missing.
    if (aggregation == EtsAggregation::Count || aggregation == EtsAggregation::CountA) {
        slot = static_cast<double>(gathered.size());
        filled = true;
        gathered.clear();
        return;
    }
    if (gathered.empty()) return;
    filled = true;
    switch (aggregation) {
        case EtsAggregation::Average:
        case EtsAggregation::Sum: {
            double s = 0.0;
            for (double v : gathered) s += v;
            slot =
                aggregation == EtsAggregation::Sum ? s : s / static_cast<double>(gathered.size());
            break;
        }
        case EtsAggregation::Max:
            slot = *std::max_element(gathered.begin(), gathered.end());
            break;
        case EtsAggregation::Min:
            slot = *std::min_element(gathered.begin(), gathered.end());
            break;
        case EtsAggregation::Median: {
            // Sorting in place is fine because the list is emptied at the end of the function.
            std::sort(gathered.begin(), gathered.end());
            const std::size_t n = gathered.size();
            // An even count averages the two middle values: 1, 3, 5, 9 gives 4.
            slot = n % 2 == 1 ? gathered[n / 2] : (gathered[n / 2 - 1] + gathered[n / 2]) / 2.0;
            break;
        }
        case EtsAggregation::Count:
        case EtsAggregation::CountA:
            break;
    }
    // The caller reuses this one list for the next step, so values left in it would leak into that
    // step.
    gathered.clear();
}

std::optional<std::int64_t> rounded_position(const EtsTimeline& timeline, double x) {
    std::optional<double> p = timeline_position(timeline, x);
    // The bound keeps the cast to a 64-bit integer within range; a larger position is reported as
    // no position.
    if (!p || !std::isfinite(*p) || std::fabs(*p) > 9e15) return std::nullopt;
    return static_cast<std::int64_t>(std::round(*p));
}

}  // namespace

// Turns the raw arguments into settings. An omitted argument leaves its EtsOptions default in
// place, and a number outside the accepted set is #NUM!.
calvix::Expected<EtsOptions, ErrorKind> ets_options(Args args,
                                                    std::optional<std::size_t> seasonality_pos,
                                                    std::size_t data_completion_pos,
                                                    std::size_t aggregation_pos) {
    EtsOptions options;
    if (seasonality_pos) {
        auto s = option_number(args, *seasonality_pos);
        if (!s) return std::unexpected(s.error());
        if (*s) {
            const double v = **s;
            // The number is already truncated, so 1.9 selects Auto and -0.5 becomes -0.0, which
            // equals 0 and selects None.
            if (v == 1.0) {
                options.seasonality.kind = SeasonalityMode::Kind::Auto;
            } else if (v == 0.0) {
                options.seasonality.kind = SeasonalityMode::Kind::None;
            } else if (v >= 2.0 && v <= static_cast<double>(kMaxSeason)) {
                options.seasonality = {SeasonalityMode::Kind::Fixed, static_cast<std::int64_t>(v)};
            } else {
                return std::unexpected(ErrorKind::Num);
            }
        }
    }
    auto dc = option_number(args, data_completion_pos);
    if (!dc) return std::unexpected(dc.error());
    if (*dc) {
        if (**dc == 0.0) {
            options.data_completion = false;
        } else if (**dc != 1.0) {
            return std::unexpected(ErrorKind::Num);
        }
    }
    auto agg = option_number(args, aggregation_pos);
    if (!agg) return std::unexpected(agg.error());
    if (*agg) {
        constexpr EtsAggregation kByNumber[] = {EtsAggregation::Average, EtsAggregation::Average,
                                                EtsAggregation::Count,   EtsAggregation::CountA,
                                                EtsAggregation::Max,     EtsAggregation::Median,
                                                EtsAggregation::Min,     EtsAggregation::Sum};
        const double v = **agg;
        if (v < 0.0 || v > 7.0) return std::unexpected(ErrorKind::Num);
        // Indexed by the argument itself, so the order of the table is part of the contract; 0 and
        // 1 both mean Average.
        options.aggregation = kByNumber[static_cast<std::size_t>(v)];
    }
    return options;
}

// Pairs values with times, sorts them, finds the step, gathers each step's values into one slot,
// completes the gaps and settles the season. The order matters: slots need the timeline, and
// automatic seasonality needs the completed values.
calvix::Expected<EtsSeries, ErrorKind> ets_series(Args args, bool date_1904, std::size_t values_pos,
                                                  std::size_t timeline_pos,
                                                  const EtsOptions& options) {
    if (values_pos >= args.size() || timeline_pos >= args.size())
        return std::unexpected(ErrorKind::Value);
    const std::span<const Value> values = elements_of(args[values_pos].value);
    const std::span<const Value> times = elements_of(args[timeline_pos].value);
    if (values.size() != times.size()) return std::unexpected(ErrorKind::NA);
    if (values.size() > kMaxEtsPoints) return std::unexpected(ErrorKind::Num);

    std::vector<Point> points;
    points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Value& t = times[i];
        const Value& v = values[i];
        // The time is examined before the value, so when both cells of a pair hold errors the
        // time's error is returned.
        if (t.is_error()) return std::unexpected(t.as_error());
        // A pair with both cells blank is dropped, while a blank value beside a numeric time is
        // kept as a missing observation.
        if (v.is_empty()) {
            if (t.is_empty()) continue;
            if (!t.is_number()) return std::unexpected(ErrorKind::Value);
            points.push_back({t.as_number(), false, 0.0});
        } else if (v.is_number()) {
            if (!t.is_number()) return std::unexpected(ErrorKind::Value);
            points.push_back({t.as_number(), true, v.as_number()});
        } else if (v.is_error()) {
            return std::unexpected(v.as_error());
        } else {
            return std::unexpected(ErrorKind::Value);
        }
        if (!std::isfinite(points.back().t)) return std::unexpected(ErrorKind::Value);
    }
    // The slotting loop below relies on time order to see all points of a step together. The
    // stable sort keeps points with equal times in input order, so floating-point sums are added
    // in a repeatable order.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.t < b.t; });
    std::vector<double> distinct;
    for (const Point& p : points) {
        if (distinct.empty() || distinct.back() != p.t) distinct.push_back(p.t);
    }
    // A single distinct time gives no gap from which to derive a step.
    if (distinct.size() < 2) return std::unexpected(ErrorKind::Num);
    std::optional<EtsTimeline> timeline = detect_timeline_step(distinct, date_1904);
    if (!timeline) return std::unexpected(ErrorKind::Num);
    std::optional<std::int64_t> last = rounded_position(*timeline, distinct.back());
    // The upper bound is checked before the slots are allocated, because two close times and one
    // distant time could otherwise ask for an enormous vector.
    if (!last || *last < 1 || *last >= kMaxEtsSteps) return std::unexpected(ErrorKind::Num);

    const std::size_t slots = static_cast<std::size_t>(*last) + 1;
    EtsSeries series;
    series.values.assign(slots, 0.0);
    std::vector<bool> filled(slots, false);
    std::vector<double> gathered;
    // No step is open yet; -1 cannot equal a valid step, so the first point opens one without
    // closing another.
    std::int64_t current = -1;
    for (const Point& p : points) {
        std::optional<std::int64_t> step = rounded_position(*timeline, p.t);
        if (!step || *step < 0 || *step >= static_cast<std::int64_t>(slots))
            return std::unexpected(ErrorKind::Num);
        // A new step number means the previous step is complete. As the points are in time order,
        // a closed step does not come back.
        if (*step != current) {
            if (current >= 0) {
                // std::vector<bool> packs its elements and cannot hand out a bool&, hence the copy
                // out and back.
                bool f = filled[current];
                aggregate_slot(options.aggregation, gathered, series.values[current], f);
                filled[current] = f;
            }
            current = *step;
        }
        if (p.has_value) gathered.push_back(p.value);
    }
    {
        // The loop closes a step only when the next one begins, so the last step is closed here.
        bool f = filled[current];
        aggregate_slot(options.aggregation, gathered, series.values[current], f);
        filled[current] = f;
    }
    const std::size_t filled_count =
        static_cast<std::size_t>(std::count(filled.begin(), filled.end(), true));
    // At most 30 % of the slots may be missing: out of 10, 3 are accepted and 4 give #NUM!. The
    // check comes before completion and applies even when completion is turned off.
    if (filled_count == 0 ||
        static_cast<double>(slots - filled_count) > 0.3 * static_cast<double>(slots)) {
        return std::unexpected(ErrorKind::Num);
    }
    if (options.data_completion) fill_missing_interpolate(series.values, filled);
    // Without completion an unfilled slot stays 0.

    series.timeline = *timeline;
    // A month timeline has no fixed length in days, so the average is reported: 1 January to 1
    // March 2023 in two steps is 59 / 2 = 29.5.
    series.step_size = timeline->kind == TimelineKind::Numeric
                           ? timeline->step
                           : (distinct.back() - distinct.front()) / static_cast<double>(*last);
    switch (options.seasonality.kind) {
        case SeasonalityMode::Kind::Fixed:
            series.season = static_cast<std::uint64_t>(options.seasonality.length);
            break;
        case SeasonalityMode::Kind::None:
            series.season = 0;
            break;
        case SeasonalityMode::Kind::Auto:
            series.season = detect_seasonality(series.values);
            break;
    }
    return series;
}

// Expects the times in ascending order without duplicates. Tries a constant numeric step first and
// falls back to whole months, so evenly spaced dates are treated as plain numbers.
std::optional<EtsTimeline> detect_timeline_step(std::span<const double> v, bool date_1904) {
    if (v.size() < 2) return std::nullopt;
    double b = std::numeric_limits<double>::infinity();
    // The smallest gap is the candidate step; larger gaps then have to be multiples of it, which
    // allows for missing steps.
    for (std::size_t i = 1; i < v.size(); ++i) b = std::min(b, v[i] - v[i - 1]);
    if (b > 0.0 && std::isfinite(b)) {
        bool regular = true;
        for (std::size_t i = 1; i < v.size() && regular; ++i) {
            // Gaps of 1, 2 and 1 pass with a step of 1. Month starts with gaps of 31, 28 and 31
            // days fail, since 31 / 28 is about 1.107, and go on to the month test.
            const double q = (v[i] - v[i - 1]) / b;
            regular = std::fabs(q - std::round(q)) <= 1e-6;
        }
        if (regular) {
            EtsTimeline tl;
            tl.kind = TimelineKind::Numeric;
            tl.start = v.front();
            tl.step = b;
            tl.date_1904 = date_1904;
            return tl;
        }
    }
    // Whole months between dates.
    std::vector<std::int64_t> months;
    months.reserve(v.size());
    bool same_day = true;
    bool month_end = true;
    std::int32_t first_day = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The month test works on whole days, so a time of day rules it out.
        if (std::floor(v[i]) != v[i]) return std::nullopt;
        std::optional<DateTimeParts> d = serial_to_datetime(date_1904, v[i]);
        if (!d || d->day == 0) return std::nullopt;
        if (i == 0) first_day = d->day;
        same_day = same_day && d->day == first_day;
        // Tracked separately from same_day because month ends such as 31 January, 28 February and
        // 31 March share no day number.
        month_end = month_end && d->day == month_days(date_1904, d->year, d->month);
        months.push_back(month_index(*d));
    }
    if (!same_day && !month_end) return std::nullopt;
    std::int64_t step = 0;
    for (std::size_t i = 1; i < months.size(); ++i) {
        const std::int64_t diff = months[i] - months[i - 1];
        // Two dates in the same month cannot be placed on a monthly grid.
        if (diff <= 0) return std::nullopt;
        // Starting from 0 works because gcd(0, x) is x. Gaps of 3 and 6 months give a step of 3,
        // with one step missing in the longer gap.
        step = std::gcd(step, diff);
    }
    EtsTimeline tl;
    // When all dates share a day that is also each month's end, the shared day wins, and later
    // positions are measured from that day instead of the month's end.
    tl.kind = same_day ? TimelineKind::MonthDay : TimelineKind::MonthEnd;
    tl.anchor_day = static_cast<std::uint32_t>(first_day);
    tl.start_month = months.front();
    tl.month_step = step;
    tl.date_1904 = date_1904;
    return tl;
}

// Returns a fractional index counted from the first time, negative before it. It is empty only for
// a month timeline whose date cannot be resolved.
std::optional<double> timeline_position(const EtsTimeline& tl, double x) {
    if (tl.kind == TimelineKind::Numeric) return (x - tl.start) / tl.step;
    const double day_start = std::floor(x);
    std::optional<DateTimeParts> d = serial_to_datetime(tl.date_1904, day_start);
    if (!d || d->day == 0) return std::nullopt;
    const double dim = month_days(tl.date_1904, d->year, d->month);
    // The day that counts as exactly on a step in this month; an anchor of 31 becomes 30 in April.
    const double ref =
        tl.kind == TimelineKind::MonthDay ? std::min<double>(tl.anchor_day, dim) : dim;
    const double months = static_cast<double>(month_index(*d) - tl.start_month);
    // Days away from the reference day count as a fraction of the current month. With an anchor of
    // 15 January 2023 and a step of one month, 20 February is 1 + 5 / 28, about 1.18.
    return (months + (x - day_start + d->day - ref) / dim) / static_cast<double>(tl.month_step);
}

// Builds a timeline from times alone, in any order and with duplicates, under the same 30 % limit
// on missing steps that ets_series applies.
std::optional<EtsTimeline> timeline_from_values(std::span<const double> values, bool date_1904) {
    std::vector<double> v(values.begin(), values.end());
    for (double x : v) {
        if (!std::isfinite(x)) return std::nullopt;
    }
    std::sort(v.begin(), v.end());
    // std::unique removes only adjacent duplicates, so the sort has to come first.
    v.erase(std::unique(v.begin(), v.end()), v.end());
    std::optional<EtsTimeline> tl = detect_timeline_step(v, date_1904);
    if (!tl) return std::nullopt;
    std::optional<std::int64_t> last = rounded_position(*tl, v.back());
    if (!last || *last < 0 || *last >= kMaxEtsSteps) return std::nullopt;
    const double steps = static_cast<double>(*last + 1);
    if (steps - static_cast<double>(v.size()) > 0.3 * steps) return std::nullopt;
    // date_series_nth counts from this index, so a timeline that comes straight from
    // detect_timeline_step needs it set before being passed there.
    tl->last_index = *last;
    return tl;
}

// k is relative to the last time of the series: 0 gives that time, 1 the next step and -1 the one
// before.
std::optional<double> date_series_nth(const EtsTimeline& tl, std::int64_t k) {
    std::int64_t d = 0;
    if (__builtin_add_overflow(tl.last_index, k, &d)) return std::nullopt;
    if (tl.kind == TimelineKind::Numeric) {
        const double x = tl.start + static_cast<double>(d) * tl.step;
        if (!std::isfinite(x)) return std::nullopt;
        return x;
    }
    std::int64_t offset = 0;
    std::int64_t m = 0;
    // Builtins detect the overflow because signed overflow is undefined behaviour and could not be
    // tested afterwards.
    if (__builtin_mul_overflow(d, tl.month_step, &offset) ||
        __builtin_add_overflow(tl.start_month, offset, &m)) {
        return std::nullopt;
    }
    // Division in C++ truncates toward zero, so negative months are rounded down by hand: m = -1
    // gives year -1 and month 12.
    const std::int64_t year = m >= 0 ? m / 12 : -((-m + 11) / 12);
    const std::int64_t month = m - 12 * year + 1;
    // The year is narrowed to 32 bits for month_days below, so it must fit first.
    if (year < std::numeric_limits<std::int32_t>::min() ||
        year > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    std::int64_t day = 0;
    if (!tl.date_1904 && year == 1900 && month == 2) {
        day = tl.kind == TimelineKind::MonthEnd ? 29 : (tl.anchor_day < 30 ? tl.anchor_day : 29);
    } else {
        if (year < 1900) return std::nullopt;
        const int dim = month_days(tl.date_1904, static_cast<std::int32_t>(year),
                                   static_cast<std::int32_t>(month));
        // The anchor is cut to the month's length for this month only, so a series anchored on the
        // 31st falls on the 30th in April and returns to the 31st in May.
        day = tl.kind == TimelineKind::MonthEnd ? dim : std::min<std::int64_t>(tl.anchor_day, dim);
    }
    return date_to_serial(tl.date_1904, year, month, day);
}

// Removes a straight-line trend, then looks for the lag with the highest local peak in the
// autocorrelation of what remains. Returns 0 when no lag qualifies.
std::uint64_t detect_seasonality(std::span<const double> y) {
    const std::size_t n = y.size();
    if (n < 4) return 0;
    const double nn = static_cast<double>(n);
    const double xbar = (nn - 1.0) / 2.0;
    double ybar = 0.0;
    for (double v : y) ybar += v;
    ybar /= nn;
    double sxx = 0.0;
    double sxy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = static_cast<double>(i) - xbar;
        sxx += dx * dx;
        sxy += dx * (y[i] - ybar);
    }
    const double b = sxx > 0.0 ? sxy / sxx : 0.0;
    const double a = ybar - b * xbar;
    std::vector<double> r(n);
    double rss = 0.0;
    double syy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = y[i] - (a + b * static_cast<double>(i));
        rss += r[i] * r[i];
        syy += y[i] * y[i];
    }
    // A series that lies on its own trend line leaves only rounding noise, whose correlations mean
    // nothing, and an rss of 0 would be divided by below.
    if (!std::isfinite(rss) || rss <= std::max(syy, 2.2250738585072014e-308) * 1e-20) return 0;
    // A period must fit at least twice into the series. One lag beyond the limit is computed as
    // well, so that the last candidate can be compared with its right neighbour.
    const std::size_t maxlag = std::min<std::size_t>(n / 2, kMaxSeason);
    const std::size_t top = std::min(n - 1, maxlag + 1);
    std::vector<double> acf(top + 1);
    for (std::size_t k = 0; k <= top; ++k) {
        double s = 0.0;
        for (std::size_t t = 0; t + k < n; ++t) s += r[t] * r[t + k];
        // Divided by the full rss although longer lags sum fewer products, which damps long lags.
        acf[k] = s / rss;
    }
    // The bar falls as the series grows: 0.5 for 16 points, 0.2 for 100.
    double threshold = 2.0 / std::sqrt(nn);
    std::uint64_t period = 0;
    for (std::size_t lag = 2; lag <= maxlag; ++lag) {
        const double next =
            lag + 1 <= top ? acf[lag + 1] : -std::numeric_limits<double>::infinity();
        // The peak must rise strictly from the left but may be level with the right, so a plateau
        // is taken at its first lag. Each accepted peak raises the bar, so a later lag wins only
        // by being strictly higher, and equal peaks at 12 and 24 yield 12.
        if (acf[lag] > threshold && acf[lag] > acf[lag - 1] && acf[lag] >= next) {
            period = lag;
            threshold = acf[lag];
        }
    }
    return period;
}

}  // namespace calvix::functions::forecast
