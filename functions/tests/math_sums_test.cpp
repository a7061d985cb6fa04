// functions/tests/math_sums_test.cpp — sums, products, SUMPRODUCT, the
// paired sums, rounding at digits and to multiples, integer parts.
#include <gtest/gtest.h>

#include <cmath>

#include "functions/math/round.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Two different errors, so that a call holding both shows by its result which one was met first.
const Value kNA = err(ErrorKind::NA);
const Value kDiv0 = err(ErrorKind::Div0);

TEST(Sums, AggregatesOverAllNumbers) {
    // Blank cells are skipped, yet a product that meets no number at all is 0 and not the empty
    // product 1. SUMSQ gives 9 + 16 and passes over the text cell. Two finite inputs can still
    // overflow: 1e308 + 1e308 is beyond the double range and becomes #NUM!, not infinity.
    // PERCENTOF divides one total by the other, 4 / 8 = 0.5, so a second list adding up to zero is
    // a division by zero.
    expect_calls({
        {"SUM", {cells(arr(1, 2, {Value(), Value()}))}, "0"},
        {"PRODUCT", {cells(arr(1, 2, {Value(), Value()}))}, "0"},
        // Written text and logicals count; the same read from cells do not.
        {"SUM", {written(txt("3")), written(boolean(true))}, "4"},
        {"SUM", {cells(arr(2, 1, {txt("3"), boolean(true)}))}, "0"},
        {"SUM", {written(txt("abc"))}, "#VALUE!"},
        {"SUM", {cells(arr(1, 3, {num(1), kNA, kDiv0}))}, "#N/A"},
        {"SUM", {written(num(1e308)), written(num(1e308))}, "#NUM!"},
        {"SUMSQ", {written(num(3)), cells(arr(1, 2, {num(4), txt("x")}))}, "25"},
        {"PRODUCT", {written(num(2)), cells(arr(1, 2, {num(3), Value()}))}, "6"},
        {"PRODUCT", {written(num(1e200)), written(num(1e200))}, "#NUM!"},
        {"PERCENTOF",
         {cells(arr(1, 2, {num(1), num(3)})), cells(arr(1, 3, {num(1), num(3), num(4)}))},
         "0.5"},
        {"PERCENTOF", {written(num(1)), cells(arr(1, 2, {num(1), num(-1)}))}, "#DIV/0!"},
        // The first argument's error wins over the second's.
        {"PERCENTOF", {written(kNA), written(kDiv0)}, "#N/A"},
    });
}

TEST(Sums, SumproductShapesAndCells) {
    // Shapes must match, not just counts: a 1x2 row against a 2x1 column fails although both hold
    // two numbers. Inside an array, text counts as zero, so the second call is 1 * 2 + 0 * 3 = 2.
    // A lone text is an error while a lone logical gives 0. The 2x2 case is 5 + 12 + 21 + 32 = 70.
    expect_calls({
        {"SUMPRODUCT",
         {written(arr(1, 2, {num(1), num(2)})), written(arr(2, 1, {num(3), num(4)}))},
         "#VALUE!"},
        {"SUMPRODUCT",
         {written(arr(1, 2, {num(1), txt("a")})), written(arr(1, 2, {num(2), num(3)}))},
         "2"},
        {"SUMPRODUCT", {written(txt("2"))}, "#VALUE!"},
        {"SUMPRODUCT", {written(boolean(true))}, "0"},
        {"SUMPRODUCT",
         {written(arr(2, 2, {num(1), num(2), num(3), num(4)})),
          written(arr(2, 2, {num(5), num(6), num(7), num(8)}))},
         "70"},
        // An error anywhere ends it, even after a zeroed product.
        {"SUMPRODUCT",
         {written(arr(1, 2, {Value(), num(1)})), written(arr(1, 2, {kNA, num(1)}))},
         "#N/A"},
    });
}

TEST(Sums, PairedSums) {
    // Here the count of elements decides, not the shape: a row of three pairs with a column of
    // three, giving 2 * (1 + 4 + 9) = 28, but two against one is #N/A. A pair with text on either
    // side is dropped whole, so the SUMXMY2 case with "x" is (2 - 1)^2 + (5 - 1)^2 = 17 and the 9
    // goes unused. When no pair is left the result is #DIV/0!.
    expect_calls({
        {"SUMX2MY2", {written(arr(1, 2, {num(1), num(2)})), written(arr(1, 1, {num(3)}))}, "#N/A"},
        {"SUMXMY2", {written(arr(1, 1, {txt("a")})), written(arr(1, 1, {num(1)}))}, "#DIV/0!"},
        {"SUMX2PY2",
         {written(arr(1, 3, {num(1), num(2), num(3)})),
          written(arr(3, 1, {num(1), num(2), num(3)}))},
         "28"},
        {"SUMX2MY2",
         {written(arr(1, 2, {num(2), num(3)})), written(arr(1, 2, {num(1), num(1)}))},
         "11"},
        {"SUMXMY2",
         {written(arr(1, 3, {num(2), txt("x"), num(5)})),
          written(arr(1, 3, {num(1), num(9), num(1)}))},
         "17"},
        // The first list's error at a position comes before the second's.
        {"SUMXMY2",
         {written(arr(1, 2, {num(1), kNA})), written(arr(1, 2, {kDiv0, num(1)}))},
         "#DIV/0!"},
    });
}

TEST(Rounding, AtDigits) {
    // Halves go away from zero, and digit counts are truncated, so 2.9 works as 2. Two cases guard
    // against binary residue: 1.005 is stored slightly below its written value yet must give 1.01,
    // and 0.1 + 0.2 is stored slightly above 0.3 yet ROUNDUP must not reach 0.4. With 500 digits
    // the power of ten is beyond the double range, and the number must come back as it was. In the
    // ROUND call with two bad arguments, the number's own error comes first.
    expect_calls({
        {"ROUND", {written(num(2.5)), written(num(0))}, "3"},
        {"ROUND", {written(num(-2.5)), written(num(0))}, "-3"},
        {"ROUND", {written(num(1.005)), written(num(2))}, "1.01"},
        {"ROUND", {written(num(1234)), written(num(-2))}, "1200"},
        {"ROUND", {written(num(1)), written(num(500))}, "1"},
        {"ROUND", {written(txt("x")), written(kNA)}, "#VALUE!"},
        {"ROUNDUP", {written(num(0.1 + 0.2)), written(num(1))}, "0.3"},
        {"ROUNDUP", {written(num(-3.14159)), written(num(2.9))}, "-3.15"},
        {"ROUNDUP", {written(num(1234)), written(num(-2))}, "1300"},
        {"ROUNDDOWN", {written(num(-3.7)), written(num(0))}, "-3"},
        {"ROUNDDOWN", {written(num(1299)), written(num(-2))}, "1200"},
        {"ROUNDDOWN", {written(num(0.5)), written(num(-3))}, "0"},
        {"TRUNC", {written(num(8.9))}, "8"},
        {"TRUNC", {written(num(-8.96)), written(num(1))}, "-8.9"},
    });
    // Scaled by ten the number reaches 1e17: it comes back unchanged.
    EXPECT_EQ(round_directed(2.5e16, 1, true), 2.5e16);
    // Equality treats -0.0 and 0.0 as the same value, so this checks that zero stays zero and says
    // nothing about its sign.
    EXPECT_EQ(round_directed(-0.0, 3, true), -0.0);
}

TEST(Rounding, ToMultiples) {
    // MROUND and CEILING refuse a positive number with a negative multiple, though MROUND accepts
    // 0 with either sign. The families differ for negative numbers: CEILING(-5, 2) goes up to -4
    // but CEILING(-5, -2) goes away from zero to -6. In the MATH forms the mode makes that choice
    // instead, and it turns FLOOR.MATH the other way, from -6 to -4. The PRECISE forms ignore the
    // sign of the multiple. For MROUND(1.3, 0.2) the quotient is 6.5 on paper, and the half goes
    // to 7, giving 1.4.
    expect_calls({
        {"MROUND", {written(num(10)), written(num(3))}, "9"},
        {"MROUND", {written(num(-10)), written(num(-3))}, "-9"},
        {"MROUND", {written(num(10)), written(num(-3))}, "#NUM!"},
        {"MROUND", {written(num(0)), written(num(-3))}, "0"},
        {"MROUND", {written(num(5)), written(num(0))}, "0"},
        {"MROUND", {written(num(1.3)), written(num(0.2))}, "1.4"},
        {"CEILING", {written(num(-5)), written(num(2))}, "-4"},
        {"CEILING", {written(num(5)), written(num(-2))}, "#NUM!"},
        {"CEILING", {written(num(-5)), written(num(-2))}, "-6"},
        {"CEILING", {written(num(0.3)), written(num(0.1))}, "0.3"},
        {"FLOOR", {written(num(5)), written(num(0))}, "#DIV/0!"},
        {"FLOOR", {written(num(0)), written(num(0))}, "0"},
        {"FLOOR", {written(num(7.9)), written(num(2))}, "6"},
        {"CEILING.MATH", {written(num(-5.5)), written(num(2))}, "-4"},
        {"CEILING.MATH", {written(num(-5.5)), written(num(2)), written(num(1))}, "-6"},
        {"CEILING.MATH", {written(num(7.2))}, "8"},
        // Omitted between commas: the default 1; an empty cell: 0.
        {"CEILING.MATH", {written(num(7.2)), written(Value()), written(num(1))}, "8"},
        {"CEILING.MATH", {written(num(7.2)), cells(Value())}, "0"},
        {"FLOOR.MATH", {written(num(-5.5)), written(num(2)), written(num(1))}, "-4"},
        {"FLOOR.MATH", {written(num(-5.5)), written(num(2))}, "-6"},
        {"CEILING.PRECISE", {written(num(4.1)), written(num(-2))}, "6"},
        {"ISO.CEILING", {written(num(-4.1)), written(num(2))}, "-4"},
        {"FLOOR.PRECISE", {written(num(-4.1)), written(num(-2))}, "-6"},
        // Errors in the order number, significance, mode.
        {"CEILING.MATH", {written(num(1)), written(kDiv0), written(kNA)}, "#DIV/0!"},
    });
}

TEST(IntegerParts, RemaindersQuotientsAndParity) {
    // INT rounds down (-2.5 gives -3) while QUOTIENT drops the fraction (-3.5 gives -3). MOD takes
    // the divisor's sign: -3 - 2 * floor(-1.5) = 1, and 3 with -2 gives -1. The 1e22 case has a
    // quotient too large for a double to hold exactly, so subtracting a rounded quotient times 3
    // would lose the remainder 1. EVEN and ODD move away from zero to the next fitting integer, so
    // 1.2 gives 3, and 0 is already even but becomes 1 for ODD.
    expect_calls({
        {"INT", {written(num(-2.5))}, "-3"},
        {"MOD", {written(num(-3)), written(num(2))}, "1"},
        {"MOD", {written(num(3)), written(num(-2))}, "-1"},
        {"MOD", {written(num(5)), written(num(0))}, "#DIV/0!"},
        {"MOD", {written(num(1e22)), written(num(3))}, "1"},
        {"MOD", {written(num(-6)), written(num(3))}, "0"},
        {"QUOTIENT", {written(num(-7)), written(num(2))}, "-3"},
        {"QUOTIENT", {written(num(1)), written(num(0))}, "#DIV/0!"},
        {"ABS", {written(num(-0.5))}, "0.5"},
        {"SIGN", {written(num(-0.001))}, "-1"},
        {"SIGN", {written(Value())}, "0"},
        {"EVEN", {written(num(-1.5))}, "-2"},
        {"EVEN", {written(num(0))}, "0"},
        {"EVEN", {written(num(2))}, "2"},
        {"ODD", {written(num(0))}, "1"},
        {"ODD", {written(num(-2))}, "-3"},
        {"ODD", {written(num(1.2))}, "3"},
        // Text is read as a number, dates included.
        {"INT", {written(txt("1/2/1900"))}, "2"},
        {"ABS", {written(txt("two"))}, "#VALUE!"},
    });
    // MOD keeps 15 digits of the remainder.
    EXPECT_EQ(show(call_named("MOD", {written(num(0.3)), written(num(0.1))})), "0.1");
}

TEST(Lifting, ScalarPositionsLiftAndWholeOnesDoNot) {
    // ROUND expects one number, so a column of three gives a column of three results, printed with
    // semicolons between rows; -0.04 must come out as 0 without a minus. SUM takes the same column
    // whole and returns one total. The last two calls pass more arguments than the function
    // accepts and get #VALUE!.
    expect_calls({
        {"ROUND",
         {cells(arr(3, 1, {num(1.26), num(2.5), num(-0.04)})), written(num(1))},
         "{1.3;2.5;0}"},
        {"SUM", {cells(arr(3, 1, {num(1.26), num(2.5), num(-0.04)}))}, "3.72"},
        {"PI", {written(num(1))}, "#VALUE!"},
        {"INT", {written(num(1)), written(num(2))}, "#VALUE!"},
    });
}

}  // namespace
}  // namespace calvix::functions
