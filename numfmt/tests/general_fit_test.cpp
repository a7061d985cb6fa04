// Tests of General display within a character budget.
#include "numfmt/general_fit.h"

#include <gtest/gtest.h>

#include <limits>

namespace calvix::numfmt {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FitCase {
    double x;
    std::size_t budget;
    const char* text;  // nullptr: nothing fits
};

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
            EXPECT_EQ(got.value_or("<nothing>"), c.text) << c.x << " in " << c.budget;
        }
    }
}

TEST(GeneralFitTest, NeverLongerThanTheBudget) {
    const double values[] = {1.0 / 7, -1.0 / 7,  123456.789, -9.99999999999e-5,
                             4.5e300, -2.2e-300, 99.99};
    for (double x : values) {
        for (std::size_t b = 0; b <= 20; ++b) {
            if (const auto text = format_general_fit(x, b)) {
                EXPECT_LE(text->size(), b) << x;
            }
        }
    }
}

}  // namespace
}  // namespace calvix::numfmt
