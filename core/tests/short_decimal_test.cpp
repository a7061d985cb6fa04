// core/tests/short_decimal_test.cpp — short decimals written as the shortest
// digits that read back, and numbers of many digits left to the general path.
#include "core/short_decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace calvix {
namespace {

// The shortest fixed digits that read back, as the general path writes them.
std::string shortest(double x) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string written(double x, int max_places) {
    char out[kShortDecimalRoom];
    return std::string(out, short_decimal_text(x, max_places, out));
}

TEST(ShortDecimal, AShortDecimalIsItsShortestDigitsAndALongOneIsLeftAlone) {
    struct Case {
        double x;
        int max_places;
        const char* text;  // empty: left to the general path
    };
    const Case cases[] = {
        {49982.5, 15, "49982.5"},
        {0.125, 15, "0.125"},
        {-3.75, 15, "-3.75"},
        {0.1, 15, "0.1"},
        {1e-15, 15, "0.000000000000001"},
        {1e-16, 15, ""},
        {0.000001, 15, "0.000001"},
        {123456.789, 15, "123456.789"},
        {1.0 / 3, 15, ""},
        {37.458333333333336, 15, ""},
        {2.0 / 3, 15, ""},
        {0.1 + 0.2, 15, ""},
        {0.125, 2, ""},
        {0.125, 3, "0.125"},
        {7.0, 15, ""},
        {0.0, 15, ""},
        {-0.5, 1, "-0.5"},
        {99999999999999.5, 15, "99999999999999.5"},
        {999999999999999.5, 15, ""},
        {1e15 + 0.5, 15, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.x, c.max_places), c.text) << c.x;
}

// Over numbers of every kind — few places, many, whole, tiny, huge, of both
// signs — what is written is the general path's text, and every number whose
// shortest digits have at most fifteen places and fewer than fifteen digits
// is written.
TEST(ShortDecimal, WritesWhatTheGeneralPathWritesWheneverItWrites) {
    std::mt19937_64 draw(20270104);
    std::uniform_int_distribution<std::int64_t> whole(-2'000'000'000, 2'000'000'000);
    std::uniform_int_distribution<int> places(1, 15);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    std::uniform_int_distribution<int> exponent(-20, 20);
    std::size_t written_count = 0;
    for (int i = 0; i < 200'000; ++i) {
        double x = 0;
        switch (i % 4) {
            case 0:  // a short decimal
                x = static_cast<double>(whole(draw)) / std::pow(10.0, places(draw) % 8);
                break;
            case 1:  // a quotient of many digits
                x = static_cast<double>(whole(draw)) / static_cast<double>(whole(draw) | 1);
                break;
            case 2:
                x = any(draw);
                break;
            default:
                x = any(draw) * std::pow(10.0, exponent(draw));
                break;
        }
        for (const int max_places : {15, 6, 2}) {
            const std::string text = written(x, max_places);
            const std::string want = shortest(x);
            if (!text.empty()) {
                ++written_count;
                EXPECT_EQ(text, want) << x;
                continue;
            }
            const std::size_t point = want.find('.');
            if (point == std::string::npos) continue;  // whole: never written
            const std::size_t decimals = want.size() - point - 1;
            std::size_t digits = 0;
            bool leading = true;
            for (const char ch : std::string_view(want)) {
                if (ch < '0' || ch > '9') continue;
                if (leading && ch == '0') continue;
                leading = false;
                ++digits;
            }
            const bool short_one = decimals <= static_cast<std::size_t>(max_places) && digits < 15;
            EXPECT_FALSE(short_one) << x << " with " << max_places << " places: " << want;
        }
    }
    EXPECT_GT(written_count, 50'000u);
}

}  // namespace
}  // namespace calvix
