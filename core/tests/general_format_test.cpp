// Tests of the General number text, scientific text, 15-digit rounding and zero stripping.
#include "core/general_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace calvix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double reference_round_15(double x) {
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14).ptr;
    double r = 0;
    if (std::from_chars(buf, end, r).ec != std::errc())
        r = std::copysign(std::numeric_limits<double>::max(), x);
    return r;
}

struct GeneralCase {
    double x;
    const char* text;
};

TEST(FormatGeneralTest, ExactTexts) {
    const GeneralCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {kInf, "0"},
        {-kInf, "0"},
        {kNaN, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.5, "-2.5"},
        {100, "100"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.5, "1E+15"},
        {1e15, "1E+15"},
        {1.2345678901234568e17, "1.23456789012346E+17"},
        {1e-9, "0.000000001"},
        {9.99e-10, "9.99E-10"},
        {-1.5e-10, "-1.5E-10"},
        {1e100, "1E+100"},
        {1.5e-300, "1.5E-300"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_general(c.x), c.text) << c.text;
}

TEST(FormatGeneralTest, PlainAndScientificBoundaries) {
    const GeneralCase cases[] = {
        // Whole numbers up to fifteen digits, both signs.
        {999999999999999, "999999999999999"},
        {-999999999999999, "-999999999999999"},
        {-1, "-1"},
        {1e14, "100000000000000"},
        // Just below 1e15 but rounding to it at fifteen digits.
        {999999999999999.9, "1E+15"},
        {-999999999999999.5, "-1E+15"},
        // A carry that adds a digit in the plain range.
        {9.9999999999999995, "10"},
        {0.99999999999999999, "1"},
        // Sixteen and seventeen digit numbers are cut at fifteen.
        {1234567.891234567, "1234567.89123457"},
        {0.1234567890123456789, "0.123456789012346"},
        {2.0 / 3.0, "0.666666666666667"},
        {-1.0 / 7.0, "-0.142857142857143"},
        // The small end of plain notation.
        {1.23456789e-7, "0.000000123456789"},
        {9.999999999999999e-10, "1E-09"},
        {1e-10, "1E-10"},
        // Huge and denormal magnitudes.
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {-std::numeric_limits<double>::denorm_min(), "-4.94065645841247E-324"},
        {1e16, "1E+16"},
        {-1.5e15, "-1.5E+15"},
        // Exact ties in binary round to even.
        {0.5, "0.5"},
        {1e-5, "0.00001"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_general(c.x), c.text) << c.text;
}

// The reference forms, built straight from fixed-precision <charconv> text:
// plain with 14 - floor(log10 |x|) decimals (powers of ten checked exactly
// so the reference is not off by one near 10^k) or scientific with 15
// digits, and 15-digit rounding by writing 14 decimals and reading back.
std::string reference_general(double x) {
    double b = std::fabs(x);
    char buf[400];
    if (b >= 1e-9 && b < 1e15 && reference_round_15(b) < 1e15) {
        int e = static_cast<int>(std::floor(std::log10(b)));
        if (std::pow(10.0, e + 1) <= b) ++e;
        if (std::pow(10.0, e) > b) --e;
        auto end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 14 - e).ptr;
        return strip_trailing_zeros(std::string_view(buf, static_cast<std::size_t>(end - buf)));
    }
    return format_scientific(x, 15);
}

// Doubles of every magnitude from random bit patterns, plus the hard cases
// for a 15-digit cut: the doubles nearest to a 16-digit midpoint such as
// 1.234567890123455 and their neighbours a few ulps away.
void sweep_numbers(std::vector<double>& xs) {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = next();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x) && x != 0) xs.push_back(x);
    }
    for (int i = 0; i < 20000; ++i) {
        // 15 random digits, a 5, and a random exponent.
        std::string text = std::to_string(100000000000000ull + next() % 900000000000000ull) + "5e" +
                           std::to_string(static_cast<int>(next() % 600) - 315);
        double mid = 0;
        ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), mid).ec, std::errc())
            << text;
        double down = mid, up = mid;
        xs.push_back(mid);
        for (int k = 0; k < 3; ++k) {
            down = std::nextafter(down, 0.0);
            up = std::nextafter(up, kInf);
            xs.push_back(down);
            xs.push_back(-up);
        }
    }
    // Near the plain range's ends and the powers of ten.
    for (double edge : {1e-9, 1e15, 1.0, 10.0, 1e-5, 1e14, 999999999999999.5}) {
        double lo = edge, hi = edge;
        for (int k = 0; k < 40; ++k) {
            xs.push_back(lo = std::nextafter(lo, 0.0));
            xs.push_back(hi = std::nextafter(hi, kInf));
        }
    }
}

TEST(FormatGeneralTest, AgreesWithFixedPrecisionTextEverywhere) {
    std::vector<double> xs;
    sweep_numbers(xs);
    ASSERT_FALSE(HasFatalFailure());
    for (double x : xs) {
        ASSERT_EQ(format_general(x), reference_general(x)) << format_scientific(x, 17);
        ASSERT_EQ(round_15_significant(x), reference_round_15(x)) << format_scientific(x, 17);
    }
}

TEST(FormatScientificTest, ExactTexts) {
    struct Case {
        double x;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {12345, 15, "1.2345E+04"},
        {1.5e15, 15, "1.5E+15"},
        {1e-10, 15, "1E-10"},
        {1.23456789012345678e100, 15, "1.23456789012346E+100"},
        {0, 15, "0E+00"},
        {-0.0, 15, "0E+00"},
        {-12345, 3, "-1.23E+04"},
        {2.5, 1, "2E+00"},
        {3.5, 1, "4E+00"},
        {9.5, 0, "1E+01"},
        {7, -4, "7E+00"},
        {1e300, 400,
         "1."
         "00000000000000005250476025520442024870446858110815915491585411551180245798890819578637137"
         "50804478640437044438328838781769425232353604305756447921847867069828483872009265758037378"
         "30233794788090059368953234970799945081119038967640880074652742780142494579258788820056842"
         "83811566947219638686545940054016E+300"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_scientific(c.x, c.digits), c.text) << c.text;
}

TEST(FormatScientificTest, NonFiniteTextsPassThrough) {
    EXPECT_EQ(format_scientific(kInf, 15), "inf");
    EXPECT_EQ(format_scientific(-kInf, 15), "-inf");
    EXPECT_EQ(format_scientific(kNaN, 15), "nan");
}

TEST(Round15SignificantTest, Values) {
    struct Case {
        double x;
        double rounded;
    };
    const Case cases[] = {
        {0.1 + 0.2, 0.3},
        {1.0 / 3.0, 0.333333333333333},
        {1 + 1e-15, 1},
        {1 + 1e-14, 1.00000000000001},
        {std::numeric_limits<double>::denorm_min() * 3, 1.48219693752374e-323},
        {1.0000001, 1.0000001},
        {-123456789012345.67, -123456789012346},
        {0.1, 0.1},
        {1e300 / 3, 3.33333333333333e299},
        {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
        {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()},
        {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases) EXPECT_EQ(round_15_significant(c.x), c.rounded) << c.x;
}

TEST(Round15SignificantTest, ZeroAndNonFiniteUnchanged) {
    EXPECT_TRUE(std::signbit(round_15_significant(-0.0)));
    EXPECT_EQ(round_15_significant(0.0), 0.0);
    EXPECT_EQ(round_15_significant(kInf), kInf);
    EXPECT_EQ(round_15_significant(-kInf), -kInf);
    EXPECT_TRUE(std::isnan(round_15_significant(kNaN)));
}

TEST(StripTrailingZerosTest, Texts) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.500", "12.5"}, {"12.000", "12"}, {"1200", "1200"}, {"-0.000", "0"},
        {"0.0", "0"},       {"-0", "-0"},     {"100.", "100"},  {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strip_trailing_zeros(in), out) << in;
}

}  // namespace
}  // namespace calvix
