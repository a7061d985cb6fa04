// functions/tests/inverse_cdf_test.cpp — the bracketing inverter and the
// distribution inverters built on it.
#include "functions/numerics/inverse_cdf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "functions/numerics/beta.h"
#include "functions/numerics/gamma.h"

namespace calvix::functions::numerics {
namespace {

// Inverts simple functions with known answers through invert_cdf, then checks the distribution
// inverters against reference values or by feeding the result back into gamma_p or gamma_q. This
// counter is shared, so a test that reads it must reset it first.
int g_calls = 0;
// Returns x unchanged, so the target is also the expected answer.
double counted_identity(double, double, double x) {
    ++g_calls;
    return x;
}
double constant_half(double, double, double) {
    return 0.5;
}

TEST(InvertCdf, TargetAtLowerEndNeedsNoBisection) {
    g_calls = 0;
    EXPECT_EQ(invert_cdf({counted_identity}, 0.25, 0.25, 1.0, 1.0), 0.25);
    // One evaluation for each end of the bracket, none for halving it.
    EXPECT_EQ(g_calls, 2);
}

TEST(InvertCdf, ExpandsTheBracketAndBisects) {
    // x = 100 lies beyond the first upper bound 1: the bound doubles to 128.
    EXPECT_NEAR(invert_cdf({counted_identity}, 100.0, 0.0, 1.0, NAN), 100.0, 1e-12);
    EXPECT_NEAR(invert_cdf({counted_identity}, 0.3, 0.0, 1.0, 1.0), 0.3, 1e-15);
}

TEST(InvertCdf, NoStraddleIsNaNWithinTheDoublingCap) {
    g_calls = 0;
    EXPECT_TRUE(std::isnan(invert_cdf({counted_identity}, 1e300, 0.0, 1.0, 1e60)));
    // Two evaluations for the ends plus at most 200 doublings.
    EXPECT_LE(g_calls, 2 + 200);
    // A constant 0.5 never crosses 0.2, so no bracket exists.
    EXPECT_TRUE(std::isnan(invert_cdf({constant_half}, 0.2, 0.0, 1.0, NAN)));
}

TEST(Inverters, InvertTheirDistributionFunctions) {
    const double lim = 1e60;
    double x = chisq_inv_rt(4.0, 0.05, 0.0, 4.0, lim);
    EXPECT_NEAR(gamma_q(2.0, x / 2.0), 0.05, 1e-15);
    EXPECT_NEAR(x, 9.487729036781154, 1e-12);
    x = chisq_inv(3.0, 0.5, 0.0, 3.0, lim);
    EXPECT_NEAR(gamma_p(1.5, x / 2.0), 0.5, 1e-15);
    x = t_inv_rt(10.0, 0.025, 0.0, 1.0, lim);
    EXPECT_NEAR(x, 2.228138851986274, 1e-12);
    x = f_inv(5.0, 10.0, 0.95, 0.0, 1.0, lim);
    EXPECT_NEAR(x, 3.325834530413011, 1e-11);
    x = f_inv_rt(5.0, 10.0, 0.05, 0.0, 1.0, lim);
    EXPECT_NEAR(x, 3.325834530413011, 1e-11);
    // For parameters 2 and 3 the distribution function is 6x^2 - 8x^3 + 3x^4; at 0.4 that is 0.96
    // - 0.512 + 0.0768 = 0.5248.
    x = beta_inv(2.0, 3.0, 0.5248, 0.0, 1.0, 1.0);
    EXPECT_NEAR(x, 0.4, 1e-14);
    x = gamma_inv(2.0, 3.0, 0.5, 0.0, 6.0, lim);
    EXPECT_NEAR(gamma_p(2.0, x / 3.0), 0.5, 1e-15);
}

}  // namespace
}  // namespace calvix::functions::numerics
