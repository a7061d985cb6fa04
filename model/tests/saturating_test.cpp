// model/tests/saturating_test.cpp — saturating sums and products at the edge
// of the 64-bit range.
#include "model/saturating.h"

#include <gtest/gtest.h>

namespace calvix::model {
namespace {

TEST(SaturatingTest, StopsAtTheLargestValue) {
    constexpr std::uint64_t kMax = kSaturated;
    EXPECT_EQ(kMax, 18446744073709551615u);
    EXPECT_EQ(saturating_add(2, 3), 5u);
    EXPECT_EQ(saturating_add(kMax - 1, 1), kMax);
    // One past the limit gives the same result as the exact fit above, so a result of kMax alone
    // does not show that a sum overflowed.
    EXPECT_EQ(saturating_add(kMax - 1, 2), kMax);
    EXPECT_EQ(saturating_add(kMax, kMax), kMax);
    EXPECT_EQ(saturating_mul(6, 7), 42u);
    EXPECT_EQ(saturating_mul(0, kMax), 0u);
    EXPECT_EQ(saturating_mul(1u << 31, 1ull << 32), 1ull << 63);
    // 2^64 is one more than kMax, while the 2^63 above still fits.
    EXPECT_EQ(saturating_mul(1ull << 32, 1ull << 32), kMax);
    EXPECT_EQ(saturating_mul(kMax / 3, 3), kMax);  // exactly representable
    EXPECT_EQ(saturating_mul(kMax / 3 + 1, 3), kMax);
    EXPECT_EQ(saturating_mul(kMax / 2 + 1, 2), kMax);
    // kMax is odd, so halving drops 1 and doubling gives kMax - 1, unclamped.
    EXPECT_EQ(saturating_mul(kMax / 2, 2), kMax - 1);
}

}  // namespace
}  // namespace calvix::model
