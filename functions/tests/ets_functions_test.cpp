// functions/tests/ets_functions_test.cpp — FORECAST.ETS and its companions:
// constant and linear series, targets between steps, confidence intervals,
// statistics, seasonality and argument errors.
#include "functions/forecast/ets_functions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Gives n consecutive times from first upward, so steps(8) runs from 1 to 8 and the value at index
// i sits at time i + 1. The targets in the tests below depend on that shift.
std::vector<double> steps(int n, double first = 1.0) {
    std::vector<double> t(n);
    for (int i = 0; i < n; ++i) t[i] = first + i;
    return t;
}

// Reads the number out of a result for the numeric checks. Anything else records a failure with
// the value shown and yields NaN, which fails every comparison made with it here, so as_number is
// not called on the wrong kind.
double ets_functions_number(const Value& v) {
    EXPECT_TRUE(v.is_number()) << show(v);
    return v.is_number() ? v.as_number() : NAN;
}

// Eight sevens have no trend, so a target four steps past the end still gives 7. Statistic 4
// scales the error by the mean change between neighbouring values; that is 0 here, hence #DIV/0!
// although the fit is exact.
TEST(ForecastEts, ConstantSeries) {
    const FunctionArg values = written(col_of(std::vector<double>(8, 7.0)));
    const FunctionArg times = written(col_of(steps(8)));
    expect_calls({
        {"FORECAST.ETS", {n(12), values, times}, "7"},
        {"FORECAST.ETS.STAT", {values, times, n(1)}, "0.05"},
        {"FORECAST.ETS.STAT", {values, times, n(2)}, "0.05"},
        {"FORECAST.ETS.STAT", {values, times, n(3)}, "0"},
        {"FORECAST.ETS.STAT", {values, times, n(6)}, "0"},
        {"FORECAST.ETS.STAT", {values, times, n(4)}, "#DIV/0!"},
        {"FORECAST.ETS.STAT", {values, times, n(5)}, "0"},
        {"FORECAST.ETS.SEASONALITY", {values, times}, "0"},
    });
}

TEST(ForecastEts, LinearSeriesAndTargetsBetweenSteps) {
    std::vector<double> y(20);
    // With time i + 1 the value at time t is 3 + 2t: 43 at 20, 45 at 21 and 47 at 22.
    for (int i = 0; i < 20; ++i) y[i] = 5.0 + 2.0 * i;
    const FunctionArg values = written(col_of(y));
    const FunctionArg times = written(col_of(steps(20)));
    // An exact line is followed exactly.
    EXPECT_NEAR(ets_functions_number(call_named("FORECAST.ETS", {n(21), values, times})), 45.0,
                1e-9);
    // The last known time is still a legal target and gives the last value, 5 + 2 * 19 = 43.
    EXPECT_NEAR(ets_functions_number(call_named("FORECAST.ETS", {n(20), values, times})), 43.0,
                1e-9);
    const double one = ets_functions_number(call_named("FORECAST.ETS", {n(21), values, times}));
    const double two = ets_functions_number(call_named("FORECAST.ETS", {n(22), values, times}));
    // A target between two steps is interpolated in a straight line: 21.5 lies halfway between 45
    // and 47, so 46.
    EXPECT_DOUBLE_EQ(ets_functions_number(call_named("FORECAST.ETS", {n(21.5), values, times})),
                     (one + two) / 2.0);
    // A target a hair before the last time is accepted, so rounding in a computed time does not
    // cause the #NUM! that a whole step earlier gets below.
    EXPECT_TRUE(call_named("FORECAST.ETS", {n(20 - 1e-10), values, times}).is_number());
    // The statistic number is cut to a whole one, so 8.7 asks for 8, the step size, here 1. It is
    // checked ahead of the values: with 9, the #REF! among them gives way to #NUM!.
    expect_calls({
        {"FORECAST.ETS", {n(19), values, times}, "#NUM!"},
        {"FORECAST.ETS", {written(txt("x")), values, times}, "#VALUE!"},
        {"FORECAST.ETS", {n(21), values, written(col_of(steps(19)))}, "#N/A"},
        {"FORECAST.ETS", {n(21), values, times, n(8761)}, "#NUM!"},
        {"FORECAST.ETS.STAT", {values, times, n(0)}, "#NUM!"},
        {"FORECAST.ETS.STAT", {values, times, n(9)}, "#NUM!"},
        {"FORECAST.ETS.STAT", {values, times, n(-1)}, "#NUM!"},
        {"FORECAST.ETS.STAT", {written(err(ErrorKind::Ref)), times, n(9)}, "#NUM!"},
        {"FORECAST.ETS.STAT", {values, times, n(8.7)}, "1"},
    });
    // An array of targets gives an array of forecasts.
    const Value many = call_named("FORECAST.ETS", {written(row_of({21, 22})), values, times});
    // The test must stop here if no array came back, because as_array below needs one.
    ASSERT_TRUE(many.is_array()) << show(many);
    EXPECT_EQ(many.as_array().cols, 2u);
}

TEST(ForecastEts, ConfidenceInterval) {
    const std::vector<double> y = {3, 5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12};
    const FunctionArg values = written(col_of(y));
    const FunctionArg times = written(col_of(steps(12)));
    // Statistic 7 is the RMSE. Seasonality is 0 here and in the interval calls, so both describe
    // the same fit; with different settings the two sides need not agree.
    const double rmse =
        ets_functions_number(call_named("FORECAST.ETS.STAT", {values, times, n(7), n(0)}));
    // The two-sided 95% point of the normal distribution, leaving 2.5% in each tail. A left-out
    // confidence level has to give the same interval as 0.95.
    const double z95 = 1.959963984540054;
    // One step ahead the interval is z·√(sse/n), the RMSE of the fit.
    EXPECT_NEAR(ets_functions_number(
                    call_named("FORECAST.ETS.CONFINT", {n(13), values, times, omitted(), n(0)})),
                z95 * rmse, 1e-12);
    EXPECT_NEAR(ets_functions_number(
                    call_named("FORECAST.ETS.CONFINT", {n(13), values, times, n(0.95), n(0)})),
                z95 * rmse, 1e-12);
    // Farther out it widens; 1.5 steps out counts as two.
    const double two = ets_functions_number(
        call_named("FORECAST.ETS.CONFINT", {n(14), values, times, n(0.95), n(0)}));
    EXPECT_GT(two, z95 * rmse);
    // Exact equality holds because 13.5 is rounded up to two steps; interpolating between 13 and
    // 14 would give a narrower interval.
    EXPECT_EQ(ets_functions_number(
                  call_named("FORECAST.ETS.CONFINT", {n(13.5), values, times, n(0.95), n(0)})),
              two);
    // The confidence level must lie strictly between 0 and 1, so both ends are refused.
    expect_calls({
        {"FORECAST.ETS.CONFINT", {n(13), values, times, n(0)}, "#NUM!"},
        {"FORECAST.ETS.CONFINT", {n(13), values, times, n(1)}, "#NUM!"},
    });
}

TEST(ForecastEts, SeasonalSeries) {
    std::vector<double> y(48);
    // Four full periods of 12 on a line rising 0.5 per step.
    for (int i = 0; i < 48; ++i)
        y[i] = 100.0 + 0.5 * i + 10.0 * std::sin(2.0 * 3.141592653589793 * i / 12.0);
    const FunctionArg values = written(col_of(y));
    const FunctionArg times = written(col_of(steps(48)));
    EXPECT_EQ(show(call_named("FORECAST.ETS.SEASONALITY", {values, times})), "12");
    // The pattern carries on: one season later the forecast follows the wave.
    const double ahead = ets_functions_number(call_named("FORECAST.ETS", {n(52), values, times}));
    // Time 52 is index 51, a quarter period past a whole number of waves, where the sine is 1: 100
    // + 25.5 + 10 = 135.5.
    const double expected = 100.0 + 0.5 * 51 + 10.0 * std::sin(2.0 * 3.141592653589793 * 51 / 12.0);
    EXPECT_NEAR(ahead, expected, 1.0);
    EXPECT_GT(ets_functions_number(call_named("FORECAST.ETS.STAT", {values, times, n(3)})), -1.0);
    // Without seasonality the pattern is ignored and gamma is 0.
    EXPECT_EQ(show(call_named("FORECAST.ETS.STAT", {values, times, n(3), n(0)})), "0");
    // A period longer than half the series starts from line residuals.
    EXPECT_TRUE(call_named("FORECAST.ETS",
                           {n(25), written(col_of(std::vector<double>(y.begin(), y.begin() + 20))),
                            written(col_of(steps(20))), n(12)})
                    .is_number());
}

TEST(ForecastEts, StepSizeOfDateTimelines) {
    const FunctionArg values = written(col_of({1, 2, 3, 4}));
    EXPECT_EQ(show(call_named("FORECAST.ETS.STAT",
                              {values, written(col_of({44927, 44934, 44941, 44948})), n(8)})),
              "7");
    // Twelve month ends of 2022: the days between the first and last over 11.
    const std::vector<double> ends = {44592, 44620, 44651, 44681, 44712, 44742,
                                      44773, 44804, 44834, 44865, 44895, 44926};
    // The gaps vary from 28 to 31 days, so the dates are regular only when counted in months. The
    // step reported is the average, 334 / 11, about 30.36 days.
    const Value step =
        call_named("FORECAST.ETS.STAT", {written(col_of(steps(12))), written(col_of(ends)), n(8)});
    EXPECT_DOUBLE_EQ(ets_functions_number(step), (44926.0 - 44592.0) / 11.0);
}

}  // namespace
}  // namespace calvix::functions
