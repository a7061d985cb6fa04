// functions/tests/rounding_test.cpp — significant-digit and decimal rounding.
#include "functions/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace calvix::functions {
namespace {

TEST(RoundDecimal, OnTheShortestDecimalDigits) {
    struct Case {
        double x;
        std::int64_t n;
        double expected;
    };
    const Case cases[] = {
        {-2.5, 0, -3},
        {2.5, 0, 3},
        {1234.5678, -2, 1200},
        {0.004, 2, 0},
        {0.005, 2, 0.01},
        {999.96, 1, 1000},
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {0.5, 0, 1},
        {0.49, 0, 0},
        {0.05, -1, 0},
        {5, -1, 10},
        {4.9, -1, 0},
        {123.456, 5, 123.456},
        {123.456, 3, 123.456},
        {9.99, 1000, 9.99},
        {9.99, -1000, 0},
        {1.7976931348623157e308, -308, std::numeric_limits<double>::infinity()},
        {5e-324, 323, 1e-323},
        {5e-324, 322, 0},
        {5e-324, 324, 5e-324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " to " << c.n);
        EXPECT_EQ(round_decimal(c.x, c.n), c.expected);
    }
}

TEST(RoundSignificant, ToCorrectlyRoundedDigits) {
    struct Case {
        double x;
        std::int64_t n;
        double expected;
    };
    const Case cases[] = {
        {123456, 2, 120000},
        {123456, 0, 100000},
        {123456, 1, 100000},
        {-123456, -5, -100000},
        {0.000123456, 3, 0.000123},
        {2.5, 1, 2},  // an exact tie goes to the even digit
        {3.5, 1, 4},
        {0.1, 40, 0.1},
        {1.0 / 3.0, 31, 1.0 / 3.0},
        {9.5, 1, 1e1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " to " << c.n);
        EXPECT_EQ(round_significant(c.x, c.n), c.expected);
    }
}

TEST(Rounding, ZeroAndNonFiniteUnchanged) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {0.0, -0.0, inf, -inf}) {
        EXPECT_EQ(std::signbit(round_decimal(x, 2)), std::signbit(x));
        EXPECT_EQ(round_decimal(x, 2), x);
        EXPECT_EQ(round_significant(x, 2), x);
    }
    EXPECT_TRUE(std::isnan(round_decimal(std::nan(""), 2)));
    EXPECT_TRUE(std::isnan(round_significant(std::nan(""), 2)));
}

}  // namespace
}  // namespace calvix::functions
