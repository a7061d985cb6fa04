// functions/tests/normal_test.cpp — Phi, its inverse and the error function.
#include "functions/numerics/normal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calvix::functions::numerics {
namespace {

TEST(NormSCdf, CentreTailsAndMethodSwitch) {
    EXPECT_EQ(norm_s_cdf(0.0), 0.5);
    EXPECT_NEAR(norm_s_cdf(-1.96), 0.0249978951482204362, 1e-16);
    EXPECT_NEAR(norm_s_cdf(0.3), 0.617911422188952633, 1e-15);
    // Relative to a value near 6e-16 this tolerance asks for about 13 digits. Taking the tail as 1
    // minus a value near 1 could not pass, as doubles there lie about 1e-16 apart.
    EXPECT_NEAR(norm_s_cdf(-8.0), 6.22096057427178412e-16, 1e-28);
    EXPECT_NEAR(norm_s_cdf(5.0), 0.999999713348428121, 1e-15);
    EXPECT_TRUE(std::isnan(norm_s_cdf(NAN)));
    // |x / sqrt 2| = 0.5 is where the series hands over to the gamma routes.
    const double edge = 0.5 * 1.4142135623730951;
    // nextafter steps one double towards zero, so each pair of calls straddles the switch and a
    // jump between the methods would show.
    for (double x : {edge, -edge}) {
        EXPECT_NEAR(norm_s_cdf(std::nextafter(x, 0.0)), norm_s_cdf(x), 1e-15) << x;
    }
}

TEST(NormSInv, RoundTripsInEveryRegion) {
    EXPECT_EQ(norm_s_inv(0.5), 0.0);
    // The inverse is defined strictly between 0 and 1; the end points give NaN, not infinity.
    for (double p : {0.0, 1.0, -0.1, 1.5, double(NAN)}) EXPECT_TRUE(std::isnan(norm_s_inv(p))) << p;
    EXPECT_NEAR(norm_s_inv(0.975), 1.959963984540054, 1e-14);
    for (double p : {1e-300, 1e-10, 0.02, 0.02425, 0.3, 0.97575, 0.99, 1 - 1e-12}) {
        const double x = norm_s_inv(p);
        // Comparing the ratio tests relative error. For p = 1e-300 an absolute difference would
        // pass with almost any tiny answer.
        EXPECT_NEAR(norm_s_cdf(x) / p, 1.0, 1e-12) << p;
    }
}

TEST(ErfFn, SeriesAndGammaRoutes) {
    EXPECT_EQ(erf_fn(0.0), 0.0);
    EXPECT_NEAR(erf_fn(0.25), std::erf(0.25), 1e-16);
    EXPECT_NEAR(erf_fn(-1.5), std::erf(-1.5), 1e-15);
    EXPECT_NEAR(erf_series(-0.4), std::erf(-0.4), 1e-16);
}

}  // namespace
}  // namespace calvix::functions::numerics
