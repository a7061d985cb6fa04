// functions/tests/engineering_error_function_test.cpp — ERF, ERF.PRECISE,
// ERFC and ERFC.PRECISE: the series near 0, the gamma-function tails, the
// optional upper limit, and precision far out in the tail.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

double number(const Value& v) {
    EXPECT_TRUE(v.is_number()) << show(v);
    return v.is_number() ? v.as_number() : std::nan("");
}

TEST(ErrorFunctions, ValuesAndLimits) {
    const double erf1 = number(call_named("ERF", {n(1)}));
    EXPECT_NEAR(erf1, 0.84270079294971, 1e-14);
    EXPECT_EQ(number(call_named("ERF", {n(0)})), 0.0);
    EXPECT_EQ(number(call_named("ERF", {n(-1)})), -erf1);
    // Below 0.5 the series gives the value to the last digit.
    EXPECT_NEAR(number(call_named("ERF", {n(0.4)})), 0.42839235504666845, 1e-16);
    EXPECT_EQ(number(call_named("ERF", {n(0), n(1)})), erf1);
    EXPECT_EQ(number(call_named("ERF", {n(1), n(0)})), -erf1);
    // A blank cell is a given upper limit of 0; a place left empty is none.
    EXPECT_EQ(number(call_named("ERF", {n(1), blank_cell()})), -erf1);
    EXPECT_EQ(number(call_named("ERF", {n(1), omitted()})), erf1);
    EXPECT_EQ(number(call_named("ERF.PRECISE", {n(1)})), erf1);
}

TEST(ErrorFunctions, ComplementKeepsItsPrecisionInTheTail) {
    EXPECT_EQ(number(call_named("ERFC", {n(0)})), 1.0);
    EXPECT_NEAR(number(call_named("ERFC", {n(-1)})), 1.84270079294971, 1e-14);
    // 1 - ERF(10) would be 0; the tail itself is about 2.09e-45.
    const double tail = number(call_named("ERFC.PRECISE", {n(10)}));
    EXPECT_NEAR(tail / 2.088487583762545e-45, 1.0, 1e-12);
    EXPECT_EQ(show(call_named("ERFC", {n(std::numeric_limits<double>::quiet_NaN())})), "#NUM!");
    EXPECT_EQ(show(call_named("ERF", {n(1), n(std::numeric_limits<double>::quiet_NaN())})),
              "#NUM!");
}

}  // namespace
}  // namespace calvix::functions
