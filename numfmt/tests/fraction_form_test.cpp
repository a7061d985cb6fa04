// Tests of the best rational approximation with a bounded denominator.
#include "numfmt/fraction_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace calvix::numfmt {
namespace {

// Checks best_fraction in two ways: against a table of known answers, and against a brute-force
// search over the denominators up to the limit. The limits 9, 99 and 999 are the largest
// denominators of one, two and three digits.
struct FractionCase {
    double x;
    std::uint64_t limit;
    std::uint64_t numerator;
    std::uint64_t denominator;
};

// For 0.3 within 9 the convergents are 0/1, 1/3 and 3/10, and the last is too large. The
// intermediate 2/7 misses by about 0.014 against 0.033 for 1/3, so it wins. Results are in lowest
// terms, and a whole part stays in the numerator, as 5/2 for 2.5 shows.
TEST(FractionFormTest, BestApproximation) {
    const FractionCase cases[] = {
        {0, 9, 0, 1},
        {0.5, 9, 1, 2},
        {0.75, 9, 3, 4},
        {1.0 / 3, 9, 1, 3},
        {0.333, 99, 1, 3},
        {0.99, 9, 1, 1},
        {3.14159265, 9, 22, 7},
        {3.14159265, 999, 355, 113},
        {0.14159265, 999, 16, 113},
        // A semiconvergent beats the last convergent that fits.
        {0.3, 9, 2, 7},
        {2.5, 9, 5, 2},
        {1e-9, 9, 0, 1},
        {0.999999, 9999999, 999999, 1000000},
        {1e14 + 0.5, 9, 200000000000001, 2},
    };
    for (const FractionCase& c : cases) {
        const Fraction f = best_fraction(c.x, c.limit);
        EXPECT_EQ(f.numerator, c.numerator) << c.x << " within " << c.limit;
        EXPECT_EQ(f.denominator, c.denominator) << c.x << " within " << c.limit;
    }
}

TEST(FractionFormTest, NoDenominatorBeatsTheChoice) {
    // Exhaustive check against every denominator up to the limit.
    const double values[] = {0.1,      0.2718281828, 0.6180339887, 0.4142135623,
                             0.123456, 0.87654321,   0.0707};
    for (double x : values) {
        for (std::uint64_t limit : {9u, 99u, 999u}) {
            const Fraction f = best_fraction(x, limit);
            ASSERT_LE(f.denominator, limit);
            const double error = std::fabs(x - static_cast<double>(f.numerator) /
                                                   static_cast<double>(f.denominator));
            for (std::uint64_t d = 1; d <= limit; ++d) {
                // For a fixed d the nearest numerator is x * d rounded, so one candidate per
                // denominator is enough.
                const double n = std::round(x * static_cast<double>(d));
                // The 1e-15 allowance absorbs rounding in the two divisions, which could otherwise
                // make equal fractions look unequal.
                EXPECT_LE(error, std::fabs(x - n / static_cast<double>(d)) + 1e-15)
                    << x << " within " << limit << " against /" << d;
            }
        }
    }
}

}  // namespace
}  // namespace calvix::numfmt
