// core/tests/number_text_test.cpp — the accounting-parentheses shape and the
// decimal reader's long inputs.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace calvix {
namespace {

// Checks two readers of number text: one removes a pair of accounting parentheses and keeps the
// currency and percent signs around them, the other reads a grouped decimal. A missing or
// incomplete pair gives nullopt, while "()" gives an empty string.
TEST(StripAccountingParensTest, Table) {
    struct Case {
        std::string_view text;
        std::optional<std::string> inner;
    };
    const Case cases[] = {
        {"($1,234.50)", "$1,234.50"},
        {"$(1,234.50)", "$1,234.50"},
        {"$ ( 1,234.50 )", "$1,234.50"},
        {"(12%)", "12%"},
        {"(12)%", "12%"},
        {"(12) %", "12%"},
        {"( 5 )", "5"},
        {"()", ""},
        {"(", std::nullopt},
        {"$(", std::nullopt},
        {"5", std::nullopt},
        {"(5", std::nullopt},
        {"(5%", std::nullopt},
        {"5)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strip_accounting_parens(c.text), c.inner) << "[" << c.text << "]";
}

// Thousands-separated numbers longer than any stack buffer still read.
TEST(ParseDecimalNumberTest, LongGroupedNumber) {
    // The text grows to 1 + 40 * 4 + 2 = 163 characters, with 120 zeros before the point. A double
    // can't hold the .5 beside 1e120, so only the format shows that the decimals were seen.
    std::string text = "1";
    for (int i = 0; i < 40; ++i) text += ",000";
    text += ".5";
    const auto n = parse_decimal_number(text);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->number, 1e120 + 0.5);
    EXPECT_EQ(n->format, "#,##0.00");
}

}  // namespace
}  // namespace calvix
