// core/tests/exact_repeat_test.cpp — a repeated addition said to be exact
// gives, in one step, the bits of the additions made one by one; the cases
// near the end of the significand and of fractions that round are refused.
#include "core/exact_repeat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace calvix {
namespace {

double one_by_one(double sum, double x, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) sum += x;
    return sum;
}

struct RepeatCase {
    double sum;
    double x;
    std::uint64_t count;
    bool exact;
};

TEST(ExactRepeatTest, SaysExactOnlyWhereTheOneStepSumHasTheSameBits) {
    const double top = 9007199254740992.0;  // 2^53
    const RepeatCase cases[] = {
        {-0.0, 1.0, 1000, true},
        {17.0, 3.0, 100'000, true},
        {-250.0, 1.0, 100, true},  // through zero
        {2.5, 0.5, 1000, true},    // halves over a half
        {0.75, -0.25, 9, true},
        {top - 3, 1.0, 3, true},  // up to 2^53 exactly
        {top - 3, 1.0, 4, false},
        {top, 2.0, 1, true},  // in steps of two, past 2^53
        {1.0, 0.1, 1000, false},
        {-0.0, 0.1, 1000, false},
        {0.1, 1.0, 10, false},
        {1e300, 1e300, 1000, false},  // multiples of a large power, but past the bound
        {std::ldexp(1.0, 60), std::ldexp(1.0, 10), 1000, true},
        {-0.0, std::bit_cast<double>(std::uint64_t{1}), 5, true},  // the least subnormal
        {INFINITY, 1.0, 3, false},
        {NAN, 1.0, 3, false},
        {1.0, INFINITY, 3, false},
        {-0.0, 0.0, 3, true},
        {-0.0, 5.0, 0, false},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << " + " << c.x << " x " << c.count);
        EXPECT_EQ(repeated_sum_is_exact(c.sum, c.x, c.count), c.exact);
        if (!c.exact) continue;
        const double step = c.sum + c.x * static_cast<double>(c.count);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(step),
                  std::bit_cast<std::uint64_t>(one_by_one(c.sum, c.x, c.count)));
    }
}

TEST(ExactRepeatTest, EveryExactAnswerOverSmallFractionsHoldsBitForBit) {
    // Sums and steps of eighths and tenths, positive and negative: whatever
    // is said exact must add up to the same bits one by one.
    for (int s = -40; s <= 40; s += 3)
        for (int k = -9; k <= 9; ++k) {
            if (k == 0) continue;
            for (const double scale : {0.125, 0.1, 1.0, 1e16})
                for (const std::uint64_t count : {1u, 7u, 1000u}) {
                    const double sum = s * scale;
                    const double x = k * scale;
                    if (!repeated_sum_is_exact(sum, x, count)) continue;
                    const double step = sum + x * static_cast<double>(count);
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(step),
                              std::bit_cast<std::uint64_t>(one_by_one(sum, x, count)))
                        << sum << " + " << x << " x " << count;
                }
        }
}

}  // namespace
}  // namespace calvix
