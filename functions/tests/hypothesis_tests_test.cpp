// functions/tests/hypothesis_tests_test.cpp — T.TEST, CHISQ.TEST, F.TEST,
// Z.TEST, the CONFIDENCE functions and the Fisher transformation.
#include "functions/stats/hypothesis_tests.h"

#include <gtest/gtest.h>

#include <cmath>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Both samples have nine values because the paired test, type 1, matches them by position and
// refuses unequal lengths.
const FunctionArg kA = list({3, 4, 5, 8, 9, 1, 2, 4, 5});
const FunctionArg kB = list({6, 19, 3, 2, 14, 4, 5, 17, 1});

TEST(HypothesisTests, AgainstHighPrecisionReferences) {
    const FunctionArg actual =
        written(arr(3, 2, {num(58), num(35), num(11), num(25), num(10), num(23)}));
    // Each expected count is row total times column total over the grand total, rounded: 93 * 79 /
    // 162 = 45.35. That is the usual table for testing independence.
    const FunctionArg expected = written(
        arr(3, 2, {num(45.35), num(47.65), num(17.56), num(18.44), num(16.09), num(16.91)}));
    const FunctionArg z_data = list({3, 6, 7, 8, 6, 5, 4, 2, 1, 9});
    // Where a row ends in a small number, that is its tolerance. Older names such as TTEST and
    // ZTEST run beside the dotted ones. The z data average 5.1, so with a given deviation of 1 the
    // statistic is 1.1 * sqrt(10), about 3.48, and the result is the upper tail.
    expect_near_calls({
        {"T.TEST", {kA, kB, n(2), n(1)}, 0.196015784925282106, 1e-11},
        {"TTEST", {kA, kB, n(2), n(2)}, 0.191995886760396217, 1e-11},
        {"T.TEST", {kA, kB, n(1), n(3)}, 0.101146961684338946, 1e-11},
        {"CHISQ.TEST", {actual, expected}, 0.000308192017008308915, 1e-11},
        {"F.TEST",
         {list({6, 7, 9, 15, 21}), list({20, 28, 31, 38, 40})},
         0.648317846786174504,
         1e-11},
        {"Z.TEST", {z_data, n(4)}, 0.0905741968513637603, 1e-12},
        {"ZTEST", {z_data, n(4), n(1)}, 0.000252109114724503096, 1e-10},
        {"CONFIDENCE.NORM", {n(0.05), n(2.5), n(50)}, 0.692951912174839, 1e-12},
        {"CONFIDENCE", {n(0.05), n(1), n(1)}, 1.959963984540054, 1e-12},
        {"CONFIDENCE.T", {n(0.05), n(1), n(50)}, 0.284196855495729926, 1e-11},
        {"FISHER", {n(0.75)}, 0.972955074527656653},
        {"FISHERINV", {n(0.5)}, std::tanh(0.5)},
    });
}

TEST(HypothesisTests, TTestChecksAndShapes) {
    const Value one = call_named("T.TEST", {kA, kB, n(1), n(1)});
    const Value two = call_named("T.TEST", {kA, kB, n(2), n(1)});
    ASSERT_TRUE(one.is_number() && two.is_number());
    // Exact equality is fair because doubling a double loses no digits.
    EXPECT_EQ(two.as_number(), 2.0 * one.as_number());
    // Tails and type are checked before the samples, so a bad value there gives #NUM! even when
    // the first sample is #REF!. Tails of 1.9 are cut to 1. Samples without spread divide by zero:
    // 1, 2, 3, 4 against 2, 3, 4, 5 differ by -1 in every pair, leaving no variance.
    expect_calls({
        {"T.TEST", {written(err(ErrorKind::Ref)), kB, n(3), n(1)}, "#NUM!"},
        {"T.TEST", {written(err(ErrorKind::Ref)), kB, n(2), n(4)}, "#NUM!"},
        {"T.TEST", {kA, kB, n(1.9), n(1)}, show(one)},
        {"T.TEST", {list({1, 2, 3, 4}), list({1, 2, 3, 4, 5}), n(2), n(1)}, "#N/A"},
        {"T.TEST", {list({1, 2, 3, 4}), list({2, 3, 4, 5}), n(2), n(1)}, "#DIV/0!"},
        {"T.TEST", {list({1}), list({2, 3, 4}), n(2), n(2)}, "#DIV/0!"},
        {"T.TEST", {list({2, 2}), list({3, 3}), n(2), n(3)}, "#DIV/0!"},
        {"T.TEST", {kA, kB, written(txt("x")), n(1)}, "#VALUE!"},
    });
    // Only the paired type needs equal lengths; type 2 accepts four values against five.
    const Value unequal_sizes =
        call_named("T.TEST", {list({1, 2, 3, 4}), list({1, 2, 3, 4, 9}), n(2), n(2)});
    EXPECT_TRUE(unequal_sizes.is_number()) << show(unequal_sizes);
}

TEST(HypothesisTests, ChiSquaredShapesAndZeros) {
    const Value row5 = call_named("CHISQ.TEST", {list({1, 2, 3, 4, 5}), list({2, 2, 2, 2, 2})});
    // A row of five: χ² = (1 + 0 + 1 + 4 + 9) / 2 on 4 degrees of freedom.
    ASSERT_TRUE(row5.is_number());
    EXPECT_EQ(show(row5), show(call_named("CHISQ.DIST.RT", {n(7.5), n(4)})));
    // Every cell adds (2 - 1)^2 / 1 = 1, so twelve cells give a statistic of 12.
    const Value grid =
        call_named("CHISQ.TEST", {written(arr(3, 4, std::vector<Value>(12, num(2)))),
                                  written(arr(3, 4, std::vector<Value>(12, num(1))))});
    // A 3 x 4 grid: (3 − 1)(4 − 1) = 6 degrees of freedom.
    EXPECT_EQ(show(grid), show(call_named("CHISQ.DIST.RT", {n(12), n(6)})));
    // One cell leaves no degrees of freedom, and 2 x 3 against 3 x 2 fails despite equal counts,
    // since shapes must match. A blank drops its whole pair, which is why the expected 0 beside it
    // causes no division; the remaining pairs agree and give 1.
    expect_calls({
        {"CHISQ.TEST", {n(1), n(2)}, "#N/A"},
        {"CHITEST",
         {written(arr(2, 3, std::vector<Value>(6, num(1)))),
          written(arr(3, 2, std::vector<Value>(6, num(1))))},
         "#N/A"},
        {"CHISQ.TEST", {list({1, 2}), list({0, 2})}, "#DIV/0!"},
        {"CHISQ.TEST", {written(arr(1, 3, {Value(), num(2), num(3)})), list({0, 2, 3})}, "1"},
        {"CHISQ.TEST", {list({1, 2}), written(arr(1, 2, {num(1), err(ErrorKind::NA)}))}, "#N/A"},
    });
}

TEST(HypothesisTests, FZConfidenceAndFisherErrors) {
    // A lone value has no sample deviation, so Z.TEST divides by zero unless one is supplied; then
    // a mean equal to the tested 5 gives 0.5. A supplied deviation must be positive. Equal
    // variances make F.TEST 1, and FISHER excludes both ends, -1 and 1.
    expect_calls({
        {"F.TEST", {list({1}), list({1, 2, 3})}, "#DIV/0!"},
        {"F.TEST", {list({1, 2, 4}), list({1, 2, 4})}, "1"},
        {"FTEST", {list({2, 2, 2}), list({1, 2, 4})}, "#DIV/0!"},
        {"Z.TEST", {cells(arr(1, 1, {Value()})), n(1)}, "#N/A"},
        {"Z.TEST", {list({5}), n(1)}, "#DIV/0!"},
        {"Z.TEST", {list({5}), n(5), n(1)}, "0.5"},
        {"Z.TEST", {list({5}), n(1), n(0)}, "#NUM!"},
        {"Z.TEST", {list({5}), n(1), n(-1)}, "#NUM!"},
        {"Z.TEST", {list({5, 5}), n(1)}, "#DIV/0!"},
        {"CONFIDENCE.T", {n(0.05), n(1), n(1)}, "#DIV/0!"},
        {"CONFIDENCE.NORM", {n(1), n(1), n(5)}, "#NUM!"},
        {"CONFIDENCE.T", {n(0.05), n(0), n(5)}, "#NUM!"},
        {"CONFIDENCE", {n(0.05), n(1), n(0.5)}, "#NUM!"},
        {"FISHER", {n(1)}, "#NUM!"},
        {"FISHER", {n(-1)}, "#NUM!"},
    });
}

}  // namespace
}  // namespace calvix::functions
