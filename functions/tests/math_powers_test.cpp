// functions/tests/math_powers_test.cpp — powers, logarithms and
// trigonometry: domains, errors and the cases around zero.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Checks powers, logarithms and trigonometric functions in two ways: tables of shown results for
// errors and simple values, and direct comparisons of the returned double where the exact bits or
// a small tolerance matter. The helper for the second way records a failure if the call gives no
// number.
double powers_number_of(const char* name, std::vector<FunctionArg> args) {
    const Value v = call_named(name, std::move(args));
    // The non-fatal form is needed because the fatal one returns without a value, which a function
    // returning double cannot do.
    EXPECT_TRUE(v.is_number()) << name << " gave " << show(v);
    // NAN is unequal to everything, itself included, so the caller's comparison fails as well.
    return v.is_number() ? v.as_number() : NAN;
}

TEST(Powers, DomainsAndErrors) {
    // For a base of zero the exponent decides: 0 gives #NUM!, a negative one #DIV/0!, a positive
    // one 0. A logarithm to base 1 would divide by ln 1 = 0, hence #DIV/0!, whereas a negative
    // base is #NUM!.
    expect_calls({
        {"SQRT", {written(num(-1))}, "#NUM!"},
        {"SQRT", {written(num(0))}, "0"},
        {"SQRTPI", {written(num(-0.5))}, "#NUM!"},
        {"POWER", {written(num(0)), written(num(0))}, "#NUM!"},
        {"POWER", {written(num(0)), written(num(-1))}, "#DIV/0!"},
        {"POWER", {written(num(0)), written(num(3))}, "0"},
        {"POWER", {written(num(-8)), written(num(1.0 / 3))}, "#NUM!"},
        {"POWER", {written(num(-2)), written(num(3))}, "-8"},
        {"POWER", {written(num(10)), written(num(400))}, "#NUM!"},
        {"EXP", {written(num(710))}, "#NUM!"},
        {"LN", {written(num(0))}, "#NUM!"},
        {"LOG", {written(num(100))}, "2"},
        {"LOG", {written(num(5)), written(num(1))}, "#DIV/0!"},
        {"LOG", {written(num(0)), written(num(10))}, "#NUM!"},
        {"LOG", {written(num(10)), written(num(-2))}, "#NUM!"},
        // The first argument's fault is reported before the base is looked at.
        {"LOG", {written(txt("x")), written(num(1))}, "#VALUE!"},
        {"LOG10", {written(num(-1))}, "#NUM!"},
        {"LOG10", {written(num(1000))}, "3"},
    });
    // Compared without tolerance, so the result must be exactly 3 and not a neighbouring double.
    EXPECT_EQ(powers_number_of("LOG", {written(num(8)), written(num(2))}), 3.0);
    EXPECT_EQ(powers_number_of("PI", {}), 3.141592653589793);
}

TEST(Trigonometry, BoundsAndZeros) {
    // The limit 134217728, which is 2 to the 27th, is itself refused, on the negative side too. At
    // zero the reciprocals of functions that vanish there give #DIV/0!, while SEC and SECH divide
    // by 1.
    expect_calls({
        {"SIN", {written(num(134217728))}, "#NUM!"},
        {"COT", {written(num(-134217728))}, "#NUM!"},
        {"SECH", {written(num(134217728))}, "#NUM!"},
        {"COT", {written(num(0))}, "#DIV/0!"},
        {"CSC", {written(num(0))}, "#DIV/0!"},
        {"COTH", {written(num(0))}, "#DIV/0!"},
        {"CSCH", {written(num(0))}, "#DIV/0!"},
        {"SEC", {written(num(0))}, "1"},
        {"SECH", {written(num(0))}, "1"},
        {"ATAN2", {written(num(0)), written(num(0))}, "#DIV/0!"},
        {"ATAN2", {written(num(1)), written(num(0))}, "0"},
        {"ASIN", {written(num(1.0000001))}, "#NUM!"},
        {"ACOS", {written(num(-1.5))}, "#NUM!"},
        {"ACOSH", {written(num(1))}, "0"},
        {"ACOSH", {written(num(0.5))}, "#NUM!"},
        {"ATANH", {written(num(1))}, "#NUM!"},
        {"ACOTH", {written(num(1))}, "#NUM!"},
        {"SINH", {written(num(1000))}, "#NUM!"},
        {"SIN", {written(num(-0.0))}, "0"},
    });
    // One below the limit is still accepted; the value itself is not compared.
    EXPECT_TRUE(call_named("SIN", {written(num(134217727))}).is_number());
    // The x coordinate comes first, the reverse of std::atan2, so (0, 1) lies on the y-axis.
    EXPECT_EQ(powers_number_of("ATAN2", {written(num(0)), written(num(1))}), std::numbers::pi / 2);
    EXPECT_EQ(powers_number_of("ACOT", {written(num(0))}), std::numbers::pi / 2);
    // Results run from 0 to pi, so a negative argument gives an angle above pi/2: for -1 it is
    // 3·pi/4, not -pi/4.
    EXPECT_EQ(powers_number_of("ACOT", {written(num(-1))}), std::numbers::pi / 2 - std::atan(-1.0));
    EXPECT_NEAR(powers_number_of("ACOT", {written(num(-1))}), 3 * std::numbers::pi / 4, 1e-15);
    EXPECT_EQ(powers_number_of("DEGREES", {written(num(std::numbers::pi))}), 180.0);
    EXPECT_EQ(powers_number_of("RADIANS", {written(num(180))}), std::numbers::pi);
    // The library's own results at run time, not constants folded by the
    // compiler.
    volatile double half = 0.5;
    volatile double three = 3;
    // Equality is exact, so the implementation must match this formula to the last bit. Here it is
    // 0.5 · ln(1 + 1/0.5) = 0.5 · ln 3.
    EXPECT_EQ(powers_number_of("ATANH", {written(num(half))}),
              0.5 * std::log1p(2 * half / (1 - half)));
    // For 3 the quotient is 4/2, so the result is 0.5 · ln 2.
    EXPECT_EQ(powers_number_of("ACOTH", {written(num(three))}),
              0.5 * std::log((1 + three) / (three - 1)));
}

}  // namespace
}  // namespace calvix::functions
