// functions/tests/finance_pair_terms_test.cpp — the per-pair terms of the
// paired sums.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "functions/finance/pair_terms.h"

namespace calvix::functions {
namespace {

TEST(PairTerms, Values) {
    EXPECT_EQ(sumxmy2_term(5, 2), 9);
    EXPECT_EQ(sumxmy2_term(2, 5), 9);
    EXPECT_EQ(sumx2my2_term(5, 2), 21);
    EXPECT_EQ(sumx2my2_term(2, 5), -21);
    EXPECT_EQ(sumx2py2_term(-3, 4), 25);
    // Squares of large values overflow to infinity, which the functions'
    // results turn into #NUM!; nothing is rescaled on the way.
    EXPECT_TRUE(std::isinf(sumx2py2_term(1e200, 0)));
    // The difference is taken before squaring: no cancellation for nearby values.
    EXPECT_EQ(sumxmy2_term(1e16 + 2, 1e16), 4);
}

}  // namespace
}  // namespace calvix::functions
