// functions/tests/ets_series_test.cpp — preparing a regular series for the
// exponential-smoothing forecasts: options, timeline kinds, aggregation,
// completion, refusals and seasonality detection.
#include "functions/forecast/ets_series.h"

#include <gtest/gtest.h>

#include <cmath>

#include "functions/tests/stats_values.h"

namespace calvix::functions::forecast {
namespace {

using namespace testing;

// values and timeline as the first two arguments, options after them.
[[nodiscard]] calvix::Expected<EtsSeries, ErrorKind> prepare(
    Value values, Value timeline, std::vector<FunctionArg> options = {}) {
    std::vector<FunctionArg> args = {written(std::move(values)), written(std::move(timeline))};
    for (FunctionArg& o : options) args.push_back(std::move(o));
    // The numbers are positions in args: seasonality at 2, completion at 3, aggregation at 4.
    // Callers may pass fewer options, and positions past the end then count as left out.
    auto opts = ets_options(args, 2, 3, 4);
    // A bad option is reported before the series is looked at.
    if (!opts) return std::unexpected(opts.error());
    return ets_series(args, false, 0, 1, *opts);
}

// Turns either outcome into one string, so a single table can expect values such as "10,20,30" or
// an error such as "#NUM!". The comma goes in only once something has been written.
std::string shown(const calvix::Expected<EtsSeries, ErrorKind>& s) {
    if (!s) return std::string(error_literal(s.error()));
    std::string out;
    for (double v : s->values) out += (out.empty() ? "" : ",") + show(num(v));
    return out;
}

TEST(EtsSeries, CompletionAndAggregation) {
    const Value gap_values = col_of({10, 20, 30, 50});
    const Value gap_times = col_of({1, 2, 3, 5});
    const Value dup_values = col_of({1, 2, 4, 5});
    const Value dup_times = col_of({1, 2, 2, 3});
    const Value holes = arr(3, 1, {num(5), Value(), num(7)});
    // The options stand in the order seasonality, completion, aggregation; omitted() holds a place
    // so that a later one can be given alone.
    struct Case {
        Value values, times;
        std::vector<FunctionArg> options;
        std::string expected;
    };
    // Time 4 is missing from the first series: completion fills in (30 + 50) / 2 = 40 by default,
    // or 0 when told to. Time 2 occurs twice with 2 and 4, which aggregation joins: average 3 by
    // default, 7 sums to 6, 2 counts 2, 4 takes the larger and 6 the smaller. 7.9 is cut to 7.
    // Counting turns a blank value into 0, so it is no longer a gap.
    const Case cases[] = {
        {gap_values, gap_times, {}, "10,20,30,40,50"},
        {gap_values, gap_times, {omitted(), n(0)}, "10,20,30,0,50"},
        {dup_values, dup_times, {}, "1,3,5"},
        {dup_values, dup_times, {omitted(), omitted(), n(7)}, "1,6,5"},
        {dup_values, dup_times, {omitted(), omitted(), n(2)}, "1,2,1"},
        {dup_values, dup_times, {omitted(), omitted(), n(7.9)}, "1,6,5"},
        {dup_values, dup_times, {omitted(), omitted(), n(4)}, "1,4,5"},
        {dup_values, dup_times, {omitted(), omitted(), n(6)}, "1,2,5"},
        {holes, col_of({1, 2, 3}), {omitted(), omitted(), n(2)}, "1,0,1"},
        // One step of three missing is more than the 30% that may be filled in.
        {holes, col_of({1, 2, 3}), {omitted(), omitted(), n(1)}, "#NUM!"},
        {arr(4, 1, {num(5), Value(), num(7), num(8)}), col_of({1, 2, 3, 4}), {}, "5,6,7,8"},
        // Unsorted timelines are sorted first; a row pairs with a column.
        {row_of({30, 10, 20}), col_of({3, 1, 2}), {}, "10,20,30"},
        {col_of({1, 2, 3}), col_of({10, 11.5, 13}), {}, "1,2,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(shown(prepare(c.values, c.times, c.options)), c.expected);
    }
}

// The first timeline has step 1 and runs from 1 to 10, so six of ten places are empty, well over
// the 30% limit. Gaps of 31.5 and 27.5, or of 2 and 7, share no step, and two equal times leave no
// gap to measure. The last four cases are options just outside their ranges.
TEST(EtsSeries, Refusals) {
    struct Case {
        Value values, times;
        std::vector<FunctionArg> options;
        std::string expected;
    };
    const Case cases[] = {
        {col_of({1, 2, 3, 4}), col_of({1, 3, 4, 10}), {}, "#NUM!"},
        {col_of({1, 2, 3, 4}), col_of({1, 2, 3, 4, 5}), {}, "#N/A"},
        {arr(2, 1, {txt("a"), num(2)}), col_of({1, 2}), {}, "#VALUE!"},
        {arr(2, 1, {num(1), num(2)}), arr(2, 1, {txt("x"), num(2)}), {}, "#VALUE!"},
        {arr(2, 1, {num(1), num(2)}), arr(2, 1, {err(ErrorKind::Ref), num(2)}), {}, "#REF!"},
        {col_of({1, 2, 3}), col_of({10, 41.5, 69}), {}, "#NUM!"},
        {col_of({1, 2, 3}), col_of({44927, 44929, 44936}), {}, "#NUM!"},
        {col_of({1, 1}), col_of({5, 5}), {}, "#NUM!"},
        {col_of({1, 2, 3}), col_of({1, 2, 3}), {n(8761)}, "#NUM!"},
        {col_of({1, 2, 3}), col_of({1, 2, 3}), {n(-1)}, "#NUM!"},
        {col_of({1, 2, 3}), col_of({1, 2, 3}), {omitted(), n(2)}, "#NUM!"},
        {col_of({1, 2, 3}), col_of({1, 2, 3}), {omitted(), omitted(), n(8)}, "#NUM!"},
    };
    for (const Case& c : cases) {
        // Most cases expect #NUM!, so the timeline tells more about a failing case than the
        // expected text would.
        SCOPED_TRACE(show(c.times));
        EXPECT_EQ(shown(prepare(c.values, c.times, c.options)), c.expected);
    }
    // An empty value opposite an empty timeline cell is skipped.
    EXPECT_EQ(
        shown(prepare(arr(3, 1, {num(1), Value(), num(2)}), arr(3, 1, {num(1), Value(), num(2)}))),
        "1,2");
}

TEST(EtsSeries, MonthlyAndDailyTimelines) {
    // These are 31 January, 28 February, 31 March and 30 April 2023. The day number changes, yet
    // each is the last of its month, which makes the step one month.
    auto month_end = detect_timeline_step(std::vector<double>{44957, 44985, 45016, 45046}, false);
    ASSERT_TRUE(month_end);
    EXPECT_EQ(month_end->kind, TimelineKind::MonthEnd);
    EXPECT_EQ(month_end->month_step, 1);
    // The 15th of January, March and May 2023: gaps of 59 and 61 days, but exactly two months
    // each.
    auto month_day = detect_timeline_step(std::vector<double>{44941, 45000, 45061}, false);
    ASSERT_TRUE(month_day);
    EXPECT_EQ(month_day->kind, TimelineKind::MonthDay);
    EXPECT_EQ(month_day->month_step, 2);
    EXPECT_FALSE(detect_timeline_step(std::vector<double>{44927, 44929, 44936}, false));
    // Gaps of 7 and 14 days: the smaller is the step, and the larger is a multiple of it with one
    // week missing.
    auto weekly = detect_timeline_step(std::vector<double>{44927, 44934, 44948}, false);
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->kind, TimelineKind::Numeric);
    EXPECT_EQ(weekly->step, 7.0);
    // A day between two month ends lies a fraction of a step along.
    const std::optional<double> mid = timeline_position(*month_end, 44985 + 16);
    ASSERT_TRUE(mid);
    // 28 February is index 1, and 16 days on is 16 March, 16 of the 31 days towards the next month
    // end.
    EXPECT_NEAR(*mid, 1.0 + 16.0 / 31.0, 1e-12);
}

TEST(EtsSeries, DateSeriesContinuesTheTimeline) {
    auto monthly = timeline_from_values(std::vector<double>{44957, 45016, 45046},
                                        false);  // 31 Jan, 31 Mar, 30 Apr
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->kind, TimelineKind::MonthEnd);
    // February is missing but still takes an index, so the three dates stand at 0, 2 and 3.
    EXPECT_EQ(monthly->last_index, 3);
    // The second argument counts steps past the last known date, here 30 April.
    EXPECT_EQ(date_series_nth(*monthly, 1), std::optional<double>(45077));  // 31 May
    EXPECT_EQ(date_series_nth(*monthly, 2), std::optional<double>(45107));  // 30 Jun
    // Anchored on the 31st: the day is clamped to each month's length.
    const EtsTimeline day31{TimelineKind::MonthDay, 31, 0,     1,
                            2023 * 12 + 2,          1,  false, 0};       // 31 Mar 2023
    // Months are counted as year * 12 plus the month from 0, so 2023 * 12 + 2 is March.
    EXPECT_EQ(date_series_nth(day31, 1), std::optional<double>(45046));  // 30 Apr
    // The day comes from the anchor, not from the previous date; stepping on from 30 April would
    // lose the 31st for good.
    EXPECT_EQ(date_series_nth(day31, 2), std::optional<double>(45077));  // 31 May
    EXPECT_EQ(date_series_nth(day31, 3), std::optional<double>(45107));  // 30 Jun
    // 31 January 1900, then the 1900 system's 29 February 1900 (serial 60).
    const EtsTimeline jan1900{TimelineKind::MonthEnd, 31, 0, 1, 1900 * 12, 1, false, 0};
    // Serial 60 exists only in the 1900 date system; a true calendar would end that month at 59,
    // the 28th.
    EXPECT_EQ(date_series_nth(jan1900, 1), std::optional<double>(60));
}

// A result of 0 means no season was found. The wave is the same line plus a sine of period 12, so
// the trend must not hide the season, and three points are too few to show one.
TEST(EtsSeries, SeasonalityDetection) {
    std::vector<double> line(36);
    std::vector<double> wave(36);
    std::vector<double> noise = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};
    for (int i = 0; i < 36; ++i) {
        line[i] = 3.0 + 0.5 * i;
        wave[i] = line[i] + 10.0 * std::sin(2.0 * 3.141592653589793 * i / 12.0);
    }
    EXPECT_EQ(detect_seasonality(line), 0u);
    EXPECT_EQ(detect_seasonality(wave), 12u);
    EXPECT_EQ(detect_seasonality(std::vector<double>{1, 2, 3}), 0u);
    // Irregular data may show some period by chance, so only the bound is checked: half of the 20
    // values.
    EXPECT_LE(detect_seasonality(noise), 10u);
}

}  // namespace
}  // namespace calvix::functions::forecast
