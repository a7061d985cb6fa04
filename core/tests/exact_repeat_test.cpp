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

TEST(ExactRepeatTest, RepeatedAdditionGivesTheBitsOfOneByOneWhereItRounds) {
    // Runs that round at every step, through many binades, across zero,
    // into the subnormals, to infinity, and with x halfway between two
    // multiples of the ulp (the tie goes by the sum's parity).
    const double ulp1 = std::ldexp(1.0, -52);  // of [1, 2)
    const double tiny = std::bit_cast<double>(std::uint64_t{1});
    const RepeatCase cases[] = {
        {0.0, 0.1, 3'000'000, false},
        {1.0, 0.1, 2'000'000, false},
        {-0.0, -0.1, 2'000'000, false},
        {-150'000.3, 0.1, 3'000'000, false},  // up through zero
        {7e5, -0.3, 4'000'000, false},        // down through zero, then away
        {1e16, 0.5, 1'000'000, false},        // absorbed, a tie each step
        {1e16, 1.5, 1'000'000, false},
        {1e16 + 2, 3.0, 1'000'000, false},
        {1.0, 0.5 * ulp1, 100, false},         // ties with an even sum: absorbed
        {1.0 + ulp1, 0.5 * ulp1, 100, false},  // an odd sum, then even
        {1.0, 1.5 * ulp1, 1'000'000, false},
        {1.0 + ulp1, 1.5 * ulp1, 1'000'000, false},
        {1.0, 2.5 * ulp1, 1'000'000, false},
        {1.0, 0.7 * ulp1, 1'000'000, false},
        {1.0, -0.7 * ulp1, 1'000'000, false},
        {3.0 * tiny, 2.5 * tiny * 1e3, 1'000'000, false},  // subnormal, then normal
        {-5e-310, 3e-317, 2'000'000, false},               // across zero on the subnormals' grid
        {1e-300, 1e-303 / 3, 2'000'000, false},
        {1e308, 1e302 / 3, 2'000'000, false},  // to infinity
        {-1e308, -7e301, 2'000'000, false},
        {1e300, -1e300 / 7, 20, false},
        {NAN, 1.0, 10, false},
        {1.0, INFINITY, 10, false},
        {INFINITY, -INFINITY, 10, false},
        {0.1, 0.2, 2, false},
        {0.1, 0.2, 3, false},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << " + " << c.x << " x " << c.count);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(add_repeated(c.sum, c.x, c.count)),
                  std::bit_cast<std::uint64_t>(one_by_one(c.sum, c.x, c.count)));
    }
}

TEST(ExactRepeatTest, RepeatedAdditionAgreesOverASpreadOfSumsSteps) {
    // Steps from far below the sum's ulp to far above it, each count cut
    // at every length up to a few thousand: a run cut anywhere, on any
    // grid, must end on the same bits.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 400; ++i) {
        const double sum =
            std::ldexp(double(next() % 1'000'000) - 500'000.0, int(next() % 40) - 20);
        const double x =
            std::ldexp(double(next() % 100'000) - 50'000.0 + 0.37, int(next() % 50) - 40);
        const std::uint64_t count = 1 + next() % 5'000;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(add_repeated(sum, x, count)),
                  std::bit_cast<std::uint64_t>(one_by_one(sum, x, count)))
            << sum << " + " << x << " x " << count;
    }
}

TEST(ExactRepeatTest, RepeatedAdditionOverLongRuns) {
    // 2^27 additions of a tenth, through 27 binades, against the loop; then
    // a whole sheet's 2^34, which one by one would take most of a minute,
    // and the runs take in a few thousand steps.
    const std::uint64_t long_run = std::uint64_t{1} << 27;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(add_repeated(0.0, 0.1, long_run)),
              std::bit_cast<std::uint64_t>(one_by_one(0.0, 0.1, long_run)));
    const double whole = add_repeated(0.0, 0.1, std::uint64_t{1048576} * 16384);
    EXPECT_GT(whole, 1717986918.4 * 0.999);
    EXPECT_LT(whole, 1717986918.4 * 1.001);
}

}  // namespace
}  // namespace calvix
