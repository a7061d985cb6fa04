// Tests of reading one format section into tokens: every form of the
// tokenizer, bracket items (colours, conditions, currency, elapsed time) and
// the currency mark.
#include "numfmt/tokenizer.h"

#include <gtest/gtest.h>

#include <string>

#include "numfmt/tests/token_text.h"

namespace calvix::numfmt {
namespace {

using testing::tokens_text;

// Keeps only the tokens. Colour, condition and the currency mark are dropped here, so the tests of
// those call parse_format_section themselves.
std::string read(std::string_view section) {
    return tokens_text(parse_format_section(section).tokens);
}

// Both fields are C++ string literals, so quotes that belong to the section or to the token text
// are escaped. The expected side uses the notation of token_text.h.
struct TokenCase {
    const char* section;
    const char* tokens;
};

// An m run outside brackets is expected as Month even between hours and seconds: hh:MM:Ss gives
// Month2, not Minute2. In brackets the same letters are elapsed time, so [mm] gives
// ElapsedMinutes2. An unknown bracket item such as [hm] leaves no token at all.
TEST(TokenizerTest, TokenForms) {
    // Some strings are split before a 0 because a hex escape takes in all hex digits that follow
    // it: "\xFF0" would be read as one escape, too large for a char, instead of the byte FF and a
    // digit.
    const TokenCase cases[] = {
        {"", ""},
        {"0", "D0"},
        {"#,##0.00", "D# , D# D# D0 . D0 D0"},
        {"0%", "D0 %"},
        {"@", "@"},
        // Exponents and the e of years.
        {"e", "Year4"},
        {"eeeeeee", "Year4"},
        {"E+00", "E+ D0 D0"},
        {"0.0e-0", "D0 . D0 e- D0"},
        // AM/PM and A/P, the A/P characters as written.
        {"a/p", "AP(a/p)"},
        {"A/p", "AP(A/p)"},
        {"AM/PM", "AmPm"},
        {"am/pm", "AmPm"},
        {"A", "\"A\""},
        {"Am", "\"A\" Month1"},
        // Date and time runs, compared without case; counts stop at 255.
        {"yyyy-mm-dd", "Year4 \"-\" Month2 \"-\" Day2"},
        {"Mm", "Month2"},
        {"hh:MM:Ss", "Hour2 \":\" Month2 \":\" Second2"},
        {"[h]:mm:ss", "ElapsedHours1 \":\" Month2 \":\" Second2"},
        {"[mm]:ss", "ElapsedMinutes2 \":\" Second2"},
        {"[ SS ]", "ElapsedSeconds2"},
        {"[hm]", ""},
        // Fractions: a denominator never starts with 0.
        {"# ?/8", "D# \" \" D? / /8"},
        {"# ?/08", "D# \" \" D? / D0 \"8\""},
        {"0/100", "D0 / /100"},
        // Spaces, fills and escapes; one lost at the very end.
        {"_)", "\" \""},
        {"0_", "D0"},
        {"*-", "*-"},
        {"0*", "D0"},
        {"0\\", "D0"},
        {"\\0", "\"0\""},
        {"*\xE2\x82\xAC"
         "0",
         "*\xE2\x82\xAC D0"},
        // General, and what only looks like it.
        {"General", "General"},
        {"GENERAL", "General"},
        {"Generalx", "General \"x\""},
        {"Gx", "\"Gx\""},
        // The e of an unfinished "General" is still a year.
        {"Gen", "\"G\" Year4 \"n\""},
        // Literal text merges into one token.
        {"z \"kg\"", "\"z kg\""},
        {"\"a\"\"b\"", "\"ab\""},
        {"\"unterminated", "\"unterminated\""},
        {"\"\"0", "D0"},
        {"(0)", "\"(\" D0 \")\""},
        {"0 \"pcs\" !", "D0 \" pcs !\""},
        // Brackets without a later ']' are literal text.
        {"[0", "\"[\" D0"},
        {"0]", "D0 \"]\""},
        {"[Red]0[", "D0 \"[\""},
        // Invalid UTF-8 passes through as literal text.
        {"\xFF"
         "0",
         "\"\xFF\" D0"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // section tells which row failed.
    for (const TokenCase& c : cases) {
        EXPECT_EQ(read(c.section), c.tokens) << "section: " << c.section;
    }
}

// Both runs are longer than 255 and must still give one token, not a second one for the surplus.
// The lengths also tell stopping from wrapping: modulo 256, 300 would give 44 and 400 would give
// 144.
TEST(TokenizerTest, RunCountsStopAt255) {
    const ParsedSection p = parse_format_section(std::string(300, 'y'));
    // Must be an ASSERT, since the next line indexes the first token.
    ASSERT_EQ(p.tokens.size(), 1u);
    EXPECT_EQ(p.tokens[0].count, 255);
    const ParsedSection e = parse_format_section("[" + std::string(400, 'h') + "]");
    ASSERT_EQ(e.tokens.size(), 1u);
    EXPECT_EQ(e.tokens[0].date_kind, DatePartKind::ElapsedHours);
    EXPECT_EQ(e.tokens[0].count, 255);
}

// The index matters only with kIndexed; named colours and refused items are expected to leave it
// at 0.
struct ColourCase {
    const char* section;
    std::uint8_t tag;
    std::uint8_t index;
};

// Names match without regard to case or to spaces just inside the brackets, and the whole item has
// to match, so [Blue2] is no colour. Numbered colours run from 1 to 56: 0 and 57 check the edges,
// and 256 would become 0 if it were cut to eight bits.
TEST(TokenizerTest, Colours) {
    const ColourCase cases[] = {
        {"[Red]0", FormatColor::kRed, 0},
        {"[ red ]0", FormatColor::kRed, 0},
        {"[BLACK]", FormatColor::kBlack, 0},
        {"[Yellow]", FormatColor::kYellow, 0},
        {"[Color 10]", FormatColor::kIndexed, 10},
        {"[color+5]", FormatColor::kIndexed, 5},
        {"[Color56]", FormatColor::kIndexed, 56},
        {"[Color1]", FormatColor::kIndexed, 1},
        {"[Color57]", FormatColor::kNone, 0},
        {"[Color0]", FormatColor::kNone, 0},
        {"[Color256]", FormatColor::kNone, 0},
        {"[Color-3]", FormatColor::kNone, 0},
        {"[Blue2]", FormatColor::kNone, 0},
        {"[Purple]", FormatColor::kNone, 0},
        // A later colour replaces an earlier one.
        {"[Red][Blue]0", FormatColor::kBlue, 0},
    };
    for (const ColourCase& c : cases) {
        const ParsedSection p = parse_format_section(c.section);
        EXPECT_EQ(p.colour.tag, c.tag) << c.section;
        // Checked for refused items too, so a number that is out of range must not leave its index
        // behind.
        EXPECT_EQ(p.colour.index, c.index) << c.section;
    }
    // Colour items leave no tokens.
    EXPECT_EQ(read("[Red]0"), "D0");
}

// When present is false, op and value are fillers that the loop does not read.
struct ConditionCase {
    const char* section;
    bool present;
    CompareOp op;
    double value;
};

// Two-character operators have to be recognised whole: taking only the < of [<>0] would leave >0,
// which is no number. The operand may have a sign, an exponent, or no digits on one side of the
// point, but not on both. A value too small for a double counts as 0 (1e-400), while one too large
// (1e400) voids the condition, as do inf and nan.
TEST(TokenizerTest, Conditions) {
    const ConditionCase cases[] = {
        {"[<>0]", true, CompareOp::Ne, 0},      {"[=5]", true, CompareOp::Eq, 5},
        {"[<100]", true, CompareOp::Lt, 100},   {"[<=9999999]", true, CompareOp::Le, 9999999},
        {"[>-1.5]", true, CompareOp::Gt, -1.5}, {"[>=1E3]", true, CompareOp::Ge, 1000},
        {"[< 5 ]", true, CompareOp::Lt, 5},     {"[=+.5]", true, CompareOp::Eq, 0.5},
        {"[=5.]", true, CompareOp::Eq, 5},      {"[<1e-400]", true, CompareOp::Lt, 0},
        {"[=<5]", false, CompareOp::Eq, 0},     {"[<5x]", false, CompareOp::Eq, 0},
        {"[<]", false, CompareOp::Eq, 0},       {"[<.]", false, CompareOp::Eq, 0},
        {"[<inf]", false, CompareOp::Eq, 0},    {"[<nan]", false, CompareOp::Eq, 0},
        {"[<1e400]", false, CompareOp::Eq, 0},  {"[<1e]", false, CompareOp::Eq, 0},
    };
    for (const ConditionCase& c : cases) {
        const ParsedSection p = parse_format_section(c.section);
        // Stops the test on a mismatch, because the lines below dereference the optional.
        ASSERT_EQ(p.condition.has_value(), c.present) << c.section;
        if (c.present) {
            EXPECT_EQ(p.condition->op, c.op) << c.section;
            // Exact comparison works here because the expected values, such as -1.5 and 0.5, have
            // exact binary forms.
            EXPECT_EQ(p.condition->value, c.value) << c.section;
        }
        // Holds for refused conditions as well: [<5x] disappears from the section and does not
        // turn into literal text.
        EXPECT_TRUE(p.tokens.empty()) << c.section;
    }
    // A later condition replaces an earlier one.
    const ParsedSection p = parse_format_section("[<1][>2]0");
    // Operator and value are both checked below, so a mixture of the two conditions, such as >
    // with 1, would fail.
    ASSERT_TRUE(p.condition);
    EXPECT_EQ(p.condition->op, CompareOp::Gt);
    EXPECT_EQ(p.condition->value, 2);
}

// The flag is stated apart from the tokens because they can't show it: a bracketed USD and a
// quoted one both become plain literals, yet only the bracketed one sets it.
struct CurrencyCase {
    const char* section;
    const char* tokens;
    bool currency;
};

// In a [$...] item the text between the $ and the hyphen becomes a literal and the rest is
// dropped; with no text there, as in [$-409], neither a token nor the flag results. Outside
// brackets the flag comes from a currency symbol in literal text, whether bare, quoted or escaped.
// Bracket text merges with its neighbours like other literals, so [$USD-409] and the space after
// it form one token.
TEST(TokenizerTest, CurrencyMarks) {
    const CurrencyCase cases[] = {
        {"[$\xE2\x82\xAC-407]0", "\"\xE2\x82\xAC\" D0", true},
        {"[$-409]0", "D0", false},
        {"[$USD-409] 0", "\"USD \" D0", true},
        {"[$$]0", "\"$\" D0", true},
        {"$0", "\"$\" D0", true},
        {"\"\xC2\xA3\"0", "\"\xC2\xA3\" D0", true},
        {"\\\xC2\xA5"
         "0",
         "\"\xC2\xA5\" D0", true},
        {"\xE2\x82\xB9"
         "0",
         "\"\xE2\x82\xB9\" D0", true},
        {"\xE2\x82\xBD"
         "0",
         "\"\xE2\x82\xBD\" D0", true},
        {"\xE0\xB8\xBF"
         "0",
         "\"\xE0\xB8\xBF\" D0", true},
        {"\xC2\xA2"
         "0",
         "\"\xC2\xA2\" D0", true},
        // The generic currency sign is not a currency symbol; a fill or a
        // space written with one is not literal text.
        {"\xC2\xA4"
         "0",
         "\"\xC2\xA4\" D0", false},
        {"*$0", "*$ D0", false},
        {"_$0", "\" \" D0", false},
        {"\"USD\"0", "\"USD\" D0", false},
    };
    for (const CurrencyCase& c : cases) {
        const ParsedSection p = parse_format_section(c.section);
        EXPECT_EQ(tokens_text(p.tokens), c.tokens) << c.section;
        EXPECT_EQ(p.has_currency, c.currency) << c.section;
    }
}

// Each unequal pair differs in one respect, so an equality that overlooked that field would fail
// here. The literal and the denominator share the text 8 and differ in kind; the date parts differ
// first in date kind with equal counts, then in count with equal kinds.
TEST(TokenizerTest, TokenEquality) {
    EXPECT_EQ(FormatToken::literal("a"), FormatToken::literal("a"));
    EXPECT_NE(FormatToken::literal("a"), FormatToken::literal("b"));
    EXPECT_NE(FormatToken::literal("8"), FormatToken::denominator("8"));
    EXPECT_NE(FormatToken::digit('0'), FormatToken::digit('#'));
    EXPECT_NE(FormatToken::exponent(true, true), FormatToken::exponent(true, false));
    EXPECT_EQ(FormatToken::am_pm(), FormatToken::am_pm());
    EXPECT_NE(FormatToken::ap('a', 'p'), FormatToken::ap('A', 'p'));
    EXPECT_NE(FormatToken::date_part(DatePartKind::Month, 2),
              FormatToken::date_part(DatePartKind::Minute, 2));
    EXPECT_NE(FormatToken::date_part(DatePartKind::Year, 2),
              FormatToken::date_part(DatePartKind::Year, 4));
    EXPECT_EQ(FormatToken::percent(), FormatToken::percent());
}

}  // namespace
}  // namespace calvix::numfmt
