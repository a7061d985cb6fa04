// core/tests/cell_input_test.cpp — typed cell input, numbers in text and
// error literals: the value each entry gives and the format it implies.
#include "core/cell_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace calvix {
namespace {

// The quotes belong to the format code and make the dollar sign a literal. This code goes with
// amounts typed without a decimal point, with or without a comma: "$5" and "($1,000)" both imply
// it.
constexpr std::string_view kDollar = "\"$\"#,##0";
// A decimal point in the typed amount selects this code, and one typed decimal is enough: "$
// 1,234.5" still implies two places.
constexpr std::string_view kDollarDecimals = "\"$\"#,##0.00";
constexpr double kDayMs = 86'400'000.0;
// Dates typed without a year take it from this clock, so it has to stand still: "1/15" becomes 15
// January 2023, serial 44941. Read against the running clock, the expected serials would hold for
// one year only.
const FixedClock kClock2023(19'523 * kDayMs);  // 2023-06-15 00:00 local time

using Format = std::optional<std::string_view>;

// A readable form of a cell input for comparisons: kind and payload.
std::string describe(const Value& v) {
    // With no default label, a compiler that warns about unhandled enumerators can point here when
    // a kind is added.
    switch (v.kind()) {
        case ValueKind::Empty:
            return "Empty";
        case ValueKind::Number:
            // std::to_string writes six decimals, so 1.0 / 3 and 0.333333 look the same in this
            // form. The table test therefore compares the values with eq as well.
            return "Number " + std::to_string(v.as_number());
        case ValueKind::Text:
            // The brackets make outer spaces visible, so "abc " and "abc" differ plainly in a
            // failure message.
            return "Text [" + std::string(v.as_text()) + "]";
        case ValueKind::Bool:
            return v.as_bool() ? "Bool true" : "Bool false";
        case ValueKind::Error:
            return "Error " + std::string(error_literal(v.as_error()));
        case ValueKind::Array:
            return "Array";
    }
    return "?";
}

TEST(ParseCellInputTest, Table) {
    struct Case {
        std::string_view text;
        Value value;
        Format format;
    };
    // A leading apostrophe is dropped and forces text, keeping the spaces after it. Outer white
    // space, including the no-break and ideographic spaces, does not stop a number, logical or
    // error from being read, but text such as "abc " keeps it. "=1+2" comes back as text, not as
    // 3. "1/2" is 2 January, while "1 1/2" is one and a half. The literal before "50%" is split
    // because a \x escape takes all the hex digits that follow, so the 5 and 0 would join \xA0.
    const Case cases[] = {
        {"", Value::empty(), std::nullopt},
        {"'", Value::text_from_str(""), std::nullopt},
        {"'0123", Value::text_from_str("0123"), std::nullopt},
        {"' spaced ", Value::text_from_str(" spaced "), std::nullopt},
        {"'TRUE", Value::text_from_str("TRUE"), std::nullopt},
        {"0123", Value::number(123), std::nullopt},
        {" true ", Value::boolean(true), std::nullopt},
        {"TrUe", Value::boolean(true), std::nullopt},
        {"FALSE", Value::boolean(false), std::nullopt},
        {"TRUEX", Value::text_from_str("TRUEX"), std::nullopt},
        {"#div/0!", Value::error(ErrorKind::Div0), std::nullopt},
        {" #N/A\t", Value::error(ErrorKind::NA), std::nullopt},
        {"abc ", Value::text_from_str("abc "), std::nullopt},
        {"   ", Value::text_from_str("   "), std::nullopt},
        {"=1+2", Value::text_from_str("=1+2"), std::nullopt},
        {" $1,200 ", Value::number(1200), kDollar},
        {"\xC2\xA0"
         "50%\xE3\x80\x80",
         Value::number(0.5), "0%"},
        {"1 1/2", Value::number(1.5), "# ?/?"},
        {"12:30", Value::number(0.5 + 0.5 / 24), "h:mm"},
        {"1/15/2024", Value::number(45'306), "m/d/yyyy"},
        {"1/15", Value::number(44'941), "d-mmm"},
        {"1/15/2024 12:00", Value::number(45'306.5), "m/d/yyyy h:mm"},
        {"1/2", Value::number(44'928), "d-mmm"},
    };
    for (const auto& c : cases) {
        const CellInput in = parse_cell_input(c.text, false, kClock2023);
        // Comparing the described forms first puts kind and payload into the failure message.
        EXPECT_EQ(describe(in.value), describe(c.value)) << "[" << c.text << "]";
        EXPECT_TRUE(in.value.eq(c.value)) << "[" << c.text << "]";
        // No format and an empty format are different results here: nullopt is unequal to an
        // optional holding "".
        EXPECT_EQ(in.format, c.format) << "[" << c.text << "]";
    }
}

// The flag moves the day serials are counted from. The same typed date is 45306 with false and
// 43844 with true, 1462 days less. 29 February 1900 never existed, but the 1900 system counts it
// as day 60; with the flag set the entry stays text.
TEST(ParseCellInputTest, DateSystemDecidesTypedDates) {
    EXPECT_EQ(parse_cell_input("1/15/2024", true, kClock2023).value.as_number(), 43'844);
    EXPECT_TRUE(parse_cell_input("2/29/1900", true, kClock2023).value.is_text());
    EXPECT_EQ(parse_cell_input("2/29/1900", false, kClock2023).value.as_number(), 60);
}

// A row without a number says the text must be refused. A row with a number but no format says
// that the number implies none, which is checked too.
struct NumberCase {
    std::string_view text;
    std::optional<double> number;
    Format format = std::nullopt;
};

TEST(ParseNumberTextTest, Table) {
    // Commas must part groups of exactly three digits. One sign may stand before or after the
    // dollar sign, not on both sides, and parentheses negate but refuse a sign of their own. A
    // percent wins over grouping: "1,000%" is 10 with "0%". Underflow gives 0, overflow is
    // refused. A numerator may exceed its denominator: "1 3/2" is 1 + 1.5 = 2.5. " 5" and "5 "
    // fail here, although parse_cell_input accepts " $1,200 ".
    const NumberCase cases[] = {
        // Plain numbers and thousands separators.
        {"0123", 123},
        {"5.", 5},
        {".5", 0.5},
        {"1,234", 1234, "#,##0"},
        {"1,234.50", 1234.5, "#,##0.00"},
        {"1,234,567.891", 1'234'567.891, "#,##0.00"},
        {"12,34", std::nullopt},
        {",123", std::nullopt},
        {"1,2345", std::nullopt},
        {"1,234.5,6", std::nullopt},
        // Exponents.
        {"1e5", 100'000, "0.00E+00"},
        {"1E5", 100'000, "0.00E+00"},
        {"2.5e-3", 0.0025, "0.00E+00"},
        {"1e-999", 0, "0.00E+00"},
        {"1e999", std::nullopt},
        {"1e", std::nullopt},
        {"1e5x", std::nullopt},
        {".", std::nullopt},
        {"1.2.3.4", std::nullopt},
        // Percents and currency.
        {"50%", 0.5, "0%"},
        {"12.5%", 0.125, "0.00%"},
        {"5 %", 0.05, "0%"},
        {"1,000%", 10, "0%"},
        {"$5", 5, kDollar},
        {"$ 1,234.5", 1234.5, kDollarDecimals},
        {"-$5.25", -5.25, kDollarDecimals},
        {"$-5.25", -5.25, kDollarDecimals},
        {"- $ 5", -5, kDollar},
        {"-$-5", std::nullopt},
        {"$5%", std::nullopt},
        {"$", std::nullopt},
        {"+5", 5},
        {"- 5", -5},
        {"-+5", std::nullopt},
        // Accounting parentheses.
        {"(5)", -5},
        {"($1,000)", -1000, kDollar},
        {"$(1,234.50)", -1234.5, kDollarDecimals},
        {"(12%)", -0.12, "0%"},
        {"(12)%", -0.12, "0%"},
        {"(1 1/2)", -1.5, "# ?/?"},
        {"(-5)", std::nullopt},
        {"(+5)", std::nullopt},
        {"((5))", std::nullopt},
        {"$(-5)", std::nullopt},
        {"-(5)", std::nullopt},
        {"(5", std::nullopt},
        // Mixed fractions.
        {"1 1/2", 1.5, "# ?/?"},
        {"-1 1/2", -1.5, "# ?/?"},
        {"--1 1/2", -1.5, "# ?/?"},
        {"1 3/2", 2.5, "# ?/?"},
        {"1   1/4 ", 1.25, "# ?/?"},
        {"1 1/0", std::nullopt},
        {"1 1/", std::nullopt},
        {"1 a/2", std::nullopt},
        // Times, dates and dates with times come after the decimal readings.
        {"3.14", 3.14},
        {"12:30 pm", 0.5 + 0.5 / 24, "h:mm AM/PM"},
        {"2024-01-15", 45'306, "yyyy-mm-dd"},
        {"1-2", 44'928, "d-mmm"},
        {"1/15/2024 12:00", 45'306.5, "m/d/yyyy h:mm"},
        // Nothing else.
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"Infinity", std::nullopt},
        {"nan", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto n = parse_number_text(c.text, false, kClock2023);
        if (!c.number) {
            EXPECT_EQ(n, std::nullopt) << "[" << c.text << "]";
            // A refused text has no number or format to compare, and reading *c.number below would
            // be undefined.
            continue;
        }
        // ASSERT leaves the test at the first missing number, so n is not dereferenced while
        // empty.
        ASSERT_TRUE(n) << "[" << c.text << "]";
        // This macro allows four units in the last place, which suits values such as 0.5 + 0.5 /
        // 24 that are rounded themselves. Exact reading is tested separately below.
        EXPECT_DOUBLE_EQ(n->number, *c.number) << "[" << c.text << "]";
        EXPECT_EQ(n->format, c.format) << "[" << c.text << "]";
    }
}

// Numbers are read correctly rounded, exactly as the nearest double.
TEST(ParseNumberTextTest, CorrectlyRounded) {
    // EXPECT_EQ is deliberate in this test: the tolerance of EXPECT_DOUBLE_EQ would let a
    // neighbouring double pass.
    EXPECT_EQ(parse_number_text("0.1", false)->number, 0.1);
    // 2^53 + 1 lies halfway between two doubles, and the tie goes to the even one, 2^53.
    EXPECT_EQ(parse_number_text("9007199254740993", false)->number, 9007199254740992.0);
    EXPECT_EQ(parse_number_text("1.7976931348623157e308", false)->number,
              std::numeric_limits<double>::max());
    // The smallest subnormal must survive and not be flushed to zero.
    EXPECT_EQ(parse_number_text("4.9406564584124654e-324", false)->number,
              std::numeric_limits<double>::denorm_min());
    // This is nearer to the next step above the largest double than to the largest double itself,
    // so it rounds to infinity and is refused.
    EXPECT_EQ(parse_number_text("1.7976931348623159e308", false), std::nullopt);
}

// A typed minus zero is a plain zero.
TEST(ParseNumberTextTest, NoNegativeZero) {
    // Each text takes another way to a negated zero: a sign, parentheses, a percent, a currency
    // amount, a mixed fraction and an underflow.
    for (std::string_view text : {"-0", "(0)", "-0%", "$-0.00", "-0 0/5", "-1e-999"}) {
        const auto n = parse_number_text(text, false);
        ASSERT_TRUE(n) << text;
        EXPECT_EQ(n->number, 0) << text;
        // -0.0 == 0 is true, so the comparison above cannot tell the two zeros apart; the sign bit
        // can.
        EXPECT_FALSE(std::signbit(n->number)) << text;
    }
}

TEST(ParseErrorLiteralTest, Table) {
    struct Case {
        std::string_view text;
        std::optional<ErrorKind> kind;
    };
    // Letter case is ignored, but the whole text must match: a missing or added "!" or an outer
    // space gives nullopt. Callers with untrimmed text have to trim it first, and parse_cell_input
    // does accept " #N/A\t".
    const Case cases[] = {
        {"#NULL!", ErrorKind::Null},
        {"#DIV/0!", ErrorKind::Div0},
        {"#VALUE!", ErrorKind::Value},
        {"#REF!", ErrorKind::Ref},
        {"#NAME?", ErrorKind::Name},
        {"#NUM!", ErrorKind::Num},
        {"#N/A", ErrorKind::NA},
        {"#GETTING_DATA", ErrorKind::GettingData},
        {"#SPILL!", ErrorKind::Spill},
        {"#CALC!", ErrorKind::Calc},
        {"#CIRC!", ErrorKind::Circ},
        {"#n/a", ErrorKind::NA},
        {"#getting_data", ErrorKind::GettingData},
        {"#Div/0!", ErrorKind::Div0},
        {"#N/A!", std::nullopt},
        {"#N/A ", std::nullopt},
        {" #N/A", std::nullopt},
        {"#NULL", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_error_literal(c.text), c.kind) << "[" << c.text << "]";
}

TEST(ParsePlainNumberTest, Table) {
    struct Case {
        std::string_view text;
        std::optional<double> number;
    };
    // This reader takes neither a clock nor a date system, and the texts that could need them,
    // "1/2" and "12:30", are refused, as are mixed fractions. Unlike parse_number_text it accepts
    // outer spaces. The expected numbers are exact in binary, so plain equality of the optionals
    // is enough.
    const Case cases[] = {
        {"  1,234  ", 1234},
        {"50%", 0.5},
        {"$1.50", 1.5},
        {"(5)", -5},
        {" ($1,000) ", -1000},
        {"1e3", 1000},
        {"(1 1/2)", std::nullopt},
        {"1 1/2", std::nullopt},
        {"1/2", std::nullopt},
        {"12:30", std::nullopt},
        {"(-5)", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_plain_number(c.text), c.number) << "[" << c.text << "]";
}

}  // namespace
}  // namespace calvix
