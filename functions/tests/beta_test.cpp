// functions/tests/beta_test.cpp — the regularised incomplete beta function.
#include "functions/numerics/beta.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calvix::functions::numerics {
namespace {

TEST(BetaInc, EndsDomainAndUniform) {
    EXPECT_EQ(beta_inc(0.0, 2.0, 3.0), 0.0);
    EXPECT_EQ(beta_inc(1.0, 2.0, 3.0), 1.0);
    // With a = b = 1 the density is constant, so the result is x itself.
    for (double x : {0.1, 0.5, 0.77}) EXPECT_NEAR(beta_inc(x, 1.0, 1.0), x, 1e-15) << x;
    struct Bad {
        double x, a, b;
    };
    // An x outside 0 to 1, an a or b that is not positive, and a NaN argument each have to give
    // NaN.
    for (Bad c : {Bad{1.5, 2, 3}, Bad{-0.1, 2, 3}, Bad{0.5, 0, 3}, Bad{0.5, 2, -1}, Bad{NAN, 2, 3},
                  Bad{0.5, NAN, 3}}) {
        EXPECT_TRUE(std::isnan(beta_inc(c.x, c.a, c.b))) << c.x << " " << c.a << " " << c.b;
    }
}

TEST(BetaInc, MatchesReferenceOnBothSidesOfTheSymmetry) {
    // For whole a and b this is a binomial tail: 0.3456 + 0.1536 + 0.0256 = 0.5248 for two or more
    // hits in four at 0.4.
    EXPECT_NEAR(beta_inc(0.4, 2.0, 3.0), 0.5248, 1e-15);
    EXPECT_NEAR(beta_inc(0.9, 0.5, 5.0), 0.999997429410300771, 1e-15);
    EXPECT_NEAR(beta_inc(0.45, 30.0, 40.0), 0.644748008558568113, 1e-13);
    // I_x(a, b) = 1 - I_{1-x}(b, a).
    EXPECT_NEAR(beta_inc(0.3, 4.0, 2.5) + beta_inc(0.7, 2.5, 4.0), 1.0, 1e-15);
}

}  // namespace
}  // namespace calvix::functions::numerics
