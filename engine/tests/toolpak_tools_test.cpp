// engine/tests/toolpak_tools_test.cpp — the Data Analysis tools' reports:
// layouts, labels, the error cells of degenerate data and the parameter
// errors, each tool on small fixtures.
#include "engine/command_families/analysis/toolpak_tools.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/tests/toolpak_fixture.h"

namespace calvix::engine::test {
namespace {

// Runs the data-analysis report builders on small in-memory sheets and checks the grids or error
// texts they return. Most tests follow one path: `load` or `open` puts a workbook into the
// fixture's `engine`, a tool reads its ranges from a `Json` of parameters, and the result is
// either a grid or a message that `error_text` reads. Grid cells are addressed by zero-based row
// and column, so the numbers in the checks are the layout itself, and inserting a report row
// shifts the later ones. A cell that was not written comes back from `at` as null, which differs
// from a cell holding an error value. Expected numbers are worked out by hand or taken from the
// engine's own worksheet functions. `least_squares_fit` and `write_forecast_columns` are also
// called directly, without a workbook.
constexpr ErrorKind kDiv0 = ErrorKind::Div0;
constexpr ErrorKind kNum = ErrorKind::Num;
constexpr ErrorKind kNA = ErrorKind::NA;

// -- t-tests and F-test ---------------------------------------------------------

using TwoSampleTools = ToolPakTest;

// The differences are −1, 0, −1 and −1, and the four pairs leave 3 degrees of freedom in row 8.
// Row 6 belongs to the correlation here, so the difference, degrees of freedom and t sit at rows
// 7, 8 and 9.
TEST_F(TwoSampleTools, PairedLayoutAndValues) {
    load({{"A1", {N(1), N(2), N(3), N(4)}}, {"B1", {N(2), N(2), N(4), N(5)}}});
    auto g = t_test_paired_tool(engine, Json{{"range1", "A1:A4"}, {"range2", "B1:B4"}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_text(*g, 0, 0, "t-Test: Paired Two Sample for Means"));
    EXPECT_TRUE(is_text(*g, 2, 1, "Variable 1"));
    EXPECT_TRUE(is_text(*g, 6, 0, "Pearson Correlation"));
    // The expected correlation comes from the helper `pearson_value`, so this line checks that the
    // report shows that helper's number, not that the helper's arithmetic is right.
    EXPECT_TRUE(
        is_num(*g, 6, 1,
               *pearson_value(std::vector<double>{1, 2, 3, 4}, std::vector<double>{2, 2, 4, 5})
                    .to_number_1900()));
    EXPECT_TRUE(is_text(*g, 7, 0, "Hypothesized Mean Difference"));
    EXPECT_TRUE(is_num(*g, 8, 1, 3));
    // mean of d −0.75, sd of d 0.5: t = −0.75 / (0.5 / 2) = −3.
    EXPECT_TRUE(is_num(*g, 9, 1, -3, 1e-12));
    EXPECT_TRUE(is_text(*g, 13, 0, "t Critical two-tail"));
    // One correlation describes both samples together, so the second variable's cell must stay
    // unwritten, not zero or blank text.
    EXPECT_EQ(at(*g, 6, 2), nullptr);
}

// Pairing ties row i of one range to row i of the other, so a blank can't be dropped without
// breaking a pair. It is refused, and so are ranges of unequal length.
TEST_F(TwoSampleTools, PairedRefusals) {
    load({{"A1", {N(1), B, N(3), N(4), N(5), N(6)}}, {"B1", {N(2), N(2), N(4), N(5), N(6)}}});
    EXPECT_EQ(
        error_text(t_test_paired_tool(engine, Json{{"range1", "A1:A4"}, {"range2", "B1:B4"}})),
        "Input range contains non-numeric data.");
    // A3:A6 and B1:B5 are both fully numeric, four values against five, so the length is the one
    // thing that can fail here.
    EXPECT_EQ(
        error_text(t_test_paired_tool(engine, Json{{"range1", "A3:A6"}, {"range2", "B1:B5"}})),
        "Input ranges must have the same number of values.");
    // The same blank is left out by the unpaired tests.
    auto g = t_test_equal_tool(engine, Json{{"range1", "A1:A4"}, {"range2", "B1:B4"}});
    ASSERT_TRUE(g) << error_text(g);
    // Row 5 holds the number of observations: A1:A4 with its blank left out gives 1, 3 and 4, so
    // 3.
    EXPECT_TRUE(is_num(*g, 5, 1, 3));
    EXPECT_TRUE(is_text(*g, 6, 0, "Pooled Variance"));
}

// Covers how the numeric options are read: which values are refused, which fall back to a default,
// and which of two names for the same option wins.
TEST_F(TwoSampleTools, AlphaAndDifferenceReading) {
    load({{"A1", {N(1), N(2), N(3)}}, {"B1", {N(2), N(4), N(7)}}});
    const Json base{{"range1", "A1:A3"}, {"range2", "B1:B3"}};
    // Both ends of the interval are excluded, so 0 and 1 fail like −0.1 does. The text "5%" is
    // refused too and is not taken as 0.05.
    for (const Json& bad : {Json(0), Json(1), Json(-0.1), Json("5%")}) {
        Json p = base;
        p["alpha"] = bad;
        EXPECT_EQ(error_text(t_test_equal_tool(engine, p)),
                  std::string(kInvalid) + "alpha must be between 0 and 1")
            << bad.dump();
        EXPECT_EQ(error_text(f_test_tool(engine, p)),
                  std::string(kInvalid) + "alpha must be between 0 and 1");
    }
    Json p = base;
    // A number given as text is accepted for alpha, and `difference` is one of two names for the
    // hypothesized mean difference shown in row 7.
    p["alpha"] = "0.01";
    p["difference"] = 2;
    auto g = t_test_equal_tool(engine, p);
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_num(*g, 7, 1, 2));
    // `difference` is still 2 in `p`, so the 1 expected in row 7 shows that
    // `hypothesizedDifference` takes precedence when both are present.
    p["hypothesizedDifference"] = 1;
    // Text that holds no number doesn't fail as "5%" does: alpha goes back to its default. The
    // critical value below proves it to be 0.05, with 3 + 3 − 2 = 4 degrees of freedom.
    p["alpha"] = "none";
    g = t_test_equal_tool(engine, p);
    ASSERT_TRUE(g);
    EXPECT_TRUE(is_num(*g, 7, 1, 1));
    const Value crit = call_catalogue_function("T.INV.2T", 0.05, 4);
    EXPECT_TRUE(is_num(*g, 13, 1, crit.as_number()));
}

// This report has no pooled variance or correlation row, so everything from the hypothesized
// difference on sits one row higher than in the equal-variance and paired reports.
TEST_F(TwoSampleTools, UnequalWithoutRowSixAndDegenerate) {
    load({{"A1", {N(3), N(3), N(3)}},
          {"B1", {N(5), N(5)}},
          {"C1", {N(1), N(2), N(3), N(4)}},
          {"D1", {N(1), N(5), N(9), N(2), N(7)}}});
    auto g = t_test_unequal_tool(engine, Json{{"range1", "A1:A3"}, {"range2", "B1:B2"}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_text(*g, 6, 0, "Hypothesized Mean Difference"));
    // Both samples are constant, so the variances are 0 and the degrees of freedom become 0/0.
    // That error spreads to t and both probabilities (rows 8, 9 and 11), while the two critical
    // values (rows 10 and 12) must show #NUM! instead. The two kinds of error are part of the
    // expected report.
    EXPECT_TRUE(is_err(*g, 7, 1, kDiv0));
    EXPECT_TRUE(is_err(*g, 8, 1, kDiv0));
    EXPECT_TRUE(is_err(*g, 9, 1, kDiv0));
    EXPECT_TRUE(is_err(*g, 10, 1, kNum));
    EXPECT_TRUE(is_err(*g, 11, 1, kDiv0));
    EXPECT_TRUE(is_err(*g, 12, 1, kNum));
    EXPECT_TRUE(is_text(*g, 12, 0, "t Critical two-tail"));
    // Welch df (a+b)²/(a²/3 + b²/4), made whole.
    auto w = t_test_unequal_tool(engine, Json{{"range1", "C1:C4"}, {"range2", "D1:D5"}});
    ASSERT_TRUE(w);
    // The sample variances are 5/3 over four values and 11.2 over five. That makes a about 0.417,
    // b 2.24 and df about 5.38, which the report shows as 5.
    const double a = (5.0 / 3) / 4, b = 11.2 / 5;
    const double df = (a + b) * (a + b) / (a * a / 3 + b * b / 4);
    EXPECT_TRUE(is_num(*w, 7, 1, std::round(df)));
}

// The variances are 1 for A, 16 for B and 0 for C. The order of the ranges decides the ratio, and
// the ratio decides which tail the report uses.
TEST_F(TwoSampleTools, FTestTails) {
    load({{"A1", {N(1), N(2), N(3)}}, {"B1", {N(1), N(5), N(9)}}, {"C1", {N(4), N(4), N(4)}}});
    auto lower = f_test_tool(engine, Json{{"range1", "A1:A3"}, {"range2", "B1:B3"}});
    ASSERT_TRUE(lower) << error_text(lower);
    EXPECT_TRUE(is_text(*lower, 0, 0, "F-Test Two-Sample for Variances"));
    EXPECT_TRUE(is_num(*lower, 6, 1, 2));
    EXPECT_TRUE(is_num(*lower, 6, 2, 2));
    // 1/16 is below 1, so the probability and the critical value come from the left tail, through
    // F.DIST and F.INV.
    EXPECT_TRUE(is_num(*lower, 7, 1, 1.0 / 16));
    // F.DIST needs its cumulative flag as a boolean, so the arguments go in as an array of `Value`
    // here, while the all-number calls below pass plain numbers.
    const Value args[] = {N(1.0 / 16), N(2), N(2), Value::boolean(true)};
    EXPECT_TRUE(is_num(*lower, 8, 1, call_catalogue_function("F.DIST", args).as_number()));
    EXPECT_TRUE(is_num(*lower, 9, 1, call_catalogue_function("F.INV", 0.05, 2, 2).as_number()));
    // Swapping the ranges gives F = 16, above 1, and the same two rows must now hold the
    // right-tail values from F.DIST.RT and F.INV.RT.
    auto upper = f_test_tool(engine, Json{{"range1", "B1:B3"}, {"range2", "A1:A3"}});
    ASSERT_TRUE(upper);
    EXPECT_TRUE(is_num(*upper, 8, 1, call_catalogue_function("F.DIST.RT", 16, 2, 2).as_number()));
    EXPECT_TRUE(is_num(*upper, 9, 1, call_catalogue_function("F.INV.RT", 0.05, 2, 2).as_number()));
    auto flat = f_test_tool(engine, Json{{"range1", "A1:A3"}, {"range2", "C1:C3"}});
    ASSERT_TRUE(flat);
    // With a constant second sample the ratio divides by 0. The critical value shows the error
    // too, although the degrees of freedom alone would be enough to work it out.
    EXPECT_TRUE(is_err(*flat, 7, 1, kDiv0));
    EXPECT_TRUE(is_err(*flat, 8, 1, kDiv0));
    EXPECT_TRUE(is_err(*flat, 9, 1, kDiv0));
}

// -- Regression -------------------------------------------------------------------

using RegressionTool = ToolPakTest;

// y is exactly x/2, so the residuals are zero. The standard errors come out as 0, and whatever
// divides by them or by the residual mean square, F with its significance and the slope's t, must
// be #DIV/0! and not infinity or a huge number.
TEST_F(RegressionTool, ExactFitGivesErrorCells) {
    load({{"A1", {N(1), N(2), N(3), N(4)}}, {"B1", {N(2), N(4), N(6), N(8)}}});
    auto g = regression_tool(engine, Json{{"inputY", "A1:A4"}, {"inputX", "B1:B4"}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_text(*g, 0, 0, "SUMMARY OUTPUT"));
    EXPECT_TRUE(is_num(*g, 6, 1, 0));
    EXPECT_TRUE(is_err(*g, 11, 4, kDiv0));
    EXPECT_TRUE(is_err(*g, 11, 5, kDiv0));
    // The intercept comes out of the solved system, so it gets a tolerance, where an exact 0 could
    // fail on rounding alone.
    EXPECT_TRUE(is_num(*g, 16, 1, 0, 1e-9));
    EXPECT_TRUE(is_num(*g, 17, 1, 0.5));
    EXPECT_TRUE(is_num(*g, 17, 2, 0));
    EXPECT_TRUE(is_err(*g, 17, 3, kDiv0));
    EXPECT_TRUE(is_text(*g, 17, 0, "X Variable 1"));
    EXPECT_TRUE(is_text(*g, 15, 7, "Lower 95.0%"));
}

// The errors sum to 0 and are orthogonal to x (0.1 − 0.2 − 0.3 + 0.4 = 0), so the fit gives back
// exactly 1 and 2 and leaves the errors as residuals. Their squares sum to 0.04, with 4 − 2 = 2
// residual and 3 total degrees of freedom.
TEST_F(RegressionTool, KnownFitAndTables) {
    // y = 1 + 2x + e with e = (0.1, −0.1, −0.1, 0.1).
    load({{"A1", {T("Sales"), N(3.1), N(4.9), N(6.9), N(9.1)}},
          {"B1", {B, N(1), N(2), N(3), N(4)}}});
    auto g = regression_tool(engine, Json{{"inputY", "A1:A5"},
                                          {"inputX", "B1:B5"},
                                          {"labels", true},
                                          {"confidence", 0.9},
                                          {"standardizedResiduals", true},
                                          {"normalProbability", true}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_num(*g, 7, 1, 4));
    EXPECT_TRUE(is_num(*g, 16, 1, 1.0, 1e-12));
    EXPECT_TRUE(is_num(*g, 17, 1, 2.0, 1e-12));
    // The label cell above the X column is blank, so the name falls back to the numbered default
    // even though `labels` is set.
    EXPECT_TRUE(is_text(*g, 17, 0, "X Variable 1"));
    EXPECT_TRUE(is_num(*g, 12, 2, 0.04, 1e-12));
    EXPECT_TRUE(is_num(*g, 12, 1, 2));
    EXPECT_TRUE(is_num(*g, 13, 1, 3));
    // A confidence of 0.9 is read as a fraction and shown as 90.0%. The other scale, such as 95,
    // is accepted by the descriptive tool below.
    EXPECT_TRUE(is_text(*g, 15, 7, "Lower 90.0%"));
    EXPECT_TRUE(is_text(*g, 15, 8, "Upper 90.0%"));
    // `residuals` isn't set. Asking for standardized residuals is enough to print the residual
    // table.
    EXPECT_TRUE(is_text(*g, 21, 0, "RESIDUAL OUTPUT"));
    EXPECT_TRUE(is_text(*g, 23, 1, "Predicted Sales"));
    EXPECT_TRUE(is_text(*g, 23, 3, "Standard Residuals"));
    EXPECT_TRUE(is_num(*g, 24, 2, 0.1, 1e-9));
    // The divisor is the residuals' sample deviation over n − 1 = 3, not the regression's standard
    // error over 2 degrees of freedom: 0.1 / √(0.04 / 3) is about 0.866.
    EXPECT_TRUE(is_num(*g, 24, 3, 0.1 / std::sqrt(0.04 / 3), 1e-9));
    EXPECT_TRUE(is_text(*g, 21, 5, "PROBABILITY OUTPUT"));
    EXPECT_TRUE(is_text(*g, 23, 6, "Sales"));
    // The percentiles are the midpoints of four equal shares, (i + 0.5) · 100 / 4, so they start
    // at 12.5 and stay below 100.
    const double pct[] = {12.5, 37.5, 62.5, 87.5};
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(is_num(*g, 24 + i, 5, pct[i]));
    EXPECT_TRUE(is_num(*g, 24, 6, 3.1));
}

TEST_F(RegressionTool, ProbabilityColumnMoves) {
    load({{"A1", {N(1), N(3), N(2), N(5)}}, {"B1", {N(1), N(2), N(3), N(4)}}});
    // The probability table goes to the right of whatever residual table is printed, with one
    // empty column between. No residual table gives column 0, three columns (observation,
    // predicted, residual) give 4, and the standardized column pushes it to 5.
    const std::pair<Json, std::uint32_t> cases[] = {
        {Json{{"normalProbability", true}}, 0},
        {Json{{"normalProbability", true}, {"residuals", true}}, 4},
        {Json{{"normalProbability", true}, {"standardizedResiduals", true}}, 5},
    };
    for (const auto& [flags, col] : cases) {
        Json p = flags;
        p["inputY"] = "A1:A4";
        p["inputX"] = "B1:B4";
        auto g = regression_tool(engine, p);
        ASSERT_TRUE(g) << error_text(g);
        EXPECT_TRUE(is_text(*g, 21, col, "PROBABILITY OUTPUT")) << flags.dump();
    }
}

// Without a fitted intercept one coefficient is estimated from two points, so the residual degrees
// of freedom are 2 − 1 = 1 and the total is 2, not n − 1.
TEST_F(RegressionTool, ThroughOriginIntercept) {
    load({{"A1", {N(2), N(4.1)}}, {"B1", {N(1), N(2)}}});
    auto g = regression_tool(engine,
                             Json{{"inputY", "A1:A2"}, {"inputX", "B1:B2"}, {"constantZero", 1}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_num(*g, 16, 1, 0));
    // The intercept row stays in the report with a fixed coefficient of 0. Its error, t,
    // probability and limits were not estimated, so they are #N/A, which keeps the X rows at the
    // same place as in an ordinary fit.
    for (std::uint32_t c = 2; c <= 8; ++c) EXPECT_TRUE(is_err(*g, 16, c, kNA)) << c;
    EXPECT_TRUE(is_num(*g, 12, 1, 1));
    EXPECT_TRUE(is_num(*g, 13, 1, 2));
    // One point and one coefficient leave 0 residual degrees of freedom. At least one is required,
    // with or without an intercept.
    EXPECT_EQ(error_text(regression_tool(
                  engine, Json{{"inputY", "A1"}, {"inputX", "B1"}, {"constantZero", true}})),
              "Too few observations for this many X variables.");
}

// A constant y has a total sum of squares of 0, so the three R statistics in rows 3 to 5 have
// nothing to divide by. The report still succeeds, and the trouble shows in the cells alone.
TEST_F(RegressionTool, ConstantY) {
    load({{"A1", {N(5), N(5), N(5)}}, {"B1", {N(1), N(2), N(4)}}});
    auto g = regression_tool(engine, Json{{"inputY", "A1:A3"}, {"inputX", "B1:B3"}});
    ASSERT_TRUE(g) << error_text(g);
    for (std::uint32_t r = 3; r <= 5; ++r) EXPECT_TRUE(is_err(*g, r, 1, kDiv0)) << r;
}

TEST_F(RegressionTool, Refusals) {
    load({{"A1", {N(1), N(2), N(3), N(4)}},
          {"B1", {N(1), N(2), N(3), N(5)}},
          {"C1", {N(1), N(2), N(3), N(5)}},
          {"D1", {N(1), B, N(3), N(5)}}});
    // Option faults carry the `kInvalid` prefix, while faults in the ranges' shape or data are
    // plain sentences. Each entry is built to reach one message, so the order of the tool's checks
    // matters. B1:R4 is 17 columns wide and also holds blanks, yet the width must be reported
    // first.
    const std::pair<Json, std::string> cases[] = {
        {Json{{"inputX", "B1:B4"}}, std::string(kInvalid) + "missing `inputY` (the input range)"},
        {Json{{"inputY", "A1:A4"}}, std::string(kInvalid) + "missing `inputX` (the input range)"},
        {Json{{"inputY", "A1:B4"}, {"inputX", "C1:C4"}}, "Input Y range must be a single column."},
        {Json{{"inputY", "A1:A4"}, {"inputX", "C1:C3"}},
         "Input Y range and input X range must have the same number of rows."},
        {Json{{"y", "A1:A4"}, {"x", "B1:R4"}}, "Input X range must have 16 columns or fewer."},
        {Json{{"inputY", "A1:A4"}, {"inputX", "D1:D4"}}, "Input range contains non-numeric data."},
        {Json{{"inputY", "A1:A4"}, {"inputX", "B1:C4"}},
         "The X variables are collinear; the regression can't be computed."},
        {Json{{"inputY", "A1:A2"}, {"inputX", "B1:B2"}},
         "Too few observations for this many X variables."},
        {Json{{"inputY", "A1:A4"}, {"inputX", "B1:B4"}, {"confidence", 100}},
         std::string(kInvalid) + "the confidence level must be between 0 and 100"},
    };
    // The two-row entry has two observations for an intercept and a slope, which leaves no
    // residual degree of freedom. B1:C4 has enough rows for its three coefficients, so there the
    // equal columns are what stops it.
    for (const auto& [params, text] : cases)
        EXPECT_EQ(error_text(regression_tool(engine, params)), text) << params.dump();
    // Three rows are the smallest input that passes with an intercept and one X column: 3 − 2 = 1
    // residual degree of freedom.
    EXPECT_TRUE(regression_tool(engine, Json{{"inputY", "A1:A3"}, {"inputX", "B1:B3"}}));
    // Labels take out the first row only; a blank below it still fails.
    auto g =
        regression_tool(engine, Json{{"inputY", "A1:A4"}, {"inputX", "D1:D4"}, {"labels", true}});
    EXPECT_EQ(error_text(g), "Input range contains non-numeric data.");
}

// Calls the solver directly. The second column of `same` is twice the first, so no unique solution
// exists and the result must be empty, not some arbitrary pair of slopes.
TEST(LeastSquares, CollinearAndShape) {
    const std::vector<double> y = {1, 2, 3, 5};
    const std::vector<std::vector<double>> same = {{1, 2, 3, 4}, {2, 4, 6, 8}};
    EXPECT_FALSE(least_squares_fit(y, same, false));
    const std::vector<std::vector<double>> one = {{1, 2, 3, 4}};
    auto fit = least_squares_fit(y, one, false);
    ASSERT_TRUE(fit);
    // With `false` as the last argument the intercept is fitted and stored first, ahead of the
    // slopes. Here the slope is 6.5 / 5 = 1.3, the intercept 2.75 − 1.3 · 2.5 = −0.5, and 4 − 2
    // leaves 2 degrees of freedom.
    EXPECT_EQ(fit->coefficients.size(), 2u);
    EXPECT_NEAR(fit->coefficients[1], 1.3, 1e-12);
    EXPECT_NEAR(fit->coefficients[0], -0.5, 1e-12);
    EXPECT_EQ(fit->df_res, 2);
}

// -- Descriptive statistics ----------------------------------------------------------

using DescriptiveTool = ToolPakTest;

// One range holds five variables of falling length, 8, 5, 3, 1 and 0 numbers, so blanks below the
// shorter ones must be skipped. A variable takes two columns, label and value: variable k, counted
// from 0, has its values at column 2k + 1.
TEST_F(DescriptiveTool, SummaryRows) {
    load({{"A1", {N(2), N(4), N(4), N(4), N(5), N(5), N(7), N(9)}},
          {"B1", {N(1), N(2), N(2), N(3), N(3)}},
          {"C1", {N(1), N(2), N(3)}},
          {"D1", {N(5)}}});
    auto g = descriptive_statistics_tool(engine, Json{{"range", "A1:E8"}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_text(*g, 0, 0, "Column1"));
    EXPECT_TRUE(is_text(*g, 0, 8, "Column5"));
    const char* labels[] = {"Mean",
                            "Standard Error",
                            "Median",
                            "Mode",
                            "Standard Deviation",
                            "Sample Variance",
                            "Kurtosis",
                            "Skewness",
                            "Range",
                            "Minimum",
                            "Maximum",
                            "Sum",
                            "Count"};
    for (std::uint32_t i = 0; i < 13; ++i) EXPECT_TRUE(is_text(*g, 2 + i, 0, labels[i]));
    EXPECT_TRUE(is_num(*g, 2, 1, 5));
    EXPECT_TRUE(is_num(*g, 4, 1, 4.5));
    EXPECT_TRUE(is_num(*g, 5, 1, 4));
    // The mean is 5 and the squared deviations sum to 32, so the sample variance is 32 / 7.
    EXPECT_TRUE(is_num(*g, 7, 1, 4.571428571428571));
    EXPECT_TRUE(is_num(*g, 10, 1, 7));
    EXPECT_TRUE(is_num(*g, 5, 3, 2));    // 2 and 3 twice: 2 first
    EXPECT_TRUE(is_err(*g, 5, 5, kNA));  // no repeat
    EXPECT_TRUE(is_num(*g, 2, 7, 5));    // a single number
    // One number has a mean, range and count, but anything that divides by n − 1 = 0 is an error
    // cell. The other rows of the same variable stay valid.
    EXPECT_TRUE(is_err(*g, 3, 7, kDiv0));
    EXPECT_TRUE(is_err(*g, 7, 7, kDiv0));
    EXPECT_TRUE(is_num(*g, 10, 7, 0));
    EXPECT_TRUE(is_num(*g, 14, 7, 1));
    // An all-blank variable.
    const std::pair<std::uint32_t, Value> blank[] = {
        {2, E(kDiv0)}, {3, E(kDiv0)}, {4, E(kNum)},  {5, E(kNA)}, {6, E(kDiv0)},
        {7, E(kDiv0)}, {8, E(kDiv0)}, {9, E(kDiv0)}, {10, N(0)},  {11, N(0)},
        {12, N(0)},    {13, N(0)},    {14, N(0)}};
    for (const auto& [row, want] : blank) {
        const Value* v = at(*g, row, 9);
        ASSERT_NE(v, nullptr) << row;
        EXPECT_TRUE(v->eq(want)) << row << ": " << v->display_text();
    }
}

// The smaller of the tied values is deliberately the later one, so picking the mode from sorted
// data would give 4 and fail.
TEST_F(DescriptiveTool, ModeTiesGoToTheFirstInInputOrder) {
    // 600 numbers: 9 and 4 three times each, 9 met first; the rest once.
    std::vector<Value> values;
    // The filler runs from 100 to 699 without a repeat, so it can neither tie with 9 and 4 nor go
    // below them.
    for (int i = 0; i < 600; ++i) values.push_back(N(100 + i));
    for (int i : {10, 20, 30}) values[i] = N(9);
    for (int i : {15, 25, 35}) values[i] = N(4);
    model::Workbook book;
    for (std::uint32_t r = 0; r < values.size(); ++r)
        (void)book.sheet_mut(0).set_value(r, 0, values[r]);
    open(engine, std::move(book));
    auto g = descriptive_statistics_tool(engine, Json{{"range", "A1:A600"}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_num(*g, 5, 1, 9));
    // The minimum is 4, which shows that the losing tie value was read and that the mode was not
    // simply short of it.
    EXPECT_TRUE(is_num(*g, 11, 1, 4));
}

TEST_F(DescriptiveTool, ShapeStatistics) {
    load({{"A1", {N(1), N(2), N(3), N(4), N(10)}}, {"B1", {N(3), N(3), N(3), N(3), N(3)}}});
    auto g = descriptive_statistics_tool(engine, Json{{"range", "A1:B5"}});
    ASSERT_TRUE(g) << error_text(g);
    // Sample kurtosis and skewness of 1, 2, 3, 4, 10 (adjusted Fisher–Pearson).
    EXPECT_TRUE(is_num(*g, 8, 1, 3.152000000000001, 1e-12));
    // The mean is 4, the squared deviations sum to 50 and the cubes to 180, so the skewness is
    // 5/12 · 180 / 12.5^1.5, about 1.697.
    EXPECT_TRUE(is_num(*g, 9, 1, 1.697056274847714, 1e-12));
    // Five values are enough for both statistics. The error comes from the zero standard deviation
    // of a constant column.
    EXPECT_TRUE(is_err(*g, 8, 3, kDiv0));
    EXPECT_TRUE(is_err(*g, 9, 3, kDiv0));
}

// The optional rows follow the 13 summary rows in a fixed order, largest, smallest, confidence,
// starting at row 15, or at row 2 when the summary is off.
TEST_F(DescriptiveTool, OptionalRows) {
    load({{"A1", {N(4), N(1), N(3)}}, {"B1", {N(5), N(6)}, true}});
    auto g = descriptive_statistics_tool(
        engine,
        Json{{"range", "A1:A3"}, {"kthLargest", 2.9}, {"kthSmallest", 4}, {"confidence", 0.95}});
    ASSERT_TRUE(g) << error_text(g);
    // k is cut down to a whole number, not rounded: 2.9 gives Largest(2), which is 3 among 4, 3
    // and 1.
    EXPECT_TRUE(is_text(*g, 15, 0, "Largest(2)"));
    EXPECT_TRUE(is_num(*g, 15, 1, 3));
    EXPECT_TRUE(is_text(*g, 16, 0, "Smallest(4)"));
    // k = 4 is more than the three numbers present. The row is still written and carries #NUM!, so
    // one bad k doesn't lose the report.
    EXPECT_TRUE(is_err(*g, 16, 1, kNum));
    EXPECT_TRUE(is_text(*g, 17, 0, "Confidence Level(95.0%)"));
    const double t = call_catalogue_function("T.INV.2T", 0.05, 2).as_number();
    // The half-width is t · s / √n. The variance of 4, 1 and 3 is 7/3, and t has 2 degrees of
    // freedom.
    EXPECT_TRUE(is_num(*g, 17, 1, t * std::sqrt(7.0 / 3) / std::sqrt(3.0)));
    auto only = descriptive_statistics_tool(
        engine,
        Json{{"range", "A1:A3"}, {"summary", false}, {"kthSmallest", 1}, {"kthLargest", 0.5}});
    ASSERT_TRUE(only);
    EXPECT_TRUE(is_text(*only, 2, 0, "Smallest(1)"));
    EXPECT_TRUE(is_num(*only, 2, 1, 1));
    // A `kthLargest` of 0.5 cuts down to 0, which counts as not asked for. That leaves three
    // cells: the heading, the label and the value.
    EXPECT_EQ(only->cells.size(), 3u);
    EXPECT_EQ(error_text(descriptive_statistics_tool(engine,
                                                     Json{{"range", "A1:A3"}, {"summary", false}})),
              std::string(kInvalid) +
                  "choose at least one of summary, confidence, kthLargest or kthSmallest");
    // B1 was loaded across the row, so row 1 reads 4, 5, 6 and row 2 just 1. Variables taken from
    // rows are still headed "Column1" and "Column2".
    auto rows = descriptive_statistics_tool(
        engine, Json{{"range", "A1:C2"}, {"groupedBy", "rows"}, {"confidence", 95}});
    ASSERT_TRUE(rows) << error_text(rows);
    EXPECT_TRUE(is_text(*rows, 0, 0, "Column1"));
    EXPECT_TRUE(is_text(*rows, 0, 2, "Column2"));
    auto single = descriptive_statistics_tool(engine, Json{{"range", "A1"}, {"confidence", 95}});
    ASSERT_TRUE(single);
    // One number leaves 0 degrees of freedom, so the confidence row at 15 is an error although the
    // option itself, 95, is valid.
    EXPECT_TRUE(is_err(*single, 15, 1, kDiv0));
}

// A blank is skipped by this tool, but text anywhere in the range refuses the whole report.
TEST_F(DescriptiveTool, NonNumericCell) {
    load({{"A1", {N(1), T("x")}}});
    EXPECT_EQ(error_text(descriptive_statistics_tool(engine, Json{{"range", "A1:A2"}})),
              "Input range contains non-numeric data.");
}

// -- ANOVA -------------------------------------------------------------------------------

using AnovaTool = ToolPakTest;

// The group means are 2 and 5 around 3.5, so the sum of squares between groups is 2 · 3 · 1.5² =
// 13.5 on 1 degree of freedom. Within groups it is 2 + 2 = 4 on 4, which makes F = 13.5 / 1.
TEST_F(AnovaTool, TwoGroups) {
    load({{"A1", {N(1), N(2), N(3)}}, {"B1", {N(4), N(5), N(6)}}});
    auto g = anova_single_factor_tool(engine, Json{{"range", "A1:B3"}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_text(*g, 0, 0, "Anova: Single Factor"));
    EXPECT_TRUE(is_text(*g, 4, 0, "Column 1"));
    EXPECT_TRUE(is_num(*g, 4, 4, 1));
    EXPECT_TRUE(is_num(*g, 5, 3, 5));
    EXPECT_TRUE(is_text(*g, 8, 0, "ANOVA"));
    EXPECT_TRUE(is_text(*g, 9, 6, "F crit"));
    EXPECT_TRUE(is_num(*g, 10, 1, 13.5));
    EXPECT_TRUE(is_num(*g, 10, 2, 1));
    EXPECT_TRUE(is_num(*g, 10, 4, 13.5));
    EXPECT_TRUE(is_num(*g, 10, 5, call_catalogue_function("F.DIST.RT", 13.5, 1, 4).as_number()));
    EXPECT_TRUE(is_num(*g, 11, 1, 4));
    EXPECT_TRUE(is_num(*g, 11, 2, 4));
    EXPECT_TRUE(is_num(*g, 11, 3, 1));
    EXPECT_TRUE(is_text(*g, 13, 0, "Total"));
    EXPECT_TRUE(is_num(*g, 13, 1, 17.5));
    EXPECT_TRUE(is_num(*g, 13, 2, 5));
}

// Two ways to lose F. With one value per group the within-group degrees of freedom are 0, and with
// constant groups the within-group mean square is 0.
TEST_F(AnovaTool, DegenerateGroups) {
    load({{"A1", {N(1), N(2), N(5), N(5)}}, {"B1", {N(4), N(2), N(5), N(5)}}});
    auto ones = anova_single_factor_tool(engine, Json{{"range", "A1:B1"}});
    ASSERT_TRUE(ones) << error_text(ones);
    EXPECT_TRUE(is_err(*ones, 4, 4, kDiv0));
    EXPECT_TRUE(is_err(*ones, 11, 3, kDiv0));
    EXPECT_TRUE(is_err(*ones, 10, 4, kDiv0));
    EXPECT_TRUE(is_err(*ones, 10, 5, kDiv0));
    // With 0 degrees of freedom within groups not even the critical value can be worked out,
    // unlike in the constant case below.
    EXPECT_TRUE(is_err(*ones, 10, 6, kDiv0));
    auto flat = anova_single_factor_tool(engine, Json{{"range", "A2:B3"}, {"groupedBy", "rows"}});
    ASSERT_TRUE(flat);
    EXPECT_TRUE(is_num(*flat, 11, 3, 0));
    EXPECT_TRUE(is_err(*flat, 10, 4, kDiv0));
    EXPECT_TRUE(is_err(*flat, 10, 5, kDiv0));
    // Grouped by rows the data is 2, 2 and 5, 5. F and its probability fail, but the critical
    // value depends on alpha and the degrees of freedom 1 and 2 alone, so it must still be a
    // number.
    EXPECT_TRUE(is_num(*flat, 10, 6, call_catalogue_function("F.INV.RT", 0.05, 1, 2).as_number()));
}

TEST_F(AnovaTool, Refusals) {
    load({{"A1", {N(1), N(2), N(3)}}, {"C1", {T("Label"), N(1)}}, {"D1", {B, N(2)}}});
    const std::string groups = "Anova needs at least two groups, each with at least one number.";
    // Column B is empty, so the second group has no number. The next line has a single group, and
    // both get the same message.
    EXPECT_EQ(error_text(anova_single_factor_tool(engine, Json{{"range", "A1:B3"}})), groups);
    EXPECT_EQ(error_text(anova_single_factor_tool(engine, Json{{"range", "A1:A3"}})), groups);
    // No range is given at all, so the message shows that alpha is checked before the range is
    // read.
    EXPECT_EQ(error_text(anova_single_factor_tool(engine, Json{{"alpha", 1}})),
              std::string(kInvalid) + "alpha must be between 0 and 1");
    EXPECT_EQ(error_text(anova_single_factor_tool(engine, Json{{"range", "C1:D2"}})),
              "Input range contains non-numeric data.");
    // One number per group is enough for a report. The blank label falls back to "Column 2", and
    // the alpha "x" is replaced by the default instead of being refused.
    auto g = anova_single_factor_tool(engine,
                                      Json{{"range", "C1:D2"}, {"labels", true}, {"alpha", "x"}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_text(*g, 4, 0, "Label"));
    EXPECT_TRUE(is_text(*g, 5, 0, "Column 2"));
}

// -- Moving average and exponential smoothing -----------------------------------------------

using ForecastTools = ToolPakTest;

// Column `col` of the grid over `rows` rows, errors as NaN.
std::vector<double> forecast_column(const ReportGrid& g, std::uint32_t col, std::uint32_t rows) {
    // An error cell and an unwritten cell both become NaN here, so a NaN alone can't tell them
    // apart. `expect_column` goes back to the grid for that.
    std::vector<double> out;
    for (std::uint32_t r = 0; r < rows; ++r) {
        const Value* v = at(g, r, col);
        out.push_back(v && v->is_number() ? v->as_number() : std::nan(""));
    }
    return out;
}

void expect_column(const ReportGrid& g, std::uint32_t col, std::vector<double> want) {
    const auto got = forecast_column(g, col, static_cast<std::uint32_t>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        // A NaN in `want` stands for a cell that must hold #N/A, and a missing cell doesn't pass.
        // Where a number is wanted, a NaN from the grid fails the near comparison, since no
        // comparison with NaN is true.
        if (std::isnan(want[i]))
            EXPECT_TRUE(is_err(g, static_cast<std::uint32_t>(i), col, kNA)) << i;
        else
            EXPECT_NEAR(got[i], want[i], 1e-12) << i;
    }
}

TEST_F(ForecastTools, MovingAverage) {
    load({{"A1", {N(1), N(2), N(3), N(4), N(5)}},
          {"C1", {N(1), N(2), B}},
          {"E1", {N(1), N(2), N(3)}, true}});
    const double na = std::nan("");
    auto g = moving_average_tool(engine, Json{{"range", "A1:A5"}, {"standardErrors", true}});
    ASSERT_TRUE(g) << error_text(g);
    // The default interval is 3, so the first two rows have no full window: (1 + 2 + 3) / 3 = 2
    // appears in row 2.
    expect_column(*g, 0, {na, na, 2, 3, 4});
    // A standard error needs three forecasts, and these start at row 2, so the first one is at row
    // 4. Each forecast there is 1 below its actual value, which gives √(3 / 3) = 1.
    expect_column(*g, 1, {na, na, na, na, 1});
    auto ones = moving_average_tool(
        engine, Json{{"range", "A1:A5"}, {"interval", "1"}, {"standardErrors", 1}});
    ASSERT_TRUE(ones);
    expect_column(*ones, 0, {1, 2, 3, 4, 5});
    expect_column(*ones, 1, {0, 0, 0, 0, 0});
    auto whole = moving_average_tool(engine, Json{{"range", "A1:A5"}, {"interval", 5}});
    ASSERT_TRUE(whole);
    expect_column(*whole, 0, {na, na, na, na, 3});
    // The input runs across one row, but the forecasts are still written down a column.
    auto row = moving_average_tool(engine, Json{{"range", "E1:G1"}, {"interval", 2}});
    ASSERT_TRUE(row);
    expect_column(*row, 0, {na, 1.5, 2.5});
    const std::string interval =
        "The interval must be a whole number from 1 to the number of data points.";
    // The interval has to be whole: 2.5 is refused, not cut down as k is in the descriptive tool.
    // 6 is one more than the five points, while 5 passed above.
    for (const Json& bad : {Json(6), Json(2.5), Json(0), Json(-1)})
        EXPECT_EQ(
            error_text(moving_average_tool(engine, Json{{"range", "A1:A5"}, {"interval", bad}})),
            interval)
            << bad.dump();
    EXPECT_EQ(error_text(moving_average_tool(engine, Json{{"range", "C1:C3"}})),
              "Input range contains non-numeric data.");
}

// The forecasts equal the actual values except for one gap at index 2. A window of 2 must not
// reach across it, so row 3 has just one usable forecast and row 4 is the next with a standard
// error.
TEST(ForecastColumns, GapResetsTheWindow) {
    const std::vector<double> actual = {1, 2, 3, 4, 5, 6};
    const std::vector<std::optional<double>> f = {1, 2, std::nullopt, 4, 5, 6};
    const auto g = write_forecast_columns(actual, f, 2, Json{{"standardErrors", true}});
    EXPECT_TRUE(is_err(g, 0, 1, kNA));
    EXPECT_TRUE(is_num(g, 1, 1, 0));
    EXPECT_TRUE(is_err(g, 2, 0, kNA));
    EXPECT_TRUE(is_err(g, 2, 1, kNA));
    EXPECT_TRUE(is_err(g, 3, 1, kNA));
    EXPECT_TRUE(is_num(g, 4, 1, 0));
    // Without the option the second column isn't written at all, so the cell is null and not #N/A.
    EXPECT_EQ(at(write_forecast_columns(actual, f, 2, Json::object()), 0, 1), nullptr);
}

TEST_F(ForecastTools, ExponentialSmoothing) {
    load({{"A1", {N(10), N(20), N(30), N(40)}}, {"C1", {T("Label")}}});
    const double na = std::nan("");
    auto g = exponential_smoothing_tool(engine, Json{{"range", "A1:A3"}});
    ASSERT_TRUE(g) << error_text(g);
    // The default damping is 0.3: the first forecast is the first value, 10, and the next is 0.7 ·
    // 20 + 0.3 · 10 = 17.
    expect_column(*g, 0, {na, 10, 17});
    auto zero = exponential_smoothing_tool(engine, Json{{"range", "A1:A4"}, {"damping", 0}});
    ASSERT_TRUE(zero);
    // Both ends of the damping range are valid. At 0 the forecast is the previous actual value,
    // and at 1, below, it stays at the first value.
    expect_column(*zero, 0, {na, 10, 20, 30});
    auto one = exponential_smoothing_tool(
        engine, Json{{"range", "A1:A4"}, {"damping", "1"}, {"standardErrors", true}});
    ASSERT_TRUE(one);
    expect_column(*one, 0, {na, 10, 10, 10});
    // The standard error looks at three forecasts, and the first one is in row 1, so row 3 is the
    // earliest that has it. The errors there are 10, 20 and 30.
    expect_column(*one, 1, {na, na, na, std::sqrt((100.0 + 400 + 900) / 3)});
    for (const Json& bad : {Json(1.5), Json(-0.1)})
        EXPECT_EQ(error_text(exponential_smoothing_tool(
                      engine, Json{{"range", "A1:A4"}, {"damping", bad}})),
                  "The damping factor must be between 0 and 1.");
    // The two smallest inputs: one value gives a single #N/A row, and a lone label leaves no data
    // and gives an empty grid, not an error.
    auto single = exponential_smoothing_tool(engine, Json{{"range", "A1"}});
    ASSERT_TRUE(single);
    EXPECT_TRUE(is_err(*single, 0, 0, kNA));
    EXPECT_EQ(single->cells.size(), 1u);
    auto labelled = exponential_smoothing_tool(engine, Json{{"range", "C1"}, {"labels", true}});
    ASSERT_TRUE(labelled) << error_text(labelled);
    EXPECT_TRUE(labelled->cells.empty());
}

// -- Rank and Percentile ---------------------------------------------------------------

using RankTool = ToolPakTest;

// Points are positions in the range with blanks counted, so the values at rows 3 and 4 keep the
// numbers 3 and 4 although row 2 is empty.
TEST_F(RankTool, TiesBlanksAndPercents) {
    load({{"A1", {N(5), B, N(7), N(7), N(3)}}, {"B1", {N(4)}}});
    auto g = rank_percentile_tool(engine, Json{{"range", "A1:A5"}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_text(*g, 0, 0, "Point"));
    EXPECT_TRUE(is_text(*g, 0, 1, "Column1"));
    EXPECT_TRUE(is_text(*g, 0, 3, "Percent"));
    // The percent is the share of the other values that lie below, cut to three decimals: 2 of 3
    // gives 0.666, not 0.667. Tied values share a rank and a percent and keep their input order.
    const double want[][4] = {{3, 7, 1, 0.666}, {4, 7, 1, 0.666}, {1, 5, 3, 0.333}, {5, 3, 4, 0}};
    for (std::uint32_t i = 0; i < 4; ++i)
        for (std::uint32_t c = 0; c < 4; ++c) EXPECT_TRUE(is_num(*g, i + 1, c, want[i][c]));
    // The percent cells are listed apart from the values, one for each of the four data rows. The
    // heading isn't among them, so the list starts at row 1.
    EXPECT_EQ(g->percent_cells.size(), 4u);
    EXPECT_EQ(g->percent_cells.front(), (ReportPos{1, 3}));
    auto one = rank_percentile_tool(engine, Json{{"range", "B1"}});
    ASSERT_TRUE(one);
    // A lone value has no others to compare with, 0 of 0, and is given 100 percent. Two equal
    // values, in the next test, get 0.
    EXPECT_TRUE(is_num(*one, 1, 2, 1));
    EXPECT_TRUE(is_num(*one, 1, 3, 1));
}

// Blocks are four columns wide with no gap between them, so the names are at columns 1, 5 and 9.
// After the tie at rank 2 the next rank is 4, not 3.
TEST_F(RankTool, RanksSkipAfterTiesAndRowsGiveBlocks) {
    load({{"A1", {N(10), N(8), N(8), N(5)}, true},
          {"A2", {N(1), N(1)}, true},
          {"A3", {N(2)}, true},
          {"F1", {T("Name"), N(2), T("x")}}});
    auto g = rank_percentile_tool(engine, Json{{"range", "A1:D3"}, {"groupedBy", "rows"}});
    ASSERT_TRUE(g) << error_text(g);
    const double ranks[] = {1, 2, 2, 4};
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(is_num(*g, i + 1, 2, ranks[i]));
    EXPECT_TRUE(is_text(*g, 0, 5, "Column2"));
    EXPECT_TRUE(is_num(*g, 1, 7, 0));  // all equal: percent 0
    EXPECT_TRUE(is_text(*g, 0, 9, "Column3"));
    EXPECT_EQ(error_text(rank_percentile_tool(engine, Json{{"range", "F1:F3"}, {"labels", true}})),
              "Input range contains non-numeric data.");
    auto named = rank_percentile_tool(engine, Json{{"range", "F1:F2"}, {"labels", true}});
    ASSERT_TRUE(named);
    EXPECT_TRUE(is_text(*named, 0, 1, "Name"));
    // Points are counted from the first cell after the label, so the 2 in F2 is point 1.
    EXPECT_TRUE(is_num(*named, 1, 0, 1));
}

// -- Correlation and covariance ----------------------------------------------------------

using MatrixTools = ToolPakTest;

TEST_F(MatrixTools, LowerTriangle) {
    load({{"A1", {N(1), N(2), N(3)}}, {"B1", {N(2), N(4), N(6)}}, {"C1", {N(7), N(7), N(7)}}});
    auto c = correlation_tool(engine, Json{{"range", "A1:C3"}});
    ASSERT_TRUE(c) << error_text(c);
    // The upper triangle and the corner are left unwritten, so they must be null and not zero or
    // empty text.
    EXPECT_EQ(at(*c, 0, 0), nullptr);
    EXPECT_TRUE(is_text(*c, 0, 1, "Column 1"));
    EXPECT_TRUE(is_text(*c, 2, 0, "Column 2"));
    EXPECT_TRUE(is_num(*c, 1, 1, 1));
    EXPECT_TRUE(is_num(*c, 2, 1, 1));
    EXPECT_EQ(at(*c, 1, 2), nullptr);
    // A constant column has no correlation with another one, but the diagonal cell below is still
    // 1 and isn't worked out as 0/0.
    EXPECT_TRUE(is_err(*c, 3, 1, kDiv0));
    EXPECT_TRUE(is_num(*c, 3, 3, 1));
    auto v = covariance_tool(engine, Json{{"range", "A1:C3"}});
    ASSERT_TRUE(v);
    // The covariances divide by n, not n − 1: the squared deviations of 1, 2, 3 sum to 2, so the
    // cell is 2/3. A constant column gives plain zeros here.
    EXPECT_TRUE(is_num(*v, 1, 1, 2.0 / 3));
    EXPECT_TRUE(is_num(*v, 2, 1, 4.0 / 3));
    EXPECT_TRUE(is_num(*v, 2, 2, 8.0 / 3));
    EXPECT_TRUE(is_num(*v, 3, 1, 0));
    EXPECT_TRUE(is_num(*v, 3, 3, 0));
    auto one = covariance_tool(engine, Json{{"range", "A1:C1"}, {"groupedBy", "rows"}});
    ASSERT_TRUE(one);
    // One variable gives three cells: its name on top, its name at the side and the variance.
    EXPECT_EQ(one->cells.size(), 3u);
    EXPECT_TRUE(is_num(*one, 1, 1, 62.0 / 9));  // 1, 2, 7: population variance
}

// Forty is two full groups of sixteen and a remainder of eight, so both full and partly filled
// groups are exercised.
TEST_F(MatrixTools, ManyVariablesGiveThePairwiseNumbersExactly) {
    // 40 variables: the pairs are worked out sixteen at a time, and each
    // cell must still be the number of its own pair.
    constexpr std::uint32_t kVars = 40, kRows = 9;
    std::vector<std::vector<double>> cols(kVars);
    model::Workbook book;
    for (std::uint32_t c = 0; c < kVars; ++c)
        for (std::uint32_t r = 0; r < kRows; ++r) {
            const double v = static_cast<double>((c * 37 + r * r * 11 + 5) % 23) / 7.0 - c * 0.1;
            cols[c].push_back(v);
            (void)book.sheet_mut(0).set_value(r, c, N(v));
        }
    open(engine, std::move(book));
    const Json p{{"range", "A1:AN9"}};
    auto corr = correlation_tool(engine, p);
    auto cov = covariance_tool(engine, p);
    ASSERT_TRUE(corr) << error_text(corr);
    ASSERT_TRUE(cov) << error_text(cov);
    for (std::uint32_t e = 0; e < kVars; ++e)
        for (std::uint32_t i = 0; i < e; ++i) {
            const Value want = pearson_value(cols[e], cols[i]);
            const Value* got = at(*corr, e + 1, i + 1);
            ASSERT_NE(got, nullptr);
            // The comparison uses `eq` without a tolerance. A faster way of summing that adds the
            // products in another order could change the last bits and fail here.
            ASSERT_TRUE(got->eq(want)) << e << "," << i << ": " << got->display_text();
            const double me = mean_of(cols[e]), mi = mean_of(cols[i]);
            double sxy = 0;
            // The expected covariance is summed from the first row to the last, after both means
            // are subtracted. This order is part of what the tool's number is held to.
            for (std::uint32_t j = 0; j < kRows; ++j) sxy += (cols[e][j] - me) * (cols[i][j] - mi);
            ASSERT_TRUE(at(*cov, e + 1, i + 1)->eq(N(sxy / kRows))) << e << "," << i;
        }
}

// With rows as variables the labels are in the first column. An error value used as a label is
// shown as its text, #N/A, and doesn't refuse the range.
TEST_F(MatrixTools, RowsLabelsAndRefusals) {
    load({{"A1", {T("a"), N(1), N(2)}, true},
          {"A2", {E(kNA), N(3), N(1)}, true},
          {"A3", {B, N(1), B}, true}});
    auto g =
        correlation_tool(engine, Json{{"range", "A1:C2"}, {"groupedBy", "rows"}, {"labels", true}});
    ASSERT_TRUE(g) << error_text(g);
    EXPECT_TRUE(is_text(*g, 0, 1, "a"));
    EXPECT_TRUE(is_text(*g, 0, 2, "#N/A"));
    EXPECT_TRUE(is_num(*g, 2, 1, -1));
    // Row 3 has a blank among its numbers. Pairs need values in every position, so the blank is
    // refused, as in the paired t-test.
    EXPECT_EQ(error_text(correlation_tool(
                  engine, Json{{"range", "A1:C3"}, {"groupedBy", "rows"}, {"labels", true}})),
              "Input range contains non-numeric data.");
}

// -- Histogram ---------------------------------------------------------------------------

using HistogramTool = ToolPakTest;

// The (label, count) rows of the table at `col`.
void expect_table(const ReportGrid& g, std::uint32_t col,
                  std::vector<std::pair<Value, double>> rows) {
    // Checks one table from its headings to the first row after it, so it works for the main table
    // and for the sorted one at another column.
    EXPECT_TRUE(is_text(g, 0, col, "Bin"));
    EXPECT_TRUE(is_text(g, 0, col + 1, "Frequency"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(i + 1);
        const Value* label = at(g, r, col);
        // A failed assertion leaves just this helper, and the calling test goes on with its next
        // check.
        ASSERT_NE(label, nullptr) << r;
        EXPECT_TRUE(label->eq(rows[i].first)) << r << ": " << label->display_text();
        EXPECT_TRUE(is_num(g, r, col + 1, rows[i].second));
    }
    // The row after the last expected one must be unwritten, which catches extra bins that the
    // loop above wouldn't see.
    EXPECT_EQ(at(g, static_cast<std::uint32_t>(rows.size() + 1), col), nullptr);
}

TEST_F(HistogramTool, AutomaticBins) {
    load({{"A1", {N(1), N(2), N(3), N(4)}}, {"B1", {N(5), N(5), N(5)}}, {"C1", {B, B}}});
    auto g = histogram_tool(engine, Json{{"range", "A1:A4"}});
    ASSERT_TRUE(g) << error_text(g);
    // The automatic edges run from the minimum to the maximum in steps of 1.5. An edge belongs to
    // its own bin, so 1 is counted at 1 and 4 at 4, and nothing is left for More.
    expect_table(*g, 0, {{N(1), 1}, {N(2.5), 1}, {N(4), 2}, {T("More"), 0}});
    auto same = histogram_tool(engine, Json{{"range", "B1:B3"}, {"bins", " "}});
    ASSERT_TRUE(same);
    // Equal values have no width to divide, so there is one bin. A `bins` of one space counts as
    // not given.
    expect_table(*same, 0, {{N(5), 3}, {T("More"), 0}});
    EXPECT_EQ(error_text(histogram_tool(engine, Json{{"range", "C1:C2"}})),
              "The input range holds no numbers.");
}

TEST_F(HistogramTool, BinRanges) {
    load({{"A1", {N(1), N(5), N(7), N(12), N(30)}},
          {"D1", {N(10), N(5), N(20)}},
          {"E1", {N(5), N(5)}},
          {"F1", {B, B}}});
    // `bins` is 3 but the edges come from D1:D3, so `binRange` wins. The edges are sorted first,
    // and the 5 in the data falls in the bin 5.
    auto g = histogram_tool(engine, Json{{"range", "A1:A5"}, {"bins", 3}, {"binRange", "D1:D3"}});
    ASSERT_TRUE(g) << error_text(g);
    expect_table(*g, 0, {{N(5), 2}, {N(10), 1}, {N(20), 1}, {T("More"), 1}});
    auto dup = histogram_tool(engine, Json{{"range", "A1:A5"}, {"bins", "E1:E2"}});
    ASSERT_TRUE(dup);
    // Repeated edges are kept as separate rows. The first one takes the values and the second has
    // 0.
    expect_table(*dup, 0, {{N(5), 2}, {N(5), 0}, {T("More"), 3}});
    // An input without numbers is refused for automatic bins, which need a minimum and maximum,
    // but accepted with given ones. The counts are 0 and the cumulative share is 0/0 in all four
    // rows.
    auto none =
        histogram_tool(engine, Json{{"range", "F1:F2"}, {"bins", "D1:D3"}, {"cumulative", true}});
    ASSERT_TRUE(none) << error_text(none);
    for (std::uint32_t r = 1; r <= 4; ++r) {
        EXPECT_TRUE(is_num(*none, r, 1, 0));
        EXPECT_TRUE(is_err(*none, r, 2, kDiv0));
    }
    EXPECT_EQ(error_text(histogram_tool(engine, Json{{"range", "A1:A5"}, {"bins", "F1:F2"}})),
              "The bin range holds no numbers.");
}

// The four scores 1, 9, 9 and 2 fall as 2, 0 and 2 into the bins 2, 5 and More. The sorted table
// follows the main one directly, at column 3 with the cumulative column and at column 2 without
// it.
TEST_F(HistogramTool, CumulativeParetoAndLabels) {
    load({{"A1", {T("Score"), N(1), N(9), N(9), N(2)}},
          {"B1", {T("x"), N(8), N(9)}},
          {"D1", {T("Edges"), N(2), N(5)}}});
    auto g = histogram_tool(engine, Json{{"range", "A1:A5"},
                                         {"bins", "D1:D3"},
                                         {"labels", true},
                                         {"cumulative", true},
                                         {"pareto", true}});
    ASSERT_TRUE(g) << error_text(g);
    expect_table(*g, 0, {{N(2), 2}, {N(5), 0}, {T("More"), 2}});
    EXPECT_TRUE(is_text(*g, 0, 2, "Cumulative %"));
    EXPECT_TRUE(is_num(*g, 1, 2, 0.5));
    EXPECT_TRUE(is_num(*g, 3, 2, 1));
    // The tie between the bin 2 and More keeps the bin first.
    expect_table(*g, 3, {{N(2), 2}, {T("More"), 2}, {N(5), 0}});
    // The sorted table has its own running share, added up in its own order: after the 2 and More
    // rows it is already 4 of 4.
    EXPECT_TRUE(is_num(*g, 2, 5, 1));
    // Three rows in each of the two tables have a cumulative cell, which makes six. Without the
    // cumulative option the list is empty.
    EXPECT_EQ(g->percent_cells.size(), 6u);
    auto no_cum =
        histogram_tool(engine, Json{{"range", "A2:A5"}, {"bins", "D2:D3"}, {"pareto", true}});
    ASSERT_TRUE(no_cum);
    EXPECT_TRUE(is_text(*no_cum, 0, 2, "Bin"));
    EXPECT_TRUE(no_cum->percent_cells.empty());
    // With labels only the top-left cell of a wide range is left out.
    auto wide =
        histogram_tool(engine, Json{{"range", "A1:B2"}, {"bins", "D2:D3"}, {"labels", true}});
    EXPECT_EQ(error_text(wide), "Input range contains non-numeric data.");
    // The label rule drops A2, a number, and leaves 8, 9 and 9. From the bins it drops 2 and
    // leaves 5, so nothing is at or below the edge and all three go to More.
    auto wide_ok =
        histogram_tool(engine, Json{{"range", "A2:B3"}, {"bins", "D2:D3"}, {"labels", true}});
    ASSERT_TRUE(wide_ok) << error_text(wide_ok);
    // Labels take the first cell of the bin range too.
    expect_table(*wide_ok, 0, {{N(5), 0}, {T("More"), 3}});
}

}  // namespace
}  // namespace calvix::engine::test
