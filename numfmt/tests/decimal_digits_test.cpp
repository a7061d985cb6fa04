// Tests of the decimal digit generator: 15 significant digits with exact tie
// detection, and rounding to a count of decimals on those digits.
#include "numfmt/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace calvix::numfmt {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string digits_of(const DigitRecord& r) {
    return digits_to_text(r.digits.data(), r.digits.size());
}

struct DigitsCase {
    double x;
    const char* digits;
    int exponent;
};

TEST(DecimalDigitsTest, FifteenSignificantDigits) {
    const DigitsCase cases[] = {
        {0, "000000000000000", 0},
        {kInf, "000000000000000", 0},
        {kNaN, "000000000000000", 0},
        {1, "100000000000000", 0},
        {-1, "100000000000000", 0},
        {2.675, "267500000000000", 0},  // just below 2.675 as a double
        {12.345, "123450000000000", 1},
        {1.0 / 3, "333333333333333", -1},
        {2.0 / 3, "666666666666667", -1},
        {0.1 + 0.2, "300000000000000", -1},
        // A 16th digit above 5 carries through the nines.
        {0.9999999999999999, "100000000000000", 0},
        // Exact ties at the 16th digit keep the first 15 digits.
        {1000000000000005, "100000000000000", 15},
        {1234567890123455, "123456789012345", 15},
        {0x1p-22, "238418579101562", -7},  // 2.384185791015625e-7 exactly
        // A 16th digit of 5 that is not an exact tie rounds to nearest.
        {63.24635148134705, "632463514813470", 1},      // exactly ...470482…
        {4.953814120086905e27, "495381412008691", 27},  // exactly ...9054…
        {1.266389903804995e25, "126638990380500", 25},
        // The extremes of the double range.
        {1.7976931348623157e308, "179769313486232", 308},
        {5e-324, "494065645841247", -324},  // the smallest subnormal
        {2.2250738585072014e-308, "222507385850720", -308},
    };
    for (const DigitsCase& c : cases) {
        const DigitRecord r = significant_digits(c.x);
        EXPECT_EQ(digits_of(r), c.digits) << c.x;
        EXPECT_EQ(r.exponent, c.exponent) << c.x;
    }
}

// The rule stated on the exact decimal expansion: round the 15 digits half
// up, except that an exact tie keeps them.
DigitRecord reference_digits(double x) {
    const ExpDigits exact = exp_digits(x, 800);
    DigitRecord r;
    for (std::size_t i = 0; i < 15; ++i) r.digits[i] = exact.digits[i];
    r.exponent = exact.exponent;
    bool beyond_half = false;
    for (std::size_t i = 16; i < exact.digits.size(); ++i)
        beyond_half = beyond_half || exact.digits[i] != 0;
    const std::uint8_t d16 = exact.digits[15];
    if (d16 > 5 || (d16 == 5 && beyond_half)) {
        std::size_t i = 15;
        while (i-- > 0) {
            if (r.digits[i] < 9) {
                ++r.digits[i];
                break;
            }
            r.digits[i] = 0;
        }
        if (i == static_cast<std::size_t>(-1)) {
            r.digits[0] = 1;
            ++r.exponent;
        }
    }
    return r;
}

TEST(DecimalDigitsTest, AgreesWithTheExactExpansion) {
    std::mt19937_64 rng(20240611);
    std::uniform_int_distribution<int> exp10(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        double x;
        switch (i % 4) {
            case 0: {  // any bit pattern of a finite positive double
                const std::uint64_t bits = rng() & 0x7FFFFFFFFFFFFFFFull;
                std::memcpy(&x, &bits, sizeof x);
                if (!std::isfinite(x) || x == 0) continue;
                break;
            }
            case 1:  // short decimals, as typed
                x = static_cast<double>(rng() % 100000000) * std::pow(10.0, exp10(rng) / 3);
                break;
            case 2:  // 16-digit integers ending in 5, the tie candidates
                x = static_cast<double>(1000000000000000 + (rng() % 900000000000000) * 10 + 5);
                break;
            default:  // 15 and 16 significant digits at any scale
                x = static_cast<double>(100000000000000 + rng() % 9000000000000000) *
                    std::pow(10.0, exp10(rng));
                break;
        }
        if (x == 0 || !std::isfinite(x)) continue;
        const DigitRecord got = significant_digits(x);
        const DigitRecord want = reference_digits(x);
        ASSERT_EQ(digits_of(got), digits_of(want)) << std::hexfloat << x;
        ASSERT_EQ(got.exponent, want.exponent) << std::hexfloat << x;
    }
}

TEST(DecimalDigitsTest, ExpDigitsAreCorrectlyRounded) {
    const ExpDigits third = exp_digits(1.0 / 3, 20);
    EXPECT_EQ(digits_to_text(third.digits.data(), third.digits.size()), "33333333333333331483");
    EXPECT_EQ(third.exponent, -1);
    const ExpDigits big = exp_digits(-9.5, 1);
    EXPECT_EQ(digits_to_text(big.digits.data(), big.digits.size()),
              "1");  // ties to even: 9.5 -> 1e1
    EXPECT_EQ(big.exponent, 1);
    const ExpDigits zero = exp_digits(0, 3);
    EXPECT_EQ(digits_to_text(zero.digits.data(), zero.digits.size()), "000");
    EXPECT_EQ(zero.exponent, 0);
    // Beyond the exact expansion only zeros follow.
    const ExpDigits half = exp_digits(0.5, 1000);
    ASSERT_EQ(half.digits.size(), 1000u);
    EXPECT_EQ(half.digits[0], 5);
    EXPECT_EQ(half.digits[999], 0);
}

struct FixedCase {
    double x;
    std::size_t decimals;
    const char* integer;
    const char* fraction;
};

TEST(DecimalDigitsTest, FixedDecimals) {
    const FixedCase cases[] = {
        {0.05, 2, "", "05"},
        {0.004, 2, "", "00"},
        {0.005, 2, "", "01"},
        {2.5, 0, "3", ""},
        {0.5, 0, "1", ""},
        {0.4, 0, "", ""},
        {12.345, 2, "12", "35"},
        {2.675, 2, "2", "68"},
        {1.005, 2, "1", "01"},
        {9.995, 2, "10", "00"},
        {999.5, 0, "1000", ""},
        {1e20, 0, "100000000000000000000", ""},
        {1234.5678, 6, "1234", "567800"},
        {1.0 / 3, 20, "", "33333333333333300000"},
        {0, 3, "", "000"},
        {kNaN, 2, "", "00"},
        {-kInf, 1, "", "0"},
        {-2.5, 0, "3", ""},
    };
    for (const FixedCase& c : cases) {
        const FixedResult f = fixed_text(c.x, c.decimals);
        EXPECT_EQ(f.integer, c.integer) << c.x << " with " << c.decimals;
        EXPECT_EQ(f.decimals, c.fraction) << c.x << " with " << c.decimals;
    }
}

TEST(DecimalDigitsTest, VeryManyDecimals) {
    // Rounding looks at no more than 400 decimals; zeros follow.
    const FixedResult f = fixed_text(1.5, 450);
    EXPECT_EQ(f.integer, "1");
    ASSERT_EQ(f.decimals.size(), 450u);
    EXPECT_EQ(f.decimals.substr(0, 2), "50");
    EXPECT_EQ(f.decimals.find_first_not_of('0', 1), std::string::npos);
    // The zero text stops at 1600 decimals.
    EXPECT_EQ(fixed_text(0, 5000).decimals.size(), 1600u);
    // The smallest subnormal shows its digits from the 324th decimal on.
    EXPECT_EQ(fixed_text(5e-324, 320).decimals, std::string(320, '0'));
    EXPECT_EQ(fixed_text(5e-324, 400).decimals,
              std::string(323, '0') + "494065645841247" + std::string(62, '0'));
}

TEST(DecimalDigitsTest, FixedDigitsWithAnotherExponent) {
    // The mantissa of an exponent form: the same digits placed elsewhere.
    const DigitRecord r = significant_digits(12345);
    const FixedResult one = fixed_digits(r, 0, 1);
    EXPECT_EQ(one.integer, "1");
    EXPECT_EQ(one.decimals, "2");
    const FixedResult three = fixed_digits(r, 2, 1);
    EXPECT_EQ(three.integer, "123");
    EXPECT_EQ(three.decimals, "5");
    const FixedResult below = fixed_digits(r, -1, 2);
    EXPECT_EQ(below.integer, "");
    EXPECT_EQ(below.decimals, "12");
}

}  // namespace
}  // namespace calvix::numfmt
