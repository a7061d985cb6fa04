// Tests of Value to number, logical and text, display text, and text to number.
#include "core/value_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/value.h"

namespace calvix {
namespace {

// Builds values of each kind and checks what they convert to as numbers, logicals and texts.
// Conversions that succeed sit in tables of Case rows, which expect_converts runs through a
// callable, so one loop serves to_number, to_bool and to_text. Failures are checked apart, by the
// ErrorKind the result carries. An array converts as its first element does, however deep that
// lies, and an error comes back as itself.
Value num(double x) {
    return Value::number(x);
}
Value txt(std::string_view s) {
    return Value::text_from_str(s);
}
Value err(ErrorKind e) {
    return Value::error(e);
}
// The list must hold at least one value: row_of turns an empty one into a 1 x 1 array holding an
// error, which is why empty_array starts from Array{} instead.
Value arr(std::vector<Value> values) {
    return Value::from_array(Array::row_of(std::move(values)));
}
// An array value with no elements (Array::from_vec refuses one, but readers
// must still cope with it).
Value empty_array() {
    return Value::from_array(Array{});
}
// An array nested `depth` times around `inner`.
Value nested(Value inner, int depth) {
    // Each pass moves the value so far into a new 1 x 1 array, so depth 0 returns `inner` as it
    // came and 1000 puts it under a thousand arrays.
    for (int i = 0; i < depth; ++i) inner = Value::from_array(Array::single(std::move(inner)));
    return inner;
}

// One row of a conversion table: a value and what it must convert to.
template <class T>
struct Case {
    // Printed when a row fails, since the loop's line number is the same for every row.
    const char* what;
    Value v;
    T expected;
};

// Checks that `convert` succeeds on every row with the expected result.
template <class T, class Convert>
void expect_converts(const std::vector<Case<T>>& cases, Convert convert) {
    for (const auto& c : cases) {
        auto got = convert(c.v);
        // A fatal assertion returns from this helper alone: later rows are skipped, but the
        // calling test goes on after the call. It also guards the dereference below.
        ASSERT_TRUE(got.has_value()) << c.what;
        // Doubles are compared exactly here, so expected values must be the very double the
        // conversion gives, and a NaN could never match.
        EXPECT_EQ(*got, c.expected) << c.what;
    }
}

TEST(ToNumberTest, NonTextKinds) {
    // The type is spelled out because a braced list gives the compiler nothing to deduce T from.
    expect_converts<double>(
        {
            {"Empty", Value(), 0},
            {"Number", num(-2.5), -2.5},
            {"true", Value::boolean(true), 1},
            {"false", Value::boolean(false), 0},
            {"array of 7 and text", arr({num(7), txt("x")}), 7},
            {"array of true", arr({Value::boolean(true)}), 1},
            {"empty array", empty_array(), 0},
            {"deeply nested array", nested(num(4), 1000), 4},
        },
        [](const Value& v) { return v.to_number(false); });
    EXPECT_EQ(err(ErrorKind::Ref).to_number(false).error(), ErrorKind::Ref);
    // Only the first element counts: the 1 after the error does not rescue the conversion.
    EXPECT_EQ(arr({err(ErrorKind::NA), num(1)}).to_number_1900().error(), ErrorKind::NA);
}

TEST(ToNumberTest, TextsInBothDateSystems) {
    struct TextCase {
        std::string_view text;
        double in1900;
        double in1904;
    };
    // The date systems differ only where a text names a day: 45293 - 43831 = 1462 days apart,
    // while 12:30 is the bare fraction 12.5 / 24 in both. The last literal is split because a hex
    // escape would otherwise swallow the digits 42.
    const TextCase cases[] = {
        {" 12 ", 12, 12},
        {"1,234.5", 1234.5, 1234.5},
        {"$1,000", 1000, 1000},
        {"50%", 0.5, 0.5},
        {"(12)", -12, -12},
        {"1 1/2", 1.5, 1.5},
        {"12:30", 12.5 / 24, 12.5 / 24},
        {"1/2/2024", 45293, 43831},
        {"\t-1.5E3\n", -1500, -1500},
        {"\xC2\xA0"
         "42\xE3\x80\x80",
         42, 42},  // no-break space and ideographic space
    };
    for (const auto& c : cases) {
        Value v = txt(c.text);
        auto a = v.to_number(false);
        auto b = v.to_number(true);
        ASSERT_TRUE(a.has_value()) << c.text;
        ASSERT_TRUE(b.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*a, c.in1900) << c.text;
        EXPECT_DOUBLE_EQ(*b, c.in1904) << c.text;
        // Exact on purpose, where the checks above allow a few units of rounding: both calls must
        // give the same double.
        EXPECT_EQ(*v.to_number_1900(), *a) << c.text;
    }
    EXPECT_EQ(*txt("1/2/2024").to_number(false), 45293);
    EXPECT_EQ(*txt("1/2/2024").to_number(true), 43831);
}

TEST(ToNumberTest, TextsThatAreNotNumbers) {
    // The text "TRUE" is refused although the logical true converts to 1, and "1 2" is refused
    // although "1 1/2" is a number.
    for (std::string_view t : {"abc", "", "   ", "TRUE", "12abc", "#N/A", "1 2"}) {
        auto n = txt(t).to_number(false);
        ASSERT_FALSE(n.has_value()) << t;
        // The text "#N/A" is no error value, so it too fails with Value and not NA.
        EXPECT_EQ(n.error(), ErrorKind::Value) << t;
    }
    EXPECT_EQ(arr({txt("abc")}).to_number(false).error(), ErrorKind::Value);
}

TEST(TextToNumber1900Test, ReadsTrimmedNumbersOnly) {
    // The result is an optional compared whole: an empty one equals no number, so a failed reading
    // shows as a mismatch without being dereferenced.
    EXPECT_EQ(text_to_number_1900(" 12 "), 12.0);
    EXPECT_EQ(text_to_number_1900("50%"), 0.5);
    EXPECT_EQ(text_to_number_1900("1/2/2024"), 45293.0);
    EXPECT_EQ(text_to_number_1900("(1,000)"), -1000.0);
    EXPECT_EQ(text_to_number_1900("abc"), std::nullopt);
    EXPECT_EQ(text_to_number_1900(""), std::nullopt);
    EXPECT_EQ(text_to_number_1900(" "), std::nullopt);
    EXPECT_EQ(text_to_number_1900("TRUE"), std::nullopt);
}

TEST(ToBoolTest, Values) {
    // A number is false only when it equals zero, which covers -0; NaN equals nothing and so
    // counts as true. Texts match in any letter case.
    expect_converts<bool>(
        {
            {"Empty", Value(), false},
            {"0", num(0), false},
            {"-0", num(-0.0), false},
            {"0.0001", num(0.0001), true},
            {"-3", num(-3), true},
            {"NaN", num(std::numeric_limits<double>::quiet_NaN()), true},
            {"Bool true", Value::boolean(true), true},
            {"Bool false", Value::boolean(false), false},
            {"text true", txt("true"), true},
            {"text False", txt("False"), false},
            {"text TRUE", txt("TRUE"), true},
            {"text fAlSe", txt("fAlSe"), false},
            {"empty array", empty_array(), false},
            {"array of text TRUE", arr({txt("TRUE"), num(0)}), true},
            {"nested array of 0", nested(num(0), 3), false},
        },
        [](const Value& v) { return v.to_bool(); });
}

TEST(ToBoolTest, Failures) {
    // Spaces are not trimmed here, unlike in texts read as numbers, and "1" fails although the
    // number 1 is true.
    for (std::string_view t : {" TRUE", "TRUE ", "yes", "", "1", "T", "TRUEX", "\xC4\xB0RUE"}) {
        auto b = txt(t).to_bool();
        ASSERT_FALSE(b.has_value()) << t;
        EXPECT_EQ(b.error(), ErrorKind::Value) << t;
    }
    EXPECT_EQ(err(ErrorKind::Num).to_bool().error(), ErrorKind::Num);
    EXPECT_EQ(arr({err(ErrorKind::Spill)}).to_bool().error(), ErrorKind::Spill);
}

TEST(ToTextTest, Values) {
    // Numbers show at most 15 significant digits: 0.1 + 0.2 is slightly above 0.3 as a double, and
    // the excess falls past the last digit kept.
    expect_converts<std::string>(
        {
            {"Empty", Value(), ""},
            {"0.1 + 0.2", num(0.1 + 0.2), "0.3"},
            {"1/3", num(1.0 / 3), "0.333333333333333"},
            {"1e15", num(1e15), "1E+15"},
            {"NaN", num(std::numeric_limits<double>::quiet_NaN()), "0"},
            {"Bool true", Value::boolean(true), "TRUE"},
            {"Bool false", Value::boolean(false), "FALSE"},
            {"Text", txt(" Mixed Case "), " Mixed Case "},
            {"array of 5", arr({num(5), txt("x")}), "5"},
            {"empty array", empty_array(), ""},
            {"nested array of text", nested(txt("deep"), 2), "deep"},
        },
        [](const Value& v) { return v.to_text(); });
    EXPECT_EQ(err(ErrorKind::Div0).to_text().error(), ErrorKind::Div0);
    EXPECT_EQ(arr({err(ErrorKind::Name)}).to_text().error(), ErrorKind::Name);
}

TEST(DisplayTextTest, Values) {
    // Rows are compared directly, without expect_converts, because display_text has a text for
    // errors too. An error shows its literal only when it is the value itself; as an array's first
    // element it shows as nothing.
    const Case<const char*> cases[] = {
        {"Error NA", err(ErrorKind::NA), "#N/A"},
        {"Error GettingData", err(ErrorKind::GettingData), "#GETTING_DATA"},
        {"1x1 array of NA", arr({err(ErrorKind::NA)}), ""},
        {"Number", num(-2.5), "-2.5"},
        {"Bool", Value::boolean(false), "FALSE"},
        {"Empty", Value(), ""},
        {"array of text", arr({txt("a"), txt("b")}), "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.display_text(), c.expected) << c.what;
}

}  // namespace
}  // namespace calvix
