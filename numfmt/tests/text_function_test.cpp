// Tests of the TEXT function core: codes as text, numbers read out of text,
// text sections for texts and booleans, errors for over-long codes, nested
// arrays, date overflow and non-finite numbers.
#include "numfmt/text_function.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/value.h"

namespace calvix::numfmt {
namespace {

using Result = calvix::Expected<std::string, ErrorKind>;

Value num(double x) {
    return Value::number(x);
}
Value txt(std::string_view s) {
    return Value::text_from_str(s);
}

struct Case {
    Value value;
    std::string code;
    Result expected;
    bool date1904 = false;
};

void expect_cases(const std::vector<Case>& cases) {
    // A fixed clock: the year of dates typed without one must not depend on
    // the day the tests run (2024-06-01 00:00).
    const FixedClock clock(1717200000000.0);
    for (const Case& c : cases) {
        const Result got = format_with_code(c.value, c.code, c.date1904, clock);
        EXPECT_EQ(got, c.expected) << "code " << c.code;
    }
}

Result error(ErrorKind kind) {
    return std::unexpected(kind);
}

TEST(TextFunctionTest, EmptyCodeGivesEmptyText) {
    expect_cases({
        {num(12.5), "", ""},
        {txt("abc"), "", ""},
        {Value::error(ErrorKind::Div0), "", ""},
        {num(std::numeric_limits<double>::infinity()), "", ""},
        {Value::empty(), "", ""},
    });
}

TEST(TextFunctionTest, CodeLength) {
    const std::string two_byte_letters = [] {
        std::string s;
        for (int i = 0; i < 150; ++i) s += "é";
        return s;
    }();
    ASSERT_EQ(two_byte_letters.size(), 300u);
    expect_cases({
        {num(1), std::string(256, 'x'), error(ErrorKind::Value)},
        {num(1), two_byte_letters, two_byte_letters},
        {num(1), std::string(255, 'x'), std::string(255, 'x')},
        // 200 three-byte letters: 600 bytes but fewer than 256 characters.
        {num(1),
         [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "€";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "€";
             return s;
         }()},
    });
}

TEST(TextFunctionTest, NumbersAndNumbersInText) {
    expect_cases({
        {num(1234.5), "#,##0.00", "1,234.50"},
        {num(-1234.5), "0.0", "-1234.5"},
        {num(0.256), "0%", "26%"},
        {num(45306), "yyyy-mm-dd", "2024-01-15"},
        {num(0), "yyyy-mm-dd", "1904-01-01", true},
        {txt("1,234.5"), "0.00", "1234.50"},
        {txt("50%"), "0.0", "0.5"},
        {txt("  12 "), "0.00", "12.00"},
        {txt("$5.25"), "0.000", "5.250"},
        {txt("(5)"), "0", "-5"},
        {txt("1 1/2"), "0.00", "1.50"},
        {txt("1/15/2024"), "yyyy-mm-dd", "2024-01-15"},
        // Text is read in the 1900 system, then shown in the workbook's.
        {txt("1/15/2024"), "0", "45306", true},
        {txt("12:00"), "0.00", "0.50"},
        {txt("abc"), "0.00", "abc"},
        {txt(" abc "), "0.00", " abc "},
        {txt("abc"), "0;0;0;\"word \"@", "word abc"},
        {txt(" abc"), "0;\"[\"@\"]\"", "[ abc]"},
        {Value::empty(), "0.00", "0.00"},
    });
}

// A run of the letter e, in either case and of any length, is the year in
// four digits; e directly before a sign is an exponent.
TEST(TextFunctionTest, TheLetterEIsTheFourDigitYear) {
    expect_cases({
        {num(45306), "e", "2024"},
        {num(45306), "E", "2024"},
        {num(45306), "eeeee", "2024"},
        {num(45306), "d/m/e", "15/1/2024"},
        {num(45306), "e年m月d日", "2024年1月15日"},
        {num(45306), "yy e", "24 2024"},
        {num(45306.75), "e hh:mm", "2024 18:00"},
        {num(1), "e", "1900"},
        {num(0), "e", "1904", true},
        {txt("1/15/2024"), "e", "2024"},
        {num(1.25), "0.0E+0", "1.3E+0"},
        {num(3e7), "e", error(ErrorKind::Value)},
    });
}

TEST(TextFunctionTest, Booleans) {
    expect_cases({
        {Value::boolean(true), "0", "TRUE"},
        {Value::boolean(false), "0.00", "FALSE"},
        {Value::boolean(true), "0;0;0;\"<\"@\">\"", "<TRUE>"},
        {Value::boolean(false), "@", "FALSE"},
    });
}

TEST(TextFunctionTest, Errors) {
    expect_cases({
        {num(-1), "yyyy-mm-dd", error(ErrorKind::Value)},
        {num(3000000), "yyyy", error(ErrorKind::Value)},
        {num(2958465), "yyyy", "9999"},
        {num(-1), "0;yyyy", "1900"},
        {num(std::numeric_limits<double>::infinity()), "0", error(ErrorKind::Num)},
        {num(std::numeric_limits<double>::quiet_NaN()), "0", error(ErrorKind::Num)},
        {Value::error(ErrorKind::NA), "0", error(ErrorKind::NA)},
        {Value::error(ErrorKind::Ref), "@", error(ErrorKind::Ref)},
    });
}

TEST(TextFunctionTest, Arrays) {
    const Value nested = Value::from_array(Array::single(Value::from_array(Array::single(num(1)))));
    expect_cases({
        {Value::from_array(Array{}), "0.00", "0.00"},
        {Value::from_array(Array::row_of({num(2), txt("x")})), "0.00", "2.00"},
        {Value::from_array(Array::row_of({txt("50%"), num(2)})), "0.0", "0.5"},
        {Value::from_array(Array::row_of({Value::error(ErrorKind::Div0)})), "0",
         error(ErrorKind::Div0)},
        {nested, "0", error(ErrorKind::Value)},
    });
}

TEST(TextFunctionTest, ResultsPastTheCapAreRefused) {
    const std::string at_cap(kMaxFormattedChars, 'a');
    const std::string long_text(7000, 'a');
    const std::string all_placeholders(255, '@');
    std::string two_byte_half;
    for (std::size_t i = 0; i < kMaxFormattedChars / 2; ++i) two_byte_half += "\xC3\xA9";
    expect_cases({
        {txt(at_cap), "@", at_cap},
        {txt(at_cap), "@\"!\"", error(ErrorKind::Value)},
        {txt(long_text), all_placeholders, error(ErrorKind::Value)},
        // 2 x 16,383 two-byte characters: 65,532 bytes, 32,766 characters.
        {txt(two_byte_half), "@@", two_byte_half + two_byte_half},
        {txt(two_byte_half + "\xC3\xA9"), "@@", error(ErrorKind::Value)},
        // A text that passes through without a text section is held to the
        // cap as well.
        {txt(at_cap + "a"), "0", error(ErrorKind::Value)},
        {Value::boolean(true), all_placeholders,
         [] {
             std::string s;
             for (int i = 0; i < 255; ++i) s += "TRUE";
             return Result(s);
         }()},
    });
}

TEST(TextFunctionTest, RepeatedCodesComeFromTheCacheAndAgree) {
    // The same code through the cache many times, interleaved with others,
    // gives the same text each time.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            const std::string code = "0." + std::string(static_cast<std::size_t>(i % 5 + 1), '0');
            const Result got = format_with_code(num(1.5), code, false);
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, "1." + std::string(1, '5') +
                                std::string(static_cast<std::size_t>(i % 5), '0'));
        }
    }
}

}  // namespace
}  // namespace calvix::numfmt
