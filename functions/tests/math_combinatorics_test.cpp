// functions/tests/math_combinatorics_test.cpp — factorials, combinations,
// GCD and LCM, MULTINOMIAL, SERIESSUM and the random numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/math/combinatorics.h"
#include "functions/tests/fixed_random.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Calls the counting functions, SERIESSUM and the random functions by name and compares the shown
// result with a literal text, so values and error codes are checked in the same way. The random
// test supplies its own number source and counts the draws, which makes the results repeatable.
// The binomial helper is also called directly, for its exactness and for its empty result on
// overflow.
Value two_pow_53() {
    return num(std::ldexp(1.0, 53));
}

TEST(Combinatorics, CountingFunctions) {
    // Many rows sit at an edge. 170! still fits a double and 171! does not; 5.9 is cut to 5,
    // giving 120. COMBINA(4, 3) is 6 over 3, so 20, and MULTINOMIAL(2, 3, 4) is 9!/(2!·3!·4!) =
    // 362880/288 = 1260. The three large LCM arguments share no factor, so the result is their
    // product, near 2 to the 66th. Blank and text cells are skipped, which leaves GCD at 0 and LCM
    // at 1.
    expect_calls({
        {"FACT", {written(num(170))}, "7.25741561530799E+306"},
        {"FACT", {written(num(171))}, "#NUM!"},
        {"FACT", {written(num(5.9))}, "120"},
        {"FACT", {written(num(-1))}, "#NUM!"},
        {"FACTDOUBLE", {written(num(-1))}, "1"},
        {"FACTDOUBLE", {written(num(0))}, "1"},
        {"FACTDOUBLE", {written(num(7))}, "105"},
        {"FACTDOUBLE", {written(num(301))}, "#NUM!"},
        {"COMBIN", {written(num(4)), written(num(2))}, "6"},
        {"COMBIN", {written(num(10)), written(num(3))}, "120"},
        {"COMBIN", {written(num(2)), written(num(4))}, "#NUM!"},
        {"COMBIN", {written(num(1100)), written(num(550))}, "#NUM!"},
        {"COMBIN", {written(num(60)), written(num(30))}, "1.18264581564861E+17"},
        {"COMBINA", {written(num(4)), written(num(3))}, "20"},
        {"COMBINA", {written(num(0)), written(num(0))}, "1"},
        {"COMBINA", {written(num(0)), written(num(2))}, "#NUM!"},
        {"PERMUT", {written(num(5)), written(num(0))}, "1"},
        {"PERMUT", {written(num(5)), written(num(3))}, "60"},
        {"PERMUTATIONA", {written(num(3)), written(num(2))}, "9"},
        {"PERMUTATIONA", {written(num(0)), written(num(0))}, "1"},
        {"GCD", {written(num(24)), written(num(36))}, "12"},
        {"GCD", {written(num(-4))}, "#NUM!"},
        {"GCD", {written(two_pow_53())}, "#NUM!"},
        {"GCD", {cells(arr(1, 2, {Value(), txt("9")}))}, "0"},
        {"LCM", {written(num(4)), written(num(6))}, "12"},
        {"LCM", {written(num(3)), written(num(0))}, "0"},
        {"LCM", {cells(arr(1, 1, {Value()}))}, "1"},
        {"LCM", {written(num(4194304)), written(num(4194303)), written(num(4194301))}, "#NUM!"},
        {"MULTINOMIAL", {written(num(2)), written(num(3)), written(num(4))}, "1260"},
        {"MULTINOMIAL", {cells(arr(1, 1, {Value()}))}, "1"},
        {"MULTINOMIAL", {written(num(1)), written(num(-1))}, "#NUM!"},
    });
    // Exact while the value is below 9e15, despite the divisions' drift.
    EXPECT_EQ(*binomial_coefficient(50, 25), 126410606437752.0);
    // The true value is far beyond the range of a double, and the function answers with an empty
    // optional instead of infinity.
    EXPECT_FALSE(binomial_coefficient(4e7, 2e7).has_value());
}

TEST(Combinatorics, SeriesSum) {
    // With the single coefficient 1 the sum is just x to the power n, so the error in such a row
    // comes from the power: 0 to the 0 is #NUM!, 0 to the -1 is #DIV/0!, and -2 to the 0.5 is
    // #NUM!.
    const Value one = arr(1, 1, {num(1)});
    // The exponent starts at n and grows by m with each coefficient. In the last row x is 2, n is
    // 0 and m is 1, so 1·1 + 2·2 + 3·4 = 17; with x = -2 and n = 1 the terms are -2 and 4, which
    // gives 2.
    expect_calls({
        {"SERIESSUM", {written(num(0)), written(num(0)), written(num(1)), written(one)}, "#NUM!"},
        {"SERIESSUM",
         {written(num(0)), written(num(-1)), written(num(1)), written(one)},
         "#DIV/0!"},
        {"SERIESSUM",
         {written(num(0)), written(num(1)), written(num(1)), written(arr(1, 2, {num(5), num(6)}))},
         "0"},
        {"SERIESSUM",
         {written(num(-2)), written(num(0.5)), written(num(1)), written(one)},
         "#NUM!"},
        {"SERIESSUM",
         {written(num(-2)), written(num(1)), written(num(1)), written(arr(1, 2, {num(1), num(1)}))},
         "2"},
        {"SERIESSUM",
         {written(num(2)), written(num(1)), written(num(2)),
          written(arr(2, 1, {num(1), txt("a")}))},
         "#VALUE!"},
        {"SERIESSUM",
         {written(num(2)), written(num(1)), written(num(2)),
          written(arr(1, 2, {num(1), err(ErrorKind::NA)}))},
         "#N/A"},
        {"SERIESSUM",
         {written(num(2)), written(num(0)), written(num(1)),
          written(arr(1, 3, {num(1), num(2), num(3)}))},
         "17"},
    });
}

TEST(Random, DrawsFromTheContext) {
    // The numbers are handed out in this order, so the calls below depend on their sequence: 0.25
    // goes to RAND, the next two to the ends of the RANDBETWEEN range, and 0.5 to the equal
    // bounds.
    FixedRandom ctx({0.25, 0.0, 0.999999999, 0.5});
    // Fractional bounds are narrowed to the integers inside them, here -3 to 3. A draw of 0 gives
    // the lower end and a draw just under 1 the upper.
    const std::vector<FunctionArg> bounds = {written(num(-3.5)), written(num(3.5))};
    EXPECT_EQ(show(call_function(*find_function("RAND"), {}, ctx)), "0.25");
    EXPECT_EQ(show(call_function(*find_function("RANDBETWEEN"), bounds, ctx)), "-3");
    EXPECT_EQ(show(call_function(*find_function("RANDBETWEEN"), bounds, ctx)), "3");
    const std::vector<FunctionArg> same = {written(num(5)), written(num(5))};
    EXPECT_EQ(show(call_function(*find_function("RANDBETWEEN"), same, ctx)), "5");
    // Four calls, four draws: RANDBETWEEN takes a number even when both bounds are 5 and the
    // answer is already settled.
    EXPECT_EQ(ctx.used(), 4u);
    // Refused bounds draw nothing.
    const std::vector<FunctionArg> crossed = {written(num(1.2)), written(num(1.8))};
    // No integer lies between 1.2 and 1.8: the lower bound rounds up to 2 and the upper down to 1.
    EXPECT_EQ(show(call_function(*find_function("RANDBETWEEN"), crossed, ctx)), "#NUM!");
    EXPECT_EQ(ctx.used(), 4u);
}

}  // namespace
}  // namespace calvix::functions
