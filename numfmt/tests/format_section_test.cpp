// Tests of section analysis: kinds, commas, points, exponents, fraction
// bars, minutes and sub-seconds, and the flags of a compiled section.
#include "numfmt/format_section.h"

#include <gtest/gtest.h>

#include <string>

#include "numfmt/tests/token_text.h"

namespace calvix::numfmt {
namespace {

using testing::tokens_text;

// Takes section text through both stages, parsing into tokens and then analysis into a
// FormatSection, so a case can fail in either one. The tests compare the resulting kind, the token
// list written out as text, the number flags and the properties carried over from the parser.
// Input is one section without its separators; cutting a whole code at semicolons is not exercised
// here. Failure messages print the section text, which identifies the row of a table.
FormatSection build(std::string_view section) {
    return build_format_section(parse_format_section(section));
}

// The expected tokens are in the notation of tokens_text: D and its character for a digit
// placeholder, quotes around literal text, and a bar followed by /8 for a fixed denominator.
// Neighbouring literals must be written as one quoted piece, since analysis merges them.
struct AnalysisCase {
    const char* section;
    SectionKind kind;
    const char* tokens;
};

// Context decides what a token becomes. In "h:m:m" the first m follows the hour and turns into
// Minute1, but the second no longer has an hour directly before it and becomes Month1. An AM/PM
// marker between hour and m also breaks the link, and mmm stays a month beside hours or seconds.
TEST(FormatSectionTest, TokensAfterAnalysis) {
    // Order matters between a point and a fraction bar: "0.0/4" keeps the point and makes the bar
    // text, while "0/4 0.0" keeps the bar and makes the point text. An exponent wins from either
    // side, so "0/4E+0" loses its bar as "0E+0/4" does. An @ survives in number sections but
    // vanishes from General and date sections, which leaves the two spaces around it in "General
    // 0.0% @ *x" side by side.
    const AnalysisCase cases[] = {
        // Commas: grouping, scaling, dropped before an exponent, or literal.
        {"#,##0", SectionKind::Number, "D# D# D# D0"},
        {"#,##0,", SectionKind::Number, "D# D# D# D0"},
        {"0.0,,", SectionKind::Number, "D0 . D0"},
        {",0", SectionKind::Number, "\",\" D0"},
        {"0.0,0", SectionKind::Number, "D0 . D0 \",\" D0"},
        {"0.0,E+0", SectionKind::Number, "D0 . D0 E+ D0"},
        // One point, one exponent; the rest is literal text.
        {"0.00.0", SectionKind::Number, "D0 . D0 D0 \".\" D0"},
        {"E+0", SectionKind::Number, "\"E+\" D0"},
        {"0E+0E-0", SectionKind::Number, "D0 E+ D0 \"E-\" D0"},
        {"0E+0.0", SectionKind::Number, "D0 E+ D0 \".\" D0"},
        // Fraction bars.
        {"# ?/?", SectionKind::Number, "D# \" \" D? / D?"},
        {"# ?/8", SectionKind::Number, "D# \" \" D? / /8"},
        {"0 \"x\"/ \"y\" 0", SectionKind::Number, "D0 \" x\" / \" y \" D0"},
        {"0.0/4", SectionKind::Number, "D0 . D0 \"/4\""},
        {"/4", SectionKind::Number, "\"/4\""},
        {"0/x", SectionKind::Number, "D0 \"/x\""},
        {"0/0/0", SectionKind::Number, "D0 / D0 \"/\" D0"},
        {"0/8/8", SectionKind::Number, "D0 / /8 \"/8\""},
        {"0E+0/4", SectionKind::Number, "D0 E+ D0 \"/4\""},
        {"0/4E+0", SectionKind::Number, "D0 \"/4\" E+ D0"},
        {"0/4 0.0", SectionKind::Number, "D0 / /4 \" \" D0 \".\" D0"},
        // Kinds.
        {"", SectionKind::Number, ""},
        {"\"abc\"", SectionKind::Number, "\"abc\""},
        {"@", SectionKind::Text, "@"},
        {"\"(\"@\")\"", SectionKind::Text, "\"(\" @ \")\""},
        {"0.0 @*-", SectionKind::Number, "D0 . D0 \" \" @ *-"},
        {"@ 0.0", SectionKind::Number, "@ \" \" D0 . D0"},
        {"[Red]General", SectionKind::General, "General"},
        {"General 0.0% @ *x", SectionKind::General, "General \" 0.0%  \" *x"},
        {"General d", SectionKind::DateTime, "\" \" Day1"},
        {"yyyy 0.0% @", SectionKind::DateTime, "Year4 \" 0\" SubSecond1 \"% \""},
        // Minutes: after an hour, or before a second.
        {"mm:ss", SectionKind::DateTime, "Minute2 \":\" Second2"},
        {"h:mm", SectionKind::DateTime, "Hour1 \":\" Minute2"},
        {"[h]:mm", SectionKind::DateTime, "ElapsedHours1 \":\" Minute2"},
        {"m \"x\" [s]", SectionKind::DateTime, "Minute1 \" x \" ElapsedSeconds1"},
        {"m/d/yyyy", SectionKind::DateTime, "Month1 \"/\" Day1 \"/\" Year4"},
        {"h AM/PM m", SectionKind::DateTime, "Hour1 \" \" AmPm \" \" Month1"},
        {"m AM/PM s", SectionKind::DateTime, "Month1 \" \" AmPm \" \" Second1"},
        {"h mmm", SectionKind::DateTime, "Hour1 \" \" Month3"},
        {"mmm ss", SectionKind::DateTime, "Month3 \" \" Second2"},
        {"h:m:m", SectionKind::DateTime, "Hour1 \":\" Minute1 \":\" Month1"},
        {"yyyy-mm-dd hh:mm:ss", SectionKind::DateTime,
         "Year4 \"-\" Month2 \"-\" Day2 \" \" Hour2 \":\" Minute2 \":\" Second2"},
        // Sub-seconds.
        {"ss.000", SectionKind::DateTime, "Second2 SubSecond3"},
        {"ss.##", SectionKind::DateTime, "Second2 \".##\""},
        {"ss.0#", SectionKind::DateTime, "Second2 SubSecond1 \"#\""},
        {"h:mm:ss.00 *-", SectionKind::DateTime,
         "Hour1 \":\" Minute2 \":\" Second2 SubSecond2 \" \" *-"},
    };
    for (const AnalysisCase& c : cases) {
        const FormatSection s = build(c.section);
        EXPECT_EQ(s.kind, c.kind) << c.section;
        // Comparing text rather than token objects covers kind, count and order at once, and a
        // failure prints both lists.
        EXPECT_EQ(tokens_text(s.tokens), c.tokens) << c.section;
    }
}

// Grouping and scaling commas leave no token behind, so "#,##0" and "#,##0," have the same token
// list. These fields are the only place where the two differ, which is why they need a table of
// their own.
struct FlagCase {
    const char* section;
    std::uint32_t scale_count;
    std::uint32_t percent_count;
    bool grouping;
    bool has_digits;
    bool has_exponent;
    bool is_fraction;
};

// In "#,##0," the comma between digits sets grouping and the one after the last digit adds 1 to
// scale_count. "0,,,%%" counts 3 and 2 without grouping. The comma in "0.0,E+0" counts for nothing
// because an exponent follows. "E+0" has no digit before its exponent, so has_exponent stays
// false, and a lone "%" is counted even though has_digits is false.
TEST(FormatSectionTest, NumberFlags) {
    const FlagCase cases[] = {
        {"#,##0", 0, 0, true, true, false, false},   {"#,##0,", 1, 0, true, true, false, false},
        {"0.0,,", 2, 0, false, true, false, false},  {",0", 0, 0, false, true, false, false},
        {"0,,,%%", 3, 2, false, true, false, false}, {"0.0,E+0", 0, 0, false, true, true, false},
        {"E+0", 0, 0, false, true, false, false},    {"# ?/?", 0, 0, false, true, false, true},
        {"0.0/4", 0, 0, false, true, false, false},  {"\"abc\"", 0, 0, false, false, false, false},
        {"%", 0, 1, false, false, false, false},
    };
    for (const FlagCase& c : cases) {
        const FormatSection s = build(c.section);
        EXPECT_EQ(s.scale_count, c.scale_count) << c.section;
        EXPECT_EQ(s.percent_count, c.percent_count) << c.section;
        EXPECT_EQ(s.grouping, c.grouping) << c.section;
        EXPECT_EQ(s.has_digits, c.has_digits) << c.section;
        EXPECT_EQ(s.has_exponent, c.has_exponent) << c.section;
        EXPECT_EQ(s.is_fraction, c.is_fraction) << c.section;
    }
}

// Each code holds characters that would set flags in a number section, such as the grouping comma
// of "#,##0 General". Once the kind is something else, the counts must be 0 and the flags false.
TEST(FormatSectionTest, OtherKindsCarryNoNumberFlags) {
    for (const char* code : {"#,##0 General", "yyyy 0,0% E+0 0/4", "@ ,"}) {
        const FormatSection s = build(code);
        // Checked first because the zero flags below would prove little if the section had been
        // classed as a number.
        EXPECT_NE(s.kind, SectionKind::Number) << code;
        EXPECT_EQ(s.scale_count, 0u) << code;
        EXPECT_EQ(s.percent_count, 0u) << code;
        EXPECT_FALSE(s.grouping || s.has_digits || s.has_exponent || s.is_fraction) << code;
    }
}

TEST(FormatSectionTest, SectionPropertiesCarryOver) {
    // The final "*_" is a fill whose repeated character is the underscore; the star takes the next
    // character, so no spacing escape starts here.
    const FormatSection s = build("[Blue][>=10]$#,##0.00*_");
    EXPECT_EQ(s.colour, FormatColor::named(FormatColor::kBlue));
    // Must stop the test on failure, as the next lines dereference the optional condition.
    ASSERT_TRUE(s.condition);
    EXPECT_EQ(s.condition->op, CompareOp::Ge);
    EXPECT_EQ(s.condition->value, 10);
    // Pins the numeric code of Ge, so reordering the CompareOp values would show up here.
    EXPECT_EQ(s.condition_code(), 5);
    EXPECT_TRUE(s.has_currency);
    EXPECT_TRUE(s.has_fill);
    EXPECT_FALSE(s.has_text_placeholder);

    const FormatSection plain = build("0");
    EXPECT_FALSE(plain.condition);
    // Without a condition the code is the kNoCompareOp marker, which lets callers read
    // condition_code() without testing the optional first.
    EXPECT_EQ(plain.condition_code(), kNoCompareOp);
    EXPECT_TRUE(plain.colour.is_none());
    EXPECT_FALSE(plain.has_currency || plain.has_fill || plain.has_text_placeholder);
    EXPECT_TRUE(build("\"(\"@\")\"").has_text_placeholder);
}

// In "0.0." the second point is refused and becomes text. The quoted a follows, then a bar that
// cannot start a fraction after a point, then b. All four pieces must end up in the single literal
// ".a/b".
TEST(FormatSectionTest, AdjacentLiteralTextIsOneToken) {
    // A refused point and bar merge with the text around them.
    const FormatSection s = build("0.0.\"a\"/b");
    EXPECT_EQ(tokens_text(s.tokens), "D0 . D0 \".a/b\"");
    // Starts at 1 so that each token can be compared with the one before it.
    for (std::size_t i = 1; i < s.tokens.size(); ++i) {
        EXPECT_FALSE(s.tokens[i - 1].kind == TokenKind::Literal &&
                     s.tokens[i].kind == TokenKind::Literal);
    }
}

}  // namespace
}  // namespace calvix::numfmt
