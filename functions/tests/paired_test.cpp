// functions/tests/paired_test.cpp — correlation, simple regression,
// covariance and PROB over paired lists.
#include "functions/stats/paired.h"

#include <gtest/gtest.h>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// The y list comes first in the regression calls. These values are exactly 2x, so the slope is 2,
// the intercept 0 and the prediction at 4 is 8.
const FunctionArg kYs = list({2, 4, 6});
const FunctionArg kXs = list({1, 2, 3});

TEST(Paired, PairingRules) {
    // Lists pair by position, so a row matches a column of equal length, while unequal counts give
    // #N/A. A constant list has no variance to divide by. Dropping the text pair leaves (1, 2),
    // (3, 6) and (4, 8), which lie on one line and correlate at 1; dropping the text from one side
    // alone would shift the partners.
    expect_calls({
        {"CORREL", {list({1, 2, 3}), list({1, 2})}, "#N/A"},
        {"CORREL", {written(row_of({1, 2, 3})), written(col_of({1, 2, 3}))}, "1"},
        {"CORREL", {list({1, 2, 3}), list({2, 2, 2})}, "#DIV/0!"},
        // The pair holding text is skipped on both sides.
        {"CORREL",
         {written(arr(1, 4, {num(1), txt("a"), num(3), num(4)})), list({2, 5, 6, 8})},
         "1"},
        // The first argument's error comes first at each position.
        {"PEARSON",
         {written(arr(1, 2, {num(1), err(ErrorKind::Ref)})),
          written(arr(1, 2, {err(ErrorKind::NA), num(1)}))},
         "#N/A"},
        {"PEARSON",
         {written(arr(1, 2, {num(1), err(ErrorKind::Ref)})),
          written(arr(1, 2, {num(1), err(ErrorKind::NA)}))},
         "#REF!"},
    });
}

TEST(Paired, RegressionLineAndItsErrors) {
    // STEYX divides by the pair count less two, so two points are too few. In FORECAST the x
    // argument's error comes before the check that the lists match in length, and a row of x
    // values gives a row of predictions. For RSQ the products of deviations add to 3 and each
    // list's squares to 5, so r is 0.6 and its square 0.36.
    expect_calls({
        {"SLOPE", {kYs, kXs}, "2"},
        {"INTERCEPT", {kYs, kXs}, "0"},
        {"SLOPE", {list({1}), list({1})}, "#DIV/0!"},
        {"STEYX", {kYs, kXs}, "0"},
        {"STEYX", {list({1, 2}), list({1, 2})}, "#DIV/0!"},
        {"FORECAST", {n(4), kYs, kXs}, "8"},
        {"FORECAST.LINEAR", {written(row_of({4, 5})), kYs, kXs}, "{8,10}"},
        {"FORECAST", {written(txt("x")), list({1}), list({1, 2})}, "#VALUE!"},
        {"FORECAST", {n(1), list({1, 1}), list({2, 2})}, "#DIV/0!"},
        {"RSQ", {list({1, 2, 3, 4}), list({2, 1, 4, 3})}, "0.36"},
    });
    // Exactly collinear data whose rounding leaves a tiny negative remainder.
    const Value v = call_named("STEYX", {list({0.1, 0.2, 0.3, 0.4, 0.5}), list({1, 2, 3, 4, 5})});
    // Rounding can make the residual sum slightly negative, and its square root would then not be
    // a number; the result must still be numeric and close to zero.
    ASSERT_TRUE(v.is_number()) << show(v);
    EXPECT_LT(v.as_number(), 1e-15);
    // The deviation products add to 8.5 and the x squares to 5, giving slope 1.7 and intercept
    // 5.25 - 1.7 * 2.5 = 1. The residual sum is 20.75 - 8.5^2 / 5 = 6.3, so STEYX is the root of
    // 6.3 / 2.
    expect_near_calls({
        {"SLOPE", {list({3, 5, 4, 9}), list({1, 2, 3, 4})}, 1.7},
        {"INTERCEPT", {list({3, 5, 4, 9}), list({1, 2, 3, 4})}, 1.0},
        {"STEYX", {list({3, 5, 4, 9}), list({1, 2, 3, 4})}, 1.7748239349298849},
        {"CORREL", {list({3, 5, 4, 9}), list({1, 2, 3, 4})}, 0.8344971792454872},
    });
}

TEST(Paired, Covariance) {
    // The deviation products add to 3 + 0 + 4 = 7. Dividing by 3 gives the population figure and
    // by 2 the sample figure 3.5. With one pair the sample divisor is zero, while the population
    // form gives 0.
    expect_calls({
        {"COVARIANCE.S", {n(1), n(2)}, "#DIV/0!"},
        {"COVARIANCE.P", {n(1), n(2)}, "0"},
        {"COVAR", {list({1, 2, 3}), list({1, 3, 8})}, "2.33333333333333"},
        {"COVARIANCE.S", {list({1, 2, 3}), list({1, 3, 8})}, "3.5"},
        {"COVAR", {cells(arr(1, 1, {txt("a")})), cells(arr(1, 1, {num(1)}))}, "#DIV/0!"},
    });
}

TEST(Paired, Prob) {
    const FunctionArg xs = list({1, 2, 3});
    const FunctionArg ps = list({0.2, 0.3, 0.5});
    // Both limits are inclusive: from 2 to 3 gives 0.3 + 0.5. Without an upper limit the lower one
    // is matched exactly, and an upper limit below the lower gives 0, not an error. The
    // probabilities must add to 1 (0.9 is refused), and a zero probability is refused too.
    expect_calls({
        {"PROB", {xs, ps, n(2)}, "0.3"},
        {"PROB", {xs, ps, n(2), n(3)}, "0.8"},
        {"PROB", {xs, ps, n(3), n(2)}, "0"},
        {"PROB", {xs, list({0.2, 0.3, 0.4}), n(2)}, "#NUM!"},
        {"PROB", {xs, list({0, 0.5, 0.5}), n(2)}, "#NUM!"},
        {"PROB", {xs, ps, n(1), omitted()}, "0.2"},
        // A blank cell as the upper limit reads 0: nothing lies in [1, 0].
        {"PROB", {xs, ps, n(1), cells(Value())}, "0"},
        {"PROB", {cells(arr(1, 1, {txt("a")})), cells(arr(1, 1, {num(1)})), n(1)}, "#NUM!"},
    });
}

}  // namespace
}  // namespace calvix::functions
