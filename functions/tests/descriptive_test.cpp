// functions/tests/descriptive_test.cpp — means, dispersion, shape,
// extremes, counts, median, modes, TRIMMEAN, STANDARDIZE and FREQUENCY.
#include "functions/stats/descriptive.h"

#include <gtest/gtest.h>

#include <limits>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Checks the list statistics by calling them by name with built arguments and comparing either a
// double or the displayed text, errors included. Each table row holds a function name, its
// arguments and the expected result. The argument helpers matter as much as the numbers: a value
// written into the call and the same value held in cells can be read differently. This constant is
// a one by two block of texts, used where a range holds nothing numeric.
const Value kNoNumbers = arr(1, 2, {txt("a"), txt("b")});

// The mean is 4, so the deviations are -3, -2, -1, 0 and 6 and their squares sum to 50. DEVSQ
// gives that sum, the sample variance divides it by 4 and the population variance by 5, and AVEDEV
// is 12 / 5.
TEST(Descriptive, MeansDispersionAndShapeOfOneList) {
    const FunctionArg data = list({1, 2, 3, 4, 10});
    expect_near_calls({
        {"AVERAGE", {data}, 4.0},
        {"VAR.S", {data}, 12.5},
        {"VAR", {data}, 12.5},
        {"VAR.P", {data}, 10.0},
        {"STDEV.S", {data}, 3.535533905932737622},
        {"STDEV.P", {data}, std::sqrt(10.0)},
        {"DEVSQ", {data}, 50.0},
        {"AVEDEV", {data}, 2.4},
        {"GEOMEAN", {data}, 2.992555739477689477},
        {"HARMEAN", {data}, 2.290076335877862595},
        {"SKEW", {data}, 1.697056274847714134},
        {"SKEW.P", {data}, 1.138419957660616560},
        {"KURT", {data}, 3.152},
        // Arguments spread over several values read as one list.
        {"AVERAGE", {n(1), list({2, 3}), cells(num(4)), n(10)}, 4.0},
    });
}

// The sample forms need a minimum count: two values for VAR.S, three for SKEW and four for KURT.
// The shape measures also divide by the spread, so equal values give #DIV/0! where STDEV.S gives
// 0.
TEST(Descriptive, ErrorsAndDegenerateLists) {
    expect_calls({
        {"AVERAGE", {cells(kNoNumbers)}, "#DIV/0!"},
        {"MIN", {cells(kNoNumbers)}, "0"},
        {"MAX", {cells(kNoNumbers)}, "0"},
        {"MIN", {}, "0"},
        {"MAX", {}, "#VALUE!"},
        {"DEVSQ", {cells(kNoNumbers)}, "#NUM!"},
        {"AVEDEV", {cells(kNoNumbers)}, "#NUM!"},
        {"VAR.S", {n(3)}, "#DIV/0!"},
        {"VAR.P", {n(3)}, "0"},
        {"STDEV.S", {list({5, 5, 5})}, "0"},
        {"SKEW", {list({5, 5, 5})}, "#DIV/0!"},
        {"KURT", {list({5, 5, 5, 5})}, "#DIV/0!"},
        {"KURT", {list({1, 2, 3})}, "#DIV/0!"},
        {"SKEW", {list({1, 2})}, "#DIV/0!"},
        {"SKEW.P", {n(1)}, "#DIV/0!"},
        {"GEOMEAN", {n(4), n(0), n(9)}, "#NUM!"},
        {"HARMEAN", {n(4), n(-1)}, "#NUM!"},
        {"AVERAGE", {n(1), written(err(ErrorKind::NA))}, "#N/A"},
        {"AVERAGE", {n(1), written(txt("x"))}, "#VALUE!"},
        {"MEDIAN", {cells(kNoNumbers)}, "#NUM!"},
    });
}

TEST(Descriptive, TheAReadingCountsTextAndLogicalsInCells) {
    // The A forms read the text as 0 and TRUE as 1, so AVERAGEA is (1 + 0 + 1) / 3, while AVERAGE
    // sees the single number.
    const FunctionArg range = cells(arr(1, 3, {num(1), txt("a"), boolean(true)}));
    expect_calls({
        {"AVERAGEA", {range}, "0.666666666666667"},
        {"AVERAGE", {range}, "1"},
        {"MINA", {range}, "0"},
        {"MAXA", {cells(arr(1, 2, {num(-3), boolean(true)}))}, "1"},
        {"VARPA", {cells(arr(1, 2, {num(2), txt("z")}))}, "1"},
        {"STDEVA", {cells(arr(1, 2, {num(2), txt("z")}))}, "1.4142135623731"},
    });
}

// An even count averages the two middle values: the six-value list sorts to -50, -2, 3, 7, 7, 100,
// which gives (3 + 7) / 2 = 5.
TEST(Descriptive, MedianOddEvenAndHugeValues) {
    const double big = std::numeric_limits<double>::max();
    expect_calls({
        {"MEDIAN", {n(1), n(2), n(3), n(4)}, "2.5"},
        {"MEDIAN", {list({9, 1, 5})}, "5"},
        {"MEDIAN", {list({7, -2, 7, 3, 100, -50})}, "5"},
    });
    // Adding the two middle values before halving would overflow to infinity here, so the midpoint
    // has to be formed without that sum.
    const Value m = call_named("MEDIAN", {n(big), n(big)});
    ASSERT_TRUE(m.is_number());
    EXPECT_EQ(m.as_number(), big);
}

// Ties go to the value seen first, not the smallest: 3, 3, 2, 2, 1 gives 3. A list without repeats
// has no mode and gives #N/A.
TEST(Descriptive, ModesInOrderOfFirstOccurrence) {
    expect_calls({
        {"MODE", {n(1), n(2), n(2), n(3), n(3)}, "2"},
        {"MODE.SNGL", {list({3, 3, 2, 2, 1})}, "3"},
        {"MODE.MULT", {n(1), n(2), n(2), n(3), n(3)}, "{2;3}"},
        {"MODE", {n(1), n(2), n(3)}, "#N/A"},
        {"MODE.MULT", {n(1), n(2), n(3)}, "#N/A"},
        {"MODE", {n(1), n(1), omitted()}, "#VALUE!"},
        {"MODE", {flag(true), n(1), n(1)}, "1"},
        {"MODE", {written(arr(1, 4, {num(4), txt("4"), num(4), err(ErrorKind::Ref)}))}, "#REF!"},
        // -0 and +0 are one value.
        {"MODE", {n(-0.0), n(5), n(0.0)}, "0"},
    });
}

// COUNT skips errors instead of returning them, and takes numeric text and logicals when written
// in the call but not from cells. Empty text counts for both COUNTA and COUNTBLANK.
TEST(Descriptive, CountsOfWrittenAndReferencedValues) {
    expect_calls({
        {"COUNT", {n(1), written(txt("2")), flag(true), written(txt("x"))}, "3"},
        {"COUNT", {cells(arr(1, 4, {num(1), txt("2"), boolean(true), txt("x")}))}, "1"},
        {"COUNT", {written(err(ErrorKind::NA)), n(2)}, "1"},
        {"COUNTA", {n(1), omitted()}, "2"},
        {"COUNTA", {cells(Value()), cells(arr(1, 3, {Value(), txt(""), err(ErrorKind::NA)}))}, "2"},
        {"COUNTBLANK", {cells(arr(1, 4, {Value(), txt(""), num(0), txt(" ")}))}, "2"},
        {"COUNTBLANK", {cells(Value())}, "1"},
        {"COUNTBLANK", {n(0)}, "0"},
    });
}

// TRIMMEAN with 0.4 of five values drops one from each end, leaving 2, 3 and 4. FREQUENCY answers
// in the order the bins were given, then adds the count above the highest: bins 3 and 1 give 2, 1
// and 2. A repeated bin gets 0.
TEST(Descriptive, TrimmeanStandardizeAndFrequency) {
    expect_calls({
        {"TRIMMEAN", {list({1, 2, 3, 4, 100}), n(0.4)}, "3"},
        {"TRIMMEAN", {list({1, 2, 3, 4, 100}), n(1)}, "#NUM!"},
        {"TRIMMEAN", {list({1, 2, 3, 4, 100}), n(-0.1)}, "#NUM!"},
        {"TRIMMEAN", {written(err(ErrorKind::Ref)), written(txt("x"))}, "#REF!"},
        {"STANDARDIZE", {n(42), n(40), n(1.5)}, "1.33333333333333"},
        {"STANDARDIZE", {n(42), n(40), n(0)}, "#NUM!"},
        {"STANDARDIZE", {written(row_of({1, 4})), n(2), n(2)}, "{-0.5,1}"},
        {"FREQUENCY", {list({1, 2, 3, 4, 5}), list({3, 1})}, "{2;1;2}"},
        {"FREQUENCY", {list({1, 2}), list({2, 2})}, "{2;0;0}"},
        {"FREQUENCY", {list({1, 2, 7}), cells(kNoNumbers)}, "{3}"},
    });
}

}  // namespace
}  // namespace calvix::functions
