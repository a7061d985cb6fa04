// The data-validation check of a proposed input, over a table of rules.
#include "engine/command_families/data/validation/validation_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Kind = model::ValidationKind;
using Op = model::RuleOperator;

// 2024-06-15 12:00 local: dates typed without a year fall in 2024.
const FixedClock kClock(1718452800000.0);

// Builds a rule with its alert on, because the check accepts everything for a rule whose
// show_error is off. Blanks stay at the model's default. The start of the range is the anchor from
// which relative references are moved, so the default range anchors a rule at A1.
model::Validation rule(Kind kind, Op op, std::string f1, std::optional<std::string> f2 = {},
                       std::string range = "A1:A10") {
    model::Validation v;
    // The parse result is dereferenced unchecked, so the range text passed in must be a valid
    // range.
    v.ranges = {*parse_range_ref(range)};
    v.kind = kind;
    v.op = op;
    v.f1 = std::move(f1);
    v.f2 = std::move(f2);
    v.show_error = true;
    return v;
}

// Builds the workbook the cases run against. Column A is left empty, so the default A1:A10 rules
// cover cells with no stored value, and the source cells lie to the right of it.
model::Workbook with_rules(std::vector<model::Validation> rules) {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    // C1:C3 a list of texts, D1:D3 numbers, E1 a bound read from a cell.
    const char* fruit[] = {"Apple", "Pear", "Plum"};
    for (std::uint32_t r = 0; r < 3; ++r) {
        EXPECT_TRUE(s.set_value(r, 2, Value::text_from_str(fruit[r])));
        // Stores 1.5, 3 and 4.5; the last is what the list case "4.5" has to match as text.
        EXPECT_TRUE(s.set_value(r, 3, Value::number(1.5 * (r + 1))));
    }
    EXPECT_TRUE(s.set_value(0, 4, Value::number(100)));
    // The rules go in with their order kept, which matters where ranges overlap, since the first
    // match governs.
    s.validations.write() = std::move(rules);
    return wb;
}

// Checks input typed into column A of a fresh workbook, so no case sees another's state. The
// default row 3 is A4: inside A1:A10 but three rows below the anchor, so relative references must
// really move. An empty result from the check means accepted.
bool accepts(const model::Validation& v, std::string_view input, std::uint32_t row = 3) {
    const model::Workbook wb = with_rules({v});
    return !check_validation_input(wb, 0, row, 0, input, kClock).has_value();
}

TEST(ValidationCheck, KindsAndOperators) {
    struct Case {
        model::Validation rule;
        const char* input;
        bool accepted;
    };
    // Both ends belong to the range: 10 passes and 11 does not.
    const model::Validation whole = rule(Kind::Whole, Op::Between, "1", "10");
    // E1 holds 100, so 100.5 passes and 100 fails the strict comparison; "150%" is read as 1.5 and
    // fails as well. The dollar signs keep the bound at E1 although the cell tested is A4.
    const model::Validation decimal = rule(Kind::Decimal, Op::Greater, "=$E$1");
    // 45292 is 2024-01-01, 45657 2024-12-31.
    const model::Validation year = rule(Kind::Date, Op::Between, "45292", "45657");
    // A time is a fraction of a day and 0.5 is noon: 11:59 gives about 0.4993 and passes, while
    // 12:00 equals the bound and fails under Less.
    const model::Validation time = rule(Kind::Time, Op::Less, "0.5");
    // Length is taken from the typed text, not from the parsed value, so an empty input has length
    // 0 and passes here, though the whole-number rule refuses it.
    const model::Validation length = rule(Kind::TextLength, Op::LessOrEqual, "5");
    // A bound that yields no number, such as "=1/0" or the unparsable "=(", refuses the input, as
    // does a Between rule without its second bound. "1/5/2025" is 45662, just past the upper bound
    // 45657.
    const Case cases[] = {
        {whole, "2", true},
        {whole, "2.0", true},
        {whole, "2.5", false},
        {whole, "10", true},
        {whole, "11", false},
        {whole, "TRUE", false},
        {whole, "two", false},
        {whole, "=2", false},  // a formula is plain text to the check
        {whole, "", false},
        {whole, " ", false},
        {rule(Kind::Whole, Op::Between, "10", "1"), "5", true},
        {rule(Kind::Whole, Op::Between, "1"), "5", false},
        {rule(Kind::Whole, Op::NotBetween, "1", "10"), "5", false},
        {rule(Kind::Whole, Op::NotBetween, "1", "10"), "0", true},
        {rule(Kind::Whole, Op::Equal, "7"), "7", true},
        {rule(Kind::Whole, Op::NotEqual, "7"), "7", false},
        {rule(Kind::Whole, Op::GreaterOrEqual, "7"), "7", true},
        {rule(Kind::Whole, Op::Less, "7"), "7", false},
        {rule(Kind::Whole, Op::Less, "=1/0"), "1", false},
        {rule(Kind::Whole, Op::Less, "=("), "1", false},
        {rule(Kind::Whole, Op::Less, "\" 9 \""), "8", true},  // a text bound is read
        {decimal, "100.5", true},
        {decimal, "100", false},
        {decimal, "1e3", true},
        {decimal, "150%", false},
        {year, "2024-03-05", true},
        {year, "3/5/2024", true},
        {year, "45300", true},
        {year, "1/5/2025", false},
        {year, "March", false},
        {time, "11:59", true},
        {time, "12:00", false},
        {time, "13:30", false},
        {length, "hello", true},
        {length, "héllo", true},  // five characters, six bytes
        {length, "hello!", false},
        {length, "", true},
        {rule(Kind::TextLength, Op::Greater, "0"), "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accepts(c.rule, c.input), c.accepted)
            << model::enum_text(c.rule.kind) << " " << model::enum_text(c.rule.op) << " "
            << c.rule.f1 << " input '" << c.input << "'";
}

// The input has to equal one whole item apart from ASCII case. Items are trimmed but the input is
// not, so "Yes " is refused. An empty input matches nothing, because empty pieces never become
// items.
TEST(ValidationCheck, ListSources) {
    struct Case {
        const char* source;
        const char* input;
        bool accepted;
    };
    // "=1/0" is no reference, name or function call, so it counts as literal text and its one item
    // is "=1/0", not the error it would evaluate to.
    const Case cases[] = {
        {"Yes,No", "yes", true},        {"Yes,No", "NO", true},
        {"Yes,No", "Yes ", false},      {"Yes,No", "Maybe", false},
        {"Yes,No", "", false},          {"\"Red, Green\"", "Green", true},
        {"\"a\"\"b,c\"", "a\"b", true}, {"$C$1:$C$3", "pear", true},
        {"$C$1:$C$3", "Peach", false},  {"$D$1:$D$3", "4.5", true},
        {"$D$1:$D$3", "4.50", false},  // items are texts in General form
        {"Fruit", "Apple", false},     // a name that is not defined
        {"=1/0", "#DIV/0!", false},
    };
    // The operator passed is irrelevant: a list rule is decided by membership before any bound is
    // read.
    for (const Case& c : cases)
        EXPECT_EQ(accepts(rule(Kind::List, Op::Between, c.source), c.input), c.accepted)
            << c.source << " input '" << c.input << "'";
}

// The check returns a failure or nothing, so EXPECT_FALSE here means the input was accepted.
TEST(ValidationCheck, CustomFormulaSeesTheProposedValueAtTheCell) {
    // Anchored at A1, checked at A4: the formula reads A4, which the check
    // fills with the proposed value; the stored A4 says otherwise.
    const model::Validation custom = rule(Kind::Custom, Op::Between, "A1>5");
    model::Workbook wb = with_rules({custom});
    ASSERT_TRUE(wb.sheet_mut(0).set_value(3, 0, Value::number(1)));
    // This copy shares its sheet with wb until one of them is written, which lets the test detect
    // a write by asking whether they still share.
    const model::Workbook before = wb;
    EXPECT_FALSE(check_validation_input(wb, 0, 3, 0, "6", kClock));
    EXPECT_TRUE(check_validation_input(wb, 0, 3, 0, "5", kClock));
    // "1" equals the stored A4, so this goes through the branch that evaluates on the workbook
    // itself without a scratch copy; 1>5 is false and the input is refused.
    EXPECT_TRUE(check_validation_input(wb, 0, 3, 0, "1", kClock));  // unchanged value
    // Nothing was written into the workbook checked.
    EXPECT_TRUE(wb.shares_sheet(0, before));
    EXPECT_TRUE(wb.sheet(0).value_at(3, 0).eq(Value::number(1)));

    struct Case {
        const char* formula;
        const char* input;
        bool accepted;
    };
    // The formula result is read as a logical: the text "true" counts, while "maybe" and an error
    // give none and refuse. LEN(A1) becomes LEN(A4), and COUNTIF finds exactly one 7 because the
    // scratch copy holds the proposed value in A4.
    const Case cases[] = {
        {"ISNUMBER(A1)", "12", true},
        {"ISNUMBER(A1)", "twelve", false},
        {"\"true\"", "x", true},
        {"\"maybe\"", "x", false},
        {"1/0", "x", false},
        {"LEN(A1)=3", "abc", true},
        {"COUNTIF($A$1:$A$10,A1)=1", "7", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accepts(rule(Kind::Custom, Op::Between, c.formula), c.input), c.accepted)
            << c.formula << " input '" << c.input << "'";
}

// The two ranges overlap in column B and their rules demand different values, so the outcome shows
// which of them was consulted.
TEST(ValidationCheck, GoverningRuleAndMessages) {
    model::Validation strict = rule(Kind::Whole, Op::Equal, "1", {}, "A1:B5");
    strict.error_title = "Only one";
    strict.error_message = "Type 1.";
    strict.error_style = model::ErrorStyle::Warning;
    const model::Validation loose = rule(Kind::Whole, Op::Equal, "2", {}, "B1:C5");
    const model::Workbook wb = with_rules({strict, loose});

    // B3 lies in both: the earlier rule governs.
    EXPECT_FALSE(check_validation_input(wb, 0, 2, 1, "1", kClock));
    // "2" would satisfy the second rule, yet it is refused: later rules are not tried once the
    // first one covers the cell.
    const auto failure = check_validation_input(wb, 0, 2, 1, "2", kClock);
    ASSERT_TRUE(failure);
    // The failure carries the whole rule, so title and alert style reach the caller along with the
    // message.
    EXPECT_EQ(failure->rule, strict);
    EXPECT_EQ(failure->message, "Type 1.");
    // C3 only in the second, which has no message of its own.
    const auto fallback = check_validation_input(wb, 0, 2, 2, "1", kClock);
    // ASSERT stops the test here if there is no failure, since the lines below dereference it.
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->message, kDefaultValidationMessage);
    EXPECT_EQ(kDefaultValidationMessage.size(), 80u);
    // Only the message has a default; an empty title is passed on as it is.
    EXPECT_TRUE(fallback->rule.error_title.empty());
    // Outside every rule, or on a sheet that does not exist: accepted.
    EXPECT_FALSE(check_validation_input(wb, 0, 9, 0, "x", kClock));
    // The sheet lookup finds nothing for index 7, and the check accepts before it looks at any
    // rule.
    EXPECT_FALSE(check_validation_input(wb, 7, 2, 1, "x", kClock));
}

// Each rule would refuse its input if it were evaluated: "x" is not a number, and "=1/0" gives no
// bound. Acceptance therefore proves that the early exits were taken.
TEST(ValidationCheck, RulesThatAcceptAnything) {
    model::Validation silent = rule(Kind::Whole, Op::Equal, "1");
    silent.show_error = false;
    model::Validation any = rule(Kind::Any, Op::Equal, "1");
    model::Validation blanks = rule(Kind::Whole, Op::Equal, "=1/0");
    blanks.allow_blank = true;
    for (const auto& [v, input] : {std::pair{silent, "x"}, {any, "x"}, {blanks, ""}})
        EXPECT_TRUE(accepts(v, input)) << model::enum_text(v.kind) << " '" << input << "'";
    // A single space is not an empty input, so allow_blank does not apply and the missing bound
    // refuses it.
    EXPECT_FALSE(accepts(blanks, " "));
}

}  // namespace
}  // namespace calvix::engine
