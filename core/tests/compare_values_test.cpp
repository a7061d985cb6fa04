// Tests of the order of values and the case-insensitive text order.
#include "core/compare_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace calvix {
namespace {

Value num(double x) {
    return Value::number(x);
}
Value txt(std::string_view s) {
    return Value::text_from_str(s);
}
Value boolean(bool b) {
    return Value::boolean(b);
}
Value err(ErrorKind e) {
    return Value::error(e);
}
Value arr(std::vector<Value> values) {
    // The values become one row of an array, so the tests can build arrays of different lengths
    // and contents.
    return Value::from_array(Array::row_of(std::move(values)));
}

constexpr Ordering kLess = Ordering::Less;
constexpr Ordering kEqual = Ordering::Equal;
constexpr Ordering kGreater = Ordering::Greater;

Ordering reversed(Ordering o) {
    // Negating the underlying number works as long as Less and Greater are opposite numbers and
    // Equal is zero. An enumeration numbered otherwise would break the swapped checks without any
    // change in the order itself.
    return static_cast<Ordering>(-static_cast<int>(o));
}

// The text in what appears in the failure message, since the values themselves are not printed.
struct Case {
    const char* what;
    Value a;
    Value b;
    Ordering expected;
};

// Every case is checked both ways round: swapping the operands must reverse
// the outcome.
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(compare_values(c.a, c.b), c.expected) << c.what;
        // A sort needs this symmetry: if both a before b and b before a held, the comparison would
        // not be a valid ordering for std::stable_sort.
        EXPECT_EQ(compare_values(c.b, c.a), reversed(c.expected)) << c.what << " (swapped)";
    }
}

TEST(CompareValuesTest, KindsAndEmpty) {
    // Kinds rank as number, text, logical, error, array, and a text is not converted: 5 comes
    // before "1". Empty takes the neutral value of the other side, so it equals 0, "" and false at
    // once, yet it ranks after errors and before arrays. Near zero there is no tolerance: 1e-300
    // is greater than Empty. Arrays compare equal whatever they hold.
    check({
        {"-5 vs Empty", num(-5), Value(), kLess},
        {"5 vs Empty", num(5), Value(), kGreater},
        {"0 vs Empty", num(0), Value(), kEqual},
        {"-0 vs Empty", num(-0.0), Value(), kEqual},
        {"1e-300 vs Empty", num(1e-300), Value(), kGreater},
        {"Empty vs Empty", Value(), Value(), kEqual},
        {"empty text vs Empty", txt(""), Value(), kEqual},
        {"text vs Empty", txt("a"), Value(), kGreater},
        {"blank text vs Empty", txt(" "), Value(), kGreater},
        {"false vs Empty", boolean(false), Value(), kEqual},
        {"true vs Empty", boolean(true), Value(), kGreater},
        {"number before text", num(1e300), txt(""), kLess},
        {"number before text that reads as a smaller number", num(5), txt("1"), kLess},
        {"zzz before false", txt("zzz"), boolean(false), kLess},
        {"true before Error Null", boolean(true), err(ErrorKind::Null), kLess},
        {"false before Error Null", boolean(false), err(ErrorKind::Null), kLess},
        {"Error Circ before Empty", err(ErrorKind::Circ), Value(), kLess},
        {"Empty before an array", Value(), arr({num(1)}), kLess},
        {"Error before an array", err(ErrorKind::Circ), arr({num(1)}), kLess},
        {"number before an array", num(-1e300), arr({num(-1e300)}), kLess},
        {"two different arrays", arr({num(1), num(2)}), arr({txt("x")}), kEqual},
    });
}

TEST(CompareValuesTest, Numbers) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Two numbers are equal when they are close and also round to the same fifteen significant
    // digits. 1 + 1e-15 rounds to 1.00000000000000 and equals 1; 1 + 1e-14 rounds to
    // 1.00000000000001 and does not. 1.0 / 3 rounds to 0.333333333333333, the other operand.
    // Infinity minus infinity is NaN, so equal infinities cannot be recognised by their
    // difference. NaN equals both 1 and Empty although 1 is greater than Empty, so equality is not
    // transitive once NaN takes part.
    check({
        {"1 vs 1+1e-15", num(1), num(1 + 1e-15), kEqual},
        {"1 vs 1.0000001", num(1), num(1.0000001), kLess},
        {"0.1+0.2 vs 0.3", num(0.1 + 0.2), num(0.3), kEqual},
        {"-0 vs 0", num(-0.0), num(0), kEqual},
        {"-2 vs 1", num(-2), num(1), kLess},
        // Inside the 1e-13 tolerance the 15-digit roundings decide: one unit
        // in the fifteenth digit keeps two numbers apart.
        {"1 vs 1+1e-14", num(1), num(1 + 1e-14), kLess},
        {"1 vs 1+5e-14", num(1), num(1 + 5e-14), kLess},
        {"1 vs 1+2e-13 (outside the tolerance)", num(1), num(1 + 2e-13), kLess},
        {"1/3 vs 0.333333333333333", num(1.0 / 3), num(0.333333333333333), kEqual},
        {"2/3 vs 0.666666666666667", num(2.0 / 3), num(0.666666666666667), kEqual},
        {"large neighbours", num(123456789012345.6), num(123456789012345.65), kEqual},
        {"tiny neighbours", num(1e-300), num(1.0000000000000002e-300), kEqual},
        {"-inf vs inf", num(-kInf), num(kInf), kLess},
        {"inf vs max", num(kInf), num(std::numeric_limits<double>::max()), kGreater},
        {"inf vs inf", num(kInf), num(kInf), kEqual},
        {"NaN vs 1", num(kNaN), num(1), kEqual},
        {"NaN vs NaN", num(kNaN), num(kNaN), kEqual},
        {"NaN vs Empty", num(kNaN), Value(), kEqual},
    });
}

TEST(CompareValuesTest, LogicalsErrorsAndTexts) {
    // Errors follow the order Null, Div0 and so on to Calc, Circ, not their spelling. Texts are
    // compared in lowercase: "[" is 0x5B, below "a" at 0x61, so it comes before "A" too. Folding
    // to uppercase would turn that round, as "A" is 0x41. "10" precedes "9" because the first
    // characters decide.
    check({
        {"false vs true", boolean(false), boolean(true), kLess},
        {"true vs true", boolean(true), boolean(true), kEqual},
        {"Null vs Div0", err(ErrorKind::Null), err(ErrorKind::Div0), kLess},
        {"NA vs NA", err(ErrorKind::NA), err(ErrorKind::NA), kEqual},
        {"Calc vs Circ", err(ErrorKind::Calc), err(ErrorKind::Circ), kLess},
        {"apple vs Apple", txt("apple"), txt("Apple"), kEqual},
        {"a vs ab", txt("a"), txt("ab"), kLess},
        {"Zeta vs alpha", txt("Zeta"), txt("alpha"), kGreater},
        {"10 vs 9 as texts", txt("10"), txt("9"), kLess},
        {"[ vs a: brackets sit between the cases", txt("["), txt("a"), kLess},
        {"[ vs A: compared as lowercase a", txt("["), txt("A"), kLess},
    });
    Value shared = txt("Same");
    // A copy must equal its source, whether or not the two share storage.
    EXPECT_EQ(compare_values(shared, Value(shared)), kEqual);
}

TEST(CompareTextCiTest, UnicodeLowercaseMapping) {
    struct TextCase {
        std::string_view a;
        std::string_view b;
        Ordering expected;
    };
    // Characters are mapped to lowercase one by one without regard to context, then compared by
    // code point and not by the rules of a language. That is why each capital sigma becomes the
    // same small one, and why ß, U+00DF, sorts after "ss". In "İx" against "iz" the i matches, and
    // then U+0307 meets z and is greater. F4 8F BF BF is U+10FFFF, the last code point, and an
    // invalid byte still comes after it.
    const TextCase cases[] = {
        {"\xC3\x84pfel", "\xC3\xA4PFEL", kEqual},                          // Äpfel, äPFEL
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x83", kEqual},  // ΣΑΣ: no final sigma
        {"\xE2\x84\xAA", "k", kEqual},                                     // Kelvin sign maps to k
        {"x\xE2\x84\xAA", "xK", kEqual},
        {"\xE1\xBA\x9E", "\xC3\x9F", kEqual},  // capital sharp s to ß
        {"\xC3\x9F", "ss", kGreater},          // ß is no pair of s
        // İ maps to i followed by U+0307: longer than i, and U+0307 sorts
        // after every ASCII character.
        {"\xC4\xB0", "i", kGreater},
        {"\xC4\xB0", "i\xCC\x87", kEqual},
        {"\xC4\xB0x", "iz", kGreater},
        {"\xC3\xA9", "z", kGreater},  // é after z by code point
        {"caf\xC3\xA9", "CAF\xC3\x89", kEqual},
        {"cafe", "caf\xC3\xA9", kLess},
        // Invalid bytes stay distinct and sort after every character.
        {"\xFF", "\xFE", kGreater},
        {"a\xFF", "a\xF4\x8F\xBF\xBF", kGreater},
        {"a\xFF", "a", kGreater},
        {"", "", kEqual},
        {"", "\xC3\xA9", kLess},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare_text_ci(c.a, c.b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(compare_text_ci(c.b, c.a), reversed(c.expected)) << c.b << " / " << c.a;
    }
}

// Sorting callers set blanks aside first: Empty counts as 0 against numbers
// yet ranks after errors, so it has no single place in the order.
TEST(CompareValuesTest, StableSortGivesTheMixedOrder) {
    // The list holds no Empty and no NaN, since either would leave the order unsettled. It does
    // hold two pairs that compare equal, "A" with "a" and 1 + 1e-15 with 1, to show whether their
    // input order is kept.
    std::vector<Value> values{
        err(ErrorKind::NA),   boolean(true), txt("b"),       num(3),
        arr({num(0)}),        txt("A"),      num(-1),        boolean(false),
        err(ErrorKind::Div0), txt("a"),      num(1 + 1e-15), num(1),
    };
    std::stable_sort(values.begin(), values.end(), [](const Value& x, const Value& y) {
        // Equal must give false here: the algorithm requires a strict ordering, in which no value
        // comes before itself.
        return compare_values(x, y) == Ordering::Less;
    });
    auto label = [](const Value& v) -> std::string {
        switch (v.kind()) {
            case ValueKind::Number:
                // The cast drops the fraction, so 1 + 1e-15 and 1 both read "1". The labels cannot
                // show which of them came first; the check by value after the comparison does.
                return std::to_string(static_cast<int>(v.as_number()));
            case ValueKind::Text:
                return std::string(v.as_text());
            case ValueKind::Bool:
                return v.as_bool() ? "TRUE" : "FALSE";
            case ValueKind::Error:
                return std::string(error_literal(v.as_error()));
            case ValueKind::Empty:
                // No input value has this label, but the switch still covers each kind.
                return "{empty}";
            case ValueKind::Array:
                return "{array}";
        }
        return "";
    };
    std::vector<std::string> got;
    for (const auto& v : values) got.push_back(label(v));
    // The numbers come first, then the texts, logicals and errors, and the array last. Within the
    // errors #DIV/0! precedes #N/A, although #N/A was first in the input.
    const std::vector<std::string> expected{"-1", "1",     "1",    "3",       "A",    "a",
                                            "b",  "FALSE", "TRUE", "#DIV/0!", "#N/A", "{array}"};
    EXPECT_EQ(got, expected);
    // Equal values keep their input order.
    EXPECT_EQ(values[1].as_number(), 1 + 1e-15);
    // Four numbers fill places 0 to 3, so the texts begin at 4, and "A" stood before "a" in the
    // input.
    EXPECT_EQ(values[4].as_text(), "A");
}

}  // namespace
}  // namespace calvix
