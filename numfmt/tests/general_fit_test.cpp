// Tests of General display within a character budget.
#include "numfmt/general_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace calvix::numfmt {
namespace {

// Checks the text General display gives a number when only a set count of characters is available.
// A table fixes exact results, a sweep over budgets checks the length limit, and a randomised
// comparison holds append_general_fit to the text of format_general_fit. Infinities and NaN yield
// no text at any budget tested.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The budget counts every character, including sign, point and exponent: -7 needs 2, so a budget
// of 1 gives nothing.
struct FitCase {
    double x;
    std::size_t budget;
    const char* text;  // nullptr: nothing fits
};

// With 11 characters 12345678901 fits as it is, but its negative needs 12 and becomes
// "-1.2346E+10", exactly 11 long. Rounding can itself cause the switch: 99999.5 in 5 rounds to
// 100000, which is six characters, so "1E+05" is shown.
TEST(GeneralFitTest, Table) {
    const FitCase cases[] = {
        {1.0 / 3, 11, "0.333333333"},
        {2.0 / 3, 11, "0.666666667"},
        {123.456, 11, "123.456"},
        {0.0001234, 11, "0.0001234"},
        {0.00001, 11, "1E-05"},
        {12345678901, 11, "12345678901"},
        {123456789012, 11, "1.23457E+11"},
        {-12345678901, 11, "-1.2346E+10"},
        {1e100, 11, "1E+100"},
        {999999999999000000000.0, 11, "1E+21"},
        {1234567890123, 11, "1.23457E+12"},
        {-0.5, 11, "-0.5"},
        {0, 11, "0"},
        {0, 1, "0"},
        {0, 0, nullptr},
        {kInf, 11, nullptr},
        {-kInf, 11, nullptr},
        {kNaN, 11, nullptr},
        // Rounding on 15 digits, half away from zero.
        {2.5, 1, "3"},
        {-2.5, 2, "-3"},
        {12.345, 5, "12.35"},
        {0.9999999, 5, "1"},
        {99999.5, 5, "1E+05"},
        // Small budgets.
        {123456, 5, "1E+05"},
        {123456, 3, nullptr},
        {7, 1, "7"},
        {-7, 1, nullptr},
        {0.5, 2, "1"},
        {1e-5, 4, nullptr},
        // Plain text kept as it is or rounded at the edges of the width.
        {99999999999, 11, "99999999999"},
        {-9999999999, 11, "-9999999999"},
        {1e10, 11, "10000000000"},
        {1e11, 11, "1E+11"},
        {1234567890.5, 11, "1234567891"},
        {123456789.25, 11, "123456789.3"},
        {-123456789.25, 11, "-123456789"},
        {0.0001, 11, "0.0001"},
        {0.00012345678, 11, "0.000123457"},
        {12345.5, 7, "12345.5"},
        {12345.5, 6, "12346"},
        // Wide budgets show all 15 digits.
        {1.0 / 3, 40, "0.333333333333333"},
        {-1.0 / 3, 18, "-0.333333333333333"},
        {1e15, 40, "1000000000000000"},
        {1.7976931348623157e308, 11, "1.7977E+308"},
        {5e-324, 11, "4.9407E-324"},
    };
    for (const FitCase& c : cases) {
        const std::optional<std::string> got = format_general_fit(c.x, c.budget);
        if (c.text == nullptr) {
            EXPECT_FALSE(got) << c.x << " in " << c.budget << " gave " << got.value_or("");
        } else {
            // The placeholder matches no expected text, so an empty result fails as a plain
            // mismatch instead of dereferencing an empty optional.
            EXPECT_EQ(got.value_or("<nothing>"), c.text) << c.x << " in " << c.budget;
        }
    }
}

TEST(GeneralFitTest, NeverLongerThanTheBudget) {
    const double values[] = {1.0 / 7, -1.0 / 7,  123456.789, -9.99999999999e-5,
                             4.5e300, -2.2e-300, 99.99};
    for (double x : values) {
        for (std::size_t b = 0; b <= 20; ++b) {
            // An empty result is acceptable here, since small budgets may hold no form of the
            // number; only text that is returned has its length checked.
            if (const auto text = format_general_fit(x, b)) {
                EXPECT_LE(text->size(), b) << x;
            }
        }
    }
}

TEST(GeneralFitTest, AppendedTextIsTheSame) {
    // append_general_fit builds short decimals its own way: over numbers of
    // every kind and many widths it must give format_general_fit's text.
    std::mt19937_64 rng(7);
    std::vector<double> values = {0,     -0.0, 5e-324,          2.2250738585072014e-308,
                                  1e-22, 1e15, 999999999999999, 0.1 + 0.2,
                                  kInf,  kNaN};
    for (int i = 0; i < 4000; ++i) {
        // The remainder is converted to int before 20 is subtracted; in unsigned arithmetic the
        // negative exponents would wrap. The scale runs from 1e-20 to 1e19.
        const double scale = std::pow(10.0, static_cast<int>(rng() % 40) - 20);
        // Three families per round: thousandths from -1000 up to 999.999, integers of up to 14
        // digits moved by the scale, and 53-bit fractions below 2 moved likewise, which seldom
        // have a short decimal form.
        values.push_back(static_cast<double>(rng() % 2'000'000) / 1000 - 1000);
        values.push_back(static_cast<double>(rng() % 100'000'000'000'000ULL) * scale);
        values.push_back(std::ldexp(static_cast<double>(rng() % (1ULL << 53)), -52) * scale);
    }
    for (const double x : values) {
        for (std::size_t budget : {0, 1, 2, 4, 6, 9, 10, 11, 12, 16, 25}) {
            const std::optional<std::string> text = format_general_fit(x, budget);
            // The leading bar shows that text is added after what the string already holds, and
            // that a refusal leaves the string as it was.
            std::string appended = "|";
            const bool fits = append_general_fit(appended, x, budget);
            ASSERT_EQ(fits, text.has_value()) << x << " in " << budget;
            EXPECT_EQ(appended, "|" + text.value_or("")) << x << " in " << budget;
        }
    }
}

}  // namespace
}  // namespace calvix::numfmt
