// functions/tests/text_number_text_test.cpp — DOLLAR, FIXED, BAHTTEXT and
// the Thai number words, the pass-through functions, VALUE and NUMBERVALUE.
#include <gtest/gtest.h>

#include <string>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"
#include "functions/text/fixed_decimals.h"
#include "functions/text/thai_words.h"

namespace calvix::functions::testing {
namespace {

// Checks the functions that turn numbers into text and text back into numbers. Most cases go
// through expect_calls, which compares a call's shown result with a string, so a quoted result
// means text and a bare one a number. The layout and Thai word helpers are also called directly,
// which tests them apart from argument reading and rounding. The 1904 date test supplies its own
// evaluation context, because the date system comes from there and not from an argument.
const Value kTextNumberTextNA = err(ErrorKind::NA);

// The arguments are the number, the decimals and whether to group by thousands. Negative decimals
// only mean no decimal part here: 1234 with -2 stays "1234", so rounding to hundreds has to happen
// before this call. 123456 checks that a digit count divisible by three gets no leading comma.
TEST(FixedText, Layout) {
    EXPECT_EQ(fixed_text(1234567.5, 2, true), "1,234,567.50");
    EXPECT_EQ(fixed_text(123456.0, 0, true), "123,456");
    EXPECT_EQ(fixed_text(1234.0, -2, false), "1234");
    EXPECT_EQ(fixed_text(0.0, 3, true), "0.000");
}

// Decimals are truncated, so 1.9 means 1, and negative ones round to the left of the point: -2
// turns 1234.567 into $1,200. Halves round away from zero, and 2.675 must give 2.68 although the
// nearest double lies slightly below it.
TEST(Dollar, Cases) {
    // The sign is decided after rounding, so -0.001 gives $0.00 without parentheses. The amount is
    // read before the decimals, so its #N/A wins over the refused count of 200.
    expect_calls({
        {"DOLLAR", {written(num(1234.567))}, "\"$1,234.57\""},
        {"DOLLAR", {written(num(-1234.567))}, "\"($1,234.57)\""},
        {"DOLLAR", {written(num(0.5)), written(num(0))}, "\"$1\""},
        {"DOLLAR", {written(num(1234.567)), written(num(-2))}, "\"$1,200\""},
        {"DOLLAR", {written(num(1234.567)), written(num(1.9))}, "\"$1,234.6\""},
        {"DOLLAR", {written(num(1)), written(num(128))}, "#VALUE!"},
        {"DOLLAR", {written(num(1)), written(num(-400))}, "\"$0\""},
        {"DOLLAR", {written(num(-0.001)), written(num(2))}, "\"$0.00\""},
        {"DOLLAR", {written(num(2.675)), written(num(2))}, "\"$2.68\""},
        {"DOLLAR", {written(num(1e300))}, "#NUM!"},
        {"DOLLAR", {written(txt("x"))}, "#VALUE!"},
        {"DOLLAR", {written(kTextNumberTextNA), written(num(200))}, "#N/A"},
        {"USDOLLAR", {written(num(1234.567))}, "\"$1,234.57\""},
        {"DOLLAR", {written(num(1e15)), written(num(0))}, "\"$1,000,000,000,000,000\""},
        {"DOLLAR", {written(num(123456789.125)), written(num(-3))}, "\"$123,457,000\""},
        {"DOLLAR", {written(num(-1234.5)), written(num(1))}, "\"($1,234.5)\""},
    });
}

// Unlike DOLLAR, negatives carry a minus sign, and a true third argument leaves the commas out. In
// the last row 1e300 fails with #NUM! before the error in the third argument is seen, so that flag
// must be read after the number is checked.
TEST(Fixed, Cases) {
    expect_calls({
        {"FIXED", {written(num(1234.567))}, "\"1,234.57\""},
        {"FIXED", {written(num(1234.567)), written(num(1)), written(boolean(true))}, "\"1234.6\""},
        {"FIXED", {written(num(-1234.567)), written(num(-2))}, "\"-1,200\""},
        {"FIXED", {written(num(0.5)), written(num(0))}, "\"1\""},
        {"FIXED", {written(num(1)), written(num(128))}, "#VALUE!"},
        {"FIXED", {written(num(1e20)), written(num(2))}, "\"100,000,000,000,000,000,000.00\""},
        {"FIXED", {written(num(1234567.891)), written(num(-1))}, "\"1,234,570\""},
        {"FIXED", {written(num(-0.5)), written(num(0))}, "\"-1\""},
        {"FIXED", {written(num(1)), written(num(-400))}, "\"0\""},
        {"FIXED", {written(num(-0.001)), written(num(2))}, "\"0.00\""},
        {"FIXED", {written(num(1234567.891)), written(num(3))}, "\"1,234,567.891\""},
        {"FIXED", {written(num(1)), written(num(2)), written(txt("maybe"))}, "#VALUE!"},
        {"FIXED", {written(num(1e300)), written(num(1)), written(kTextNumberTextNA)}, "#NUM!"},
    });
}

// A final 1 after higher digits is read เอ็ด, as in 11, 101 and 1000001, a 2 in the tens is ยี่,
// and a 1 in the tens is not spoken. Each further six digits add another ล้าน, so a one with
// twelve zeros ends in ล้านล้าน. Leading zeros and characters other than digits are skipped:
// "1,2-5" reads as 125.
TEST(ThaiWords, Numbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "หนึ่ง"},
        {"11", "สิบเอ็ด"},
        {"21", "ยี่สิบเอ็ด"},
        {"101", "หนึ่งร้อยเอ็ด"},
        {"1000001", "หนึ่งล้านเอ็ด"},
        {"2000000", "สองล้าน"},
        {"0", "ศูนย์"},
        {"007", "เจ็ด"},
        {"", "ศูนย์"},
        {"1000000000000", "หนึ่งล้านล้าน"},
        {"10", "สิบ"},
        {"1,2-5", "หนึ่งร้อยยี่สิบห้า"},
    };
    for (const auto& [digits, words] : cases) EXPECT_EQ(thai_number_words(digits), words) << digits;
}

// The amount is rounded to two decimals and split into baht and satang. Whole amounts end in ถ้วน,
// and 0.25 leaves the baht part out. The prefix ลบ depends on the rounded amount, so -0.001 reads
// as plain zero.
TEST(BahtText, Cases) {
    expect_calls({
        {"BAHTTEXT", {written(num(0))}, "\"ศูนย์บาทถ้วน\""},
        {"BAHTTEXT", {written(num(0.25))}, "\"ยี่สิบห้าสตางค์\""},
        {"BAHTTEXT", {written(num(-1))}, "\"ลบหนึ่งบาทถ้วน\""},
        {"BAHTTEXT", {written(num(21))}, "\"ยี่สิบเอ็ดบาทถ้วน\""},
        {"BAHTTEXT", {written(num(1.005))}, "\"หนึ่งบาทหนึ่งสตางค์\""},
        {"BAHTTEXT", {written(num(-0.001))}, "\"ศูนย์บาทถ้วน\""},
        {"BAHTTEXT", {written(num(1.5))}, "\"หนึ่งบาทห้าสิบสตางค์\""},
        {"BAHTTEXT", {written(kTextNumberTextNA)}, "#N/A"},
        {"BAHTTEXT",
         {written(num(1234567.89))},
         "\"หนึ่งล้านสองแสนสามหมื่นสี่พันห้าร้อยหกสิบเจ็ดบาทแปดสิบเก้าสตางค์\""},
        {"BAHTTEXT", {written(num(100000000))}, "\"หนึ่งร้อยล้านบาทถ้วน\""},
    });
}

// Numbers and booleans come back as text, hence the quotes, and full-width letters pass through
// JIS unchanged.
TEST(PassThrough, Cases) {
    expect_calls({
        {"ASC", {written(num(1.5))}, "\"1.5\""},
        {"PHONETIC", {written(boolean(true))}, "\"TRUE\""},
        {"DBCS", {written(txt("abc"))}, "\"abc\""},
        {"JIS", {written(txt("ＡＢ"))}, "\"ＡＢ\""},
        {"ASC", {written(kTextNumberTextNA)}, "#N/A"},
    });
}

// Currency signs, grouping commas, percent signs and dates are understood, and the date is read
// month first. A boolean is refused, while a blank cell counts as 0. Negative zero must show as 0,
// and the no-break space and em space round "12" are trimmed.
TEST(Value, Cases) {
    expect_calls({
        {"VALUE", {written(txt("1,000"))}, "1000"},
        {"VALUE", {written(txt("50%"))}, "0.5"},
        {"VALUE", {written(txt(" $1,234.50 "))}, "1234.5"},
        {"VALUE", {written(txt("1/15/2024"))}, "45306"},
        {"VALUE", {written(boolean(true))}, "#VALUE!"},
        {"VALUE", {cells(Value())}, "0"},
        {"VALUE", {written(num(-0.0))}, "0"},
        {"VALUE", {written(txt("abc"))}, "#VALUE!"},
        {"VALUE", {written(kTextNumberTextNA)}, "#N/A"},
        {"VALUE", {written(txt("\u00a012\u2003"))}, "12"},
    });
}

// The same date is 45306 in the default system and 43844 here: the 1904 system starts 1,462 days
// later.
TEST(Value, DatesInTheWorkbooksSystem) {
    // Only is_1904 matters to these calls. The other members return fixed values, so nothing hangs
    // on a clock or a random source.
    struct Context1904 final : EvalContext {
        bool is_1904() const override { return true; }
        double now() const override { return 0; }
        double random_number() override { return 0.5; }
        std::optional<bool> eval_criteria_formula(std::uint64_t, std::uint64_t, const Array&,
                                                  std::uint64_t) override {
            return std::nullopt;
        }
        bool has_callable() const override { return false; }
        std::optional<Value> apply_callable(const Value&) override { return std::nullopt; }
    } context;
    const std::vector<FunctionArg> args{written(txt("1/15/2024"))};
    // call_function is used directly because it accepts the context. The looked-up entry is
    // dereferenced at once, so both names must exist in the function table.
    EXPECT_EQ(show(call_function(*find_function("VALUE"), args, context)), "43844");
    EXPECT_EQ(show(call_function(*find_function("NUMBERVALUE"), args, context)), "43844");
}

// The second argument is the decimal separator and the third the group separator, with . and , as
// defaults; only the first character of each is used. The two may not be equal, so giving just ,
// as the decimal separator clashes with the default group separator.
TEST(NumberValue, Cases) {
    // Group separators may stand anywhere before the decimal separator but not after it: "1,2.3"
    // is 12.3, while "1.2,3" fails. Each trailing percent sign divides by 100, so "12%%" is
    // 0.0012, but percent signs without digits are refused.
    expect_calls({
        {"NUMBERVALUE", {written(txt("1.234,5")), written(txt(",")), written(txt("."))}, "1234.5"},
        {"NUMBERVALUE", {written(txt("2,5")), written(txt(","))}, "#VALUE!"},
        {"NUMBERVALUE", {written(txt("1 2 3"))}, "123"},
        {"NUMBERVALUE", {written(txt("12%%"))}, "0.0012"},
        {"NUMBERVALUE", {written(txt("1,2.3"))}, "12.3"},
        {"NUMBERVALUE", {written(txt("1.2,3"))}, "#VALUE!"},
        {"NUMBERVALUE", {written(txt(""))}, "0"},
        {"NUMBERVALUE", {written(txt("%%"))}, "#VALUE!"},
        {"NUMBERVALUE", {written(txt("1.2.3"))}, "#VALUE!"},
        {"NUMBERVALUE", {written(txt("1,,000.5"))}, "1000.5"},
        // White space goes before separators are looked at, a blank one too.
        {"NUMBERVALUE",
         {written(txt("1 234,5")), written(txt(",xyz")), written(txt(" "))},
         "1234.5"},
        {"NUMBERVALUE", {written(txt("1'234,5")), written(txt(",")), written(txt("'"))}, "1234.5"},
        {"NUMBERVALUE", {written(txt("1;5")), written(txt(";"))}, "1.5"},
        {"NUMBERVALUE", {written(txt("1")), written(txt(""))}, "#VALUE!"},
        {"NUMBERVALUE", {written(txt("1")), written(txt(".")), written(txt("."))}, "#VALUE!"},
        {"NUMBERVALUE", {written(txt("1")), written(txt(",")), written(kTextNumberTextNA)}, "#N/A"},
        {"NUMBERVALUE", {written(txt("-5"))}, "-5"},
        {"NUMBERVALUE",
         {written(txt("1.234.567,5")), written(txt(",")), written(txt("."))},
         "1234567.5"},
    });
}

}  // namespace
}  // namespace calvix::functions::testing
