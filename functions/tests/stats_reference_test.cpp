// functions/tests/stats_reference_test.cpp — a sample of statistical results
// for which no figure is given by hand, checked against values computed
// independently in extended precision.
#include <gtest/gtest.h>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Checks spreadsheet statistics functions, called by name, against high-precision figures. Scalar
// results go as table rows through expect_near_calls, which requires a number and scales the
// tolerance by the expected value. TREND, GROWTH, LOGEST and LINEST give arrays, so they are
// called directly and their cells read by zero-based row and column. The two-dimensional arguments
// list their numbers row by row: {58, 35, 11, 25, 10, 23} as 3 x 2 starts with the row 58, 35.
Value matrix(std::size_t rows, std::size_t cols, std::vector<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(num(x));
    return arr(rows, cols, std::move(v));
}

TEST(StatsReference, Sample) {
    // TTEST type 3 takes two samples of unequal variance, so the values are not paired although
    // both lists hold nine.
    const FunctionArg a = list({3, 4, 5, 8, 9, 1, 2, 4, 5});
    const FunctionArg b = list({6, 19, 3, 2, 14, 4, 5, 17, 1});
    // A result that is not a number ends the table at that row, because the ASSERT returns from
    // the helper only; the checks after it still run. CRITBINOM leaves its tolerance out and gets
    // the default 1e-12. QUARTILE shows the interpolation: sorted 1, 2, 3, 5, 7, 8, position 0.75
    // · 5 = 3.75 from 0, so 5 + 0.75 · (7 − 5) = 6.5.
    expect_near_calls({
        {"KURT", {n(1), n(2), n(3), n(4), n(10)}, 3.152, 1e-14},
        {"SKEW", {n(1), n(2), n(3), n(4), n(10)}, 1.6970562748477140586, 1e-14},
        {"CHIINV", {n(0.05), n(4)}, 9.487729036781156752, 1e-13},
        {"GAMMAINV", {n(0.3), n(2.5), n(1.7)}, 2.54992191284592034, 1e-13},
        {"BETAINV", {n(0.2), n(2.5), n(4), n(1), n(3)}, 1.4421530931006917339, 1e-13},
        {"TTEST", {a, b, n(2), n(3)}, 0.20229392336867789195, 1e-12},
        {"FDIST", {n(2.5), n(4), n(9)}, 0.116714942716568724925, 1e-13},
        {"NEGBINOMDIST", {n(3), n(4), n(0.35)}, 0.082421828125, 1e-13},
        {"HYPGEOMDIST", {n(2), n(6), n(9), n(30)}, 0.36286472148541112285, 1e-13},
        {"POISSON", {n(7), n(4.2), flag(true)}, 0.93605666027257892765, 1e-14},
        {"WEIBULL", {n(3), n(1.7), n(2.2), flag(false)}, 0.17639843828455192861, 1e-13},
        {"LOGINV", {n(0.7), n(1.2), n(0.4)}, 4.094973332538494035, 1e-14},
        {"TINV", {n(0.13), n(6)}, 1.7538304701174432383, 1e-13},
        {"PERCENTRANK", {list({1, 3, 7, 9, 12}), n(8), n(4)}, 0.625, 1e-15},
        {"STEYX", {list({3, 5, 4, 9, 11}), list({1, 2, 3, 4, 5})}, 1.549193338482966754, 1e-14},
        {"CHITEST",
         {written(matrix(3, 2, {58, 35, 11, 25, 10, 23})),
          written(matrix(3, 2, {45.35, 47.65, 17.56, 18.44, 16.09, 16.91}))},
         0.00030819201700830891448,
         1e-12},
        {"ZTEST", {list({3, 6, 7, 8, 6, 5, 4, 2, 1, 9}), n(4)}, 0.09057419685136376039, 1e-13},
        {"BINOMDIST", {n(30), n(80), n(0.4), flag(true)}, 0.36872674825805242796, 1e-13},
        {"CRITBINOM", {n(80), n(0.4), n(0.6)}, 33},
        {"GAMMADIST", {n(7.5), n(3), n(2), flag(false)}, 0.08267957527503202115, 1e-14},
        {"EXPONDIST", {n(0.3), n(2), flag(true)}, 0.45118836390597356738, 1e-15},
        {"LOGNORMDIST", {n(4), n(3.5), n(1.2)}, 0.039083555706800473307, 1e-14},
        {"FINV", {n(0.01), n(3), n(12)}, 5.9525446815458685833, 1e-13},
        {"GAMMALN", {n(0.3)}, 1.0957979948180755216, 1e-14},
        {"FTEST",
         {list({6, 7, 9, 15, 21}), list({20, 28, 31, 38, 40})},
         0.64831784678617450363,
         1e-12},
        {"QUARTILE", {list({1, 5, 2, 8, 7, 3}), n(3)}, 6.5, 1e-15},
        {"PERCENTILE", {list({1, 5, 2, 8, 7, 3}), n(0.35)}, 2.75, 1e-15},
        {"AVEDEV", {n(4), n(5), n(6), n(7), n(5), n(4), n(3)}, 1.0204081632653061224, 1e-15},
    });
    // The fitted line has slope 11/10 = 1.1 and intercept 4.2 − 1.1 · 3 = 0.9, so x = 6 gives 7.5.
    // Even this single prediction comes back as an array.
    const Value trend = call_named("TREND", {list({2, 3, 5, 4, 7}), list({1, 2, 3, 4, 5}), n(6)});
    // The same points fitted as an exponential: the line goes through ln y and the prediction is
    // raised back with exp.
    const Value growth = call_named("GROWTH", {list({2, 3, 5, 4, 7}), list({1, 2, 3, 4, 5}), n(6)});
    const Value logest = call_named(
        "LOGEST", {list({2, 3, 5, 4, 7}), list({1, 2, 3, 4, 5}), flag(true), flag(true)});
    // as_array is read only after this check, so a scalar or error result stops the test here.
    ASSERT_TRUE(trend.is_array() && growth.is_array() && logest.is_array());
    EXPECT_NEAR(trend.as_array().at(0, 0).as_number(), 7.5, 1e-13);
    EXPECT_NEAR(growth.as_array().at(0, 0).as_number(), 8.887473213745202384, 1e-13);
    // Row 2, column 0 of the statistics block is r², taken on ln y. The second TRUE in the call
    // asks for that block.
    EXPECT_NEAR(logest.as_array().at(2, 0).as_number(), 0.849586371146732893, 1e-13);
}

TEST(StatsReference, TailsAndLargeArguments) {
    // Means 4 and 4.8, product sum 21 and x square sum 30 explain four rows below: COVAR 21/5 =
    // 4.2, slope 0.7, INTERCEPT 4.8 − 0.7 · 4 = 2, FORECAST at 6 = 6.2. The last two take the y
    // values before the x values.
    const FunctionArg xs = list({1, 4, 2, 8, 5});
    const FunctionArg ys = list({3, 9, 1, 7, 4});
    // Relative tolerances matter most in the tails: NORMSDIST(-12) is about 1.8e-33 and may be off
    // by about 1.8e-46, so an answer of 0 fails. TRIMMEAN rounds 11 · 0.2 = 2.2 down to 2 and
    // drops one value at each end, giving 34/9.
    expect_near_calls({
        {"TDIST", {n(2.3), n(7), n(1)}, 0.027495547602185799046, 1e-13},
        {"CONFIDENCE", {n(0.1), n(3.2), n(17)}, 1.2765939280190549208, 1e-14},
        {"NORMSINV", {n(1e-10)}, -6.361340902404056013, 1e-14},
        // Near 1 the refinement works on Φ(x) − p, whose rounding leaves 2e-13.
        {"NORMSINV", {n(0.99999)}, 4.26489079392282388, 1e-12},
        {"TINV", {n(1e-6), n(3)}, 130.15458955835795098, 1e-12},
        {"GAMMAINV", {n(0.999), n(50), n(3)}, 224.17387916855806668, 1e-13},
        {"CHIINV", {n(0.999), n(150)}, 102.11334907409425757, 1e-13},
        {"BETAINV", {n(0.001), n(0.5), n(0.7)}, 1.5697523747772846618e-06, 1e-11},
        {"FINV", {n(0.9), n(1), n(1)}, 0.025085630936916598312, 1e-12},
        {"NORMSDIST", {n(-12)}, 1.7764821120776789968e-33, 1e-13},
        {"CHIDIST", {n(400), n(300)}, 9.678621994933577082e-05, 1e-11},
        {"BETADIST", {n(0.03), n(0.4), n(9)}, 0.6161789177229100982, 1e-13},
        {"HYPGEOMDIST", {n(30), n(100), n(200), n(500)}, 0.006608018105137106195, 1e-11},
        {"BINOMDIST", {n(600), n(1000), n(0.6), flag(false)}, 0.025744818801482516462, 1e-11},
        {"POISSON", {n(1500), n(1400), flag(true)}, 0.9960832985825714607, 1e-12},
        {"GAMMALN", {n(200.5)}, 860.58220350978249197, 1e-14},
        {"FISHER", {n(-0.3)}, -0.30951960420311171548, 1e-15},
        {"TTEST",
         {list({1, 2, 3, 4, 5, 6}), list({2, 2.5, 3.5, 9, 11, 12}), n(1), n(2)},
         0.071713322618555422925,
         1e-12},
        // A repeated lower neighbour ranks by the elements strictly below it:
        // (3/4 − 1/4)·(5/10) + 1/4.
        {"PERCENTRANK", {list({10, 20, 20, 30, 40}), n(25), n(5)}, 0.5, 1e-15},
        {"STANDARDIZE", {n(3), n(1.5), n(0.25)}, 6, 1e-15},
        {"PEARSON", {xs, ys}, 0.6002450479987809308, 1e-14},
        {"COVAR", {xs, ys}, 4.2, 1e-14},
        {"INTERCEPT", {ys, xs}, 2, 1e-14},
        {"FORECAST", {n(6), ys, xs}, 6.2, 1e-14},
        {"TRIMMEAN",
         {list({4, 5, 6, 7, 2, 3, 4, 5, 1, 2, 3}), n(0.2)},
         3.7777777777777777778,
         1e-15},
        {"HARMEAN", {n(4), n(5), n(8), n(7), n(11), n(4), n(3)}, 5.0283759620617274355, 1e-15},
        {"GEOMEAN", {n(4), n(5), n(8), n(7), n(11), n(4), n(3)}, 5.4769869696569623047, 1e-15},
        {"VARPA", {n(1), n(2), n(3), n(4), flag(true)}, 1.36, 1e-15},
        {"CRITBINOM", {n(1000), n(0.3), n(0.999)}, 345},
    });
}

TEST(StatsReference, LinestStatisticsOfTwoRegressors) {
    const FunctionArg ys = written(col_of({9, 8, 19, 18, 29, 33}));
    const FunctionArg xs = written(matrix(6, 2, {1, 2, 2, 1, 3, 4, 4, 3, 5, 6, 6, 6}));
    // Coefficients run from the last regressor to the first, with the constant at the end. Below
    // them come standard errors, then r² and the standard error of y, F and degrees of freedom (6
    // − 3 = 3), and the regression and residual sums of squares. Strings let #N/A stand beside
    // numbers.
    const char* with_constant[5][3] = {
        {"2.960474308300395257", "2.3241106719367588933", "0.34387351778656126481"},
        {"0.36225894821785296494", "0.39997187796596102223", "0.74660673221297042606"},
        {"0.9963326677804490445", "0.79524277248754413896", "#N/A"},
        {"407.5166666666666691", "3", "#N/A"},
        {"515.43610013175230566", "1.897233201581027668", "#N/A"},
    };
    // Without a constant the intercept is exactly 0 with no standard error, and 4 degrees of
    // freedom remain. The sums of squares are taken about 0, so they add up to Σy² = 2760 rather
    // than 517.33.
    const char* through_origin[5][3] = {
        {"2.982062780269058296", "2.3811659192825112108", "0"},
        {"0.32189923206896239093", "0.34079979930654891952", "#N/A"},
        {"0.99926398908169233767", "0.71263422148552969663", "#N/A"},
        {"2715.350993377483381", "4", "#N/A"},
        {"2757.968609865470852", "2.031390134529147982", "#N/A"},
    };
    for (bool constant : {true, false}) {
        const Value v = call_named("LINEST", {ys, xs, flag(constant), flag(true)});
        ASSERT_TRUE(v.is_array()) << show(v);
        const auto& expected = constant ? with_constant : through_origin;
        for (std::size_t r = 0; r < 5; ++r) {
            for (std::size_t c = 0; c < 3; ++c) {
                SCOPED_TRACE(std::to_string(constant) + " " + std::to_string(r) + "," +
                             std::to_string(c));
                const Value& cell = v.as_array().at(r, c);
                const std::string want = expected[r][c];
                if (want.front() == '#') {
                    EXPECT_EQ(show(cell), want);
                } else {
                    ASSERT_TRUE(cell.is_number()) << show(cell);
                    const double x = std::stod(want);
                    // The added 1e-14 gives the expected intercept of 0 some room, where a purely
                    // relative tolerance would be 0.
                    EXPECT_NEAR(cell.as_number(), x, std::fabs(x) * 1e-12 + 1e-14);
                }
            }
        }
    }
}

}  // namespace
}  // namespace calvix::functions
