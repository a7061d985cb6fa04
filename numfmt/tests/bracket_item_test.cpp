// Tests of the number reader of bracketed conditions.
#include "numfmt/bracket_item.h"

#include <gtest/gtest.h>

namespace calvix::numfmt {
namespace {

// Hands read_condition_number whole strings and compares the result exactly, with no tolerance, so
// 1e-3 must give the same double as the literal 0.001.
TEST(BracketItemTest, ConditionNumbers) {
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"0", 0},        {"5", 5},       {"+5", 5},       {"-5", -5}, {"5.", 5},     {".5", 0.5},
        {"1.5e3", 1500}, {"1E+3", 1000}, {"1e-3", 0.001}, {"007", 7}, {"1e-400", 0}, {"-0", 0},
    };
    for (const auto& c : good) {
        const std::optional<double> v = read_condition_number(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    // The whole text must be the number, so a leading space or trailing letter refuses it.
    // Overflow (1e400) is refused too, although underflow (1e-400) reads as 0.
    for (const char* bad : {"", "+", "-", ".", "e5", "1e", "1e+", "5x", "inf", "nan", "infinity",
                            "0x10", "1e400", "1 000", "--5", "5..0", " 5"}) {
        EXPECT_FALSE(read_condition_number(bad)) << bad;
    }
}

}  // namespace
}  // namespace calvix::numfmt
