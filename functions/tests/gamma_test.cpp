// functions/tests/gamma_test.cpp — log-gamma, gamma and the incomplete gamma
// functions: exact cases, reflection, domain, and agreement with
// high-precision reference values on both sides of the series/fraction switch.
#include "functions/numerics/gamma.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calvix::functions::numerics {
namespace {

constexpr double kPi = 3.141592653589793;

TEST(LnGamma, ExactProductsAndReflection) {
    EXPECT_EQ(ln_gamma(1.0), 0.0);
    EXPECT_EQ(ln_gamma(2.0), 0.0);
    EXPECT_EQ(ln_gamma(4.0), std::log(6.0));
    EXPECT_EQ(ln_gamma(14.0), std::log(6227020800.0));
    EXPECT_NEAR(ln_gamma(-0.5), std::log(2.0 * std::sqrt(kPi)), 1e-14);
    EXPECT_NEAR(ln_gamma(20.5), 40.8315009745307981, 1e-13);
    EXPECT_NEAR(ln_gamma(100.0), 359.134205369575399, 1e-12);
}

TEST(LnGamma, DomainIsNaN) {
    for (double x : {0.0, -3.0, double(INFINITY), -double(INFINITY), double(NAN)})
        EXPECT_TRUE(std::isnan(ln_gamma(x))) << x;
}

TEST(GammaFn, ExactFactorialsReflectionAndOverflow) {
    EXPECT_EQ(gamma_fn(1.0), 1.0);
    EXPECT_EQ(gamma_fn(2.0), 1.0);
    EXPECT_EQ(gamma_fn(6.0), 120.0);
    double f170 = 1.0;
    for (int k = 2; k <= 170; ++k) f170 *= k;
    EXPECT_EQ(gamma_fn(171.0), f170);
    EXPECT_TRUE(std::isinf(gamma_fn(171.8)));
    EXPECT_NEAR(gamma_fn(-0.5), -2.0 * std::sqrt(kPi), 1e-14);
    EXPECT_NEAR(gamma_fn(4.5), 11.6317283965674489, 1e-13);
    EXPECT_TRUE(std::isnan(gamma_fn(0.0)));
    EXPECT_TRUE(std::isnan(gamma_fn(-2.0)));
}

TEST(IncompleteGamma, EndsAndDomain) {
    EXPECT_EQ(gamma_p(2.5, 0.0), 0.0);
    EXPECT_EQ(gamma_q(2.5, 0.0), 1.0);
    EXPECT_EQ(gamma_p(2.5, INFINITY), 1.0);
    EXPECT_EQ(gamma_q(2.5, INFINITY), 0.0);
    for (double a : {0.0, -0.0, -1.0, double(INFINITY), double(NAN)})
        EXPECT_TRUE(std::isnan(gamma_p(a, 1.0))) << a;
    EXPECT_TRUE(std::isnan(gamma_q(1.0, -1.0)));
    EXPECT_TRUE(std::isnan(gamma_q(1.0, NAN)));
}

TEST(IncompleteGamma, MatchesReferenceOnBothBranches) {
    // a = 1 is the exponential distribution: P = 1 - e^-x, below and above
    // the switch at x = a + 1 = 2.
    for (double x : {0.3, 1.9, 2.1, 7.0}) {
        EXPECT_NEAR(gamma_p(1.0, x), -std::expm1(-x), 1e-15) << x;
        EXPECT_NEAR(gamma_q(1.0, x), std::exp(-x), 1e-15) << x;
    }
    EXPECT_NEAR(gamma_p(2.5, 1.5), 0.300014164121372491, 1e-15);
    EXPECT_NEAR(gamma_p(3.0, 10.0), 0.997230604284488424, 1e-15);
    EXPECT_NEAR(gamma_p(0.5, 0.1), 0.345279153981422980, 1e-15);
    // The upper tail keeps its relative precision far out.
    EXPECT_NEAR(gamma_q(0.5, 32.0) / 2.0, 6.22096057427178412e-16, 1e-28);
}

}  // namespace
}  // namespace calvix::functions::numerics
