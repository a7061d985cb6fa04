// functions/tests/criteria_criterion_test.cpp — compiling criteria, testing
// cells against them, and the wildcard matcher and search.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "functions/criteria/criterion.h"
#include "functions/criteria/wildcard.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// The operator is split off first and the remainder is then read as a number, logical, error or
// text. Spaces around a number are ignored, as in " 7 ", but "= true" keeps its space and stays
// text. Only one operator is taken, so "==x" compares with the text "=x".
TEST(ParseCriterion, OperatorAndReading) {
    struct Case {
        const char* text;
        CriterionKind kind;
        CompareOp op;
        double number = 0;
        std::string operand = "";
    };
    // Entries that leave out number or operand fall back to 0 and "", which are checked only for
    // the Number and Text kinds. 45306 is the date serial of 15 January 2024.
    const Case cases[] = {
        {">=10", CriterionKind::Number, CompareOp::Ge, 10},
        {" 7 ", CriterionKind::Number, CompareOp::Eq, 7},
        {"<>", CriterionKind::OperatorOnly, CompareOp::Ne},
        {"=", CriterionKind::OperatorOnly, CompareOp::Eq},
        {"<=1/15/2024", CriterionKind::Number, CompareOp::Le, 45306},
        {"TRUE", CriterionKind::Bool, CompareOp::Eq},
        {"= true", CriterionKind::Text, CompareOp::Eq, 0, " true"},
        {"<#N/A", CriterionKind::Error, CompareOp::Lt},
        {"==x", CriterionKind::Text, CompareOp::Eq, 0, "=x"},
        {"a*", CriterionKind::Text, CompareOp::Eq, 0, "a*"},
        {"<", CriterionKind::OperatorOnly, CompareOp::Lt},
        {">50%", CriterionKind::Number, CompareOp::Gt, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Criterion got = parse_criterion(c.text);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.op, c.op);
        EXPECT_FALSE(got.matches_blank);
        if (c.kind == CriterionKind::Number) {
            EXPECT_EQ(got.number, c.number);
        }
        if (c.kind == CriterionKind::Text) {
            EXPECT_EQ(got.text, c.operand);
        }
    }
    // Only the wholly empty criterion sets matches_blank; the loop above checks that a bare "="
    // does not.
    EXPECT_TRUE(parse_criterion("").matches_blank);
    EXPECT_EQ(parse_criterion("<#N/A").error, ErrorKind::NA);
    EXPECT_TRUE(parse_criterion("true").logical);
    EXPECT_FALSE(parse_criterion("<>FALSE").logical);
}

// Which of a fixed row of cells a criterion selects, as a string of 0/1.
std::string selection(const Value& criterion) {
    // The order is fixed by the expected strings: character i answers for cell i. A cell added
    // here needs one more character in each string of the test below.
    const Value cells[] = {
        Value(),               // 0 empty
        txt(""),               // 1 empty text
        num(0),                // 2
        num(5),                // 3
        txt("5"),              // 4
        txt("  5"),            // 5
        txt("abc"),            // 6
        boolean(true),         // 7
        num(1),                // 8
        txt("TRUE"),           // 9
        err(ErrorKind::NA),    // 10
        err(ErrorKind::Div0),  // 11
        txt("0"),              // 12
    };
    const calvix::Expected<Criterion, ErrorKind> c = criterion_from_value(criterion);
    if (!c) return "error";
    std::string out;
    for (const Value& cell : cells) out += criterion_matches(*c, cell) ? '1' : '0';
    return out;
}

// Equality with 5 accepts the number and texts that read as 5, but ">4" accepts only the number.
// "<>" forms select the complement of their equality, blanks and errors included. A blank
// criterion acts as 0, which matches 0 and "0" but not an empty cell, and an array criterion gives
// what its first element gives. "<#N/A" selects #DIV/0!, so errors have an order among themselves.
TEST(CriterionMatches, AgainstEveryKindOfCell) {
    struct Case {
        Value criterion;
        const char* expected;
    };
    //                                empty,"",0,5,"5"," 5",abc,TRUE,1,"TRUE",NA,DIV0,"0"
    const Case cases[] = {
        {txt(""), "1100000000000"},
        {txt("="), "1000000000000"},
        {txt("<>"), "0111111111111"},
        {txt("<"), "0000000000000"},
        {txt("<="), "0000000000000"},
        {txt(">"), "0000111001001"},
        {num(5), "0001110000000"},
        {txt("5"), "0001110000000"},
        {txt(" 5 "), "0001110000000"},
        {txt("=5"), "0001110000000"},
        {txt("<>5"), "1110001111111"},
        {txt(">4"), "0001000000000"},
        {txt("=0"), "0010000000001"},
        {Value(), "0010000000001"},
        {txt("TRUE"), "0000000100000"},
        {txt("<>TRUE"), "1111111011111"},
        {txt("#N/A"), "0000000000100"},
        {txt("<#N/A"), "0000000000010"},
        {err(ErrorKind::Div0), "0000000000010"},
        {txt("a?c"), "0000001000000"},
        {txt(">b"), "0000000001000"},
        {arr(1, 2, {num(5), num(0)}), "0001110000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion.display_text());
        EXPECT_EQ(selection(c.criterion), c.expected);
    }
}

// A pattern must cover the whole text: "*a*b" fails on "xaxbx" because of the final x. A tilde
// makes the next character literal and is itself dropped, so "a~b" matches "ab" and not "a~b".
// Case folding maps one character to one, hence "straße" does not equal "STRASSE". With ">" the
// operand is compared by order, and "a+" follows "a*" as + follows * in ASCII.
TEST(CriterionMatches, TextPatternsAndOrder) {
    struct Case {
        const char* criterion;
        const char* cell;
        bool expected;
    };
    const Case cases[] = {
        {"b*", "Banana", true},
        {"b*", "b", true},
        {"b?", "bo", true},
        {"b?", "b", false},
        {"b?", "boa", false},
        {"~*", "*", true},
        {"~*", "a", false},
        {"50~%", "50%", true},
        {">b", "banana", true},
        {">b", "C", true},
        {">b", "a", false},
        {">a*", "a+", true},
        {">a*", "aa", true},
        {"abc", "ABC", true},
        {"abc", "abcd", false},
        {"a~b", "ab", true},
        {"a~b", "a~b", false},
        {"*a*b*", "xaxxbx", true},
        {"*a*b", "xaxbx", false},
        {"ä*", "ÄRGER", true},
        {"straße", "STRASSE", false},
        {"<>a*", "apple", false},
        {"<>a*", "pear", true},
        // Letters then stars: a text need only begin with the letters, and a
        // character that folds to one of them still counts.
        {"ab*", "AB", true},
        {"ab**", "abX", true},
        {"ab*", "a", false},
        {"<>ab*", "ABZ", false},
        {"i*", "\u0130x", true},
        {"ab*", "ab\xff", true},
        {"~**", "*x", true},
        {"~**", "x*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.criterion) + " vs " + c.cell);
        EXPECT_EQ(criterion_matches(parse_criterion(c.criterion), txt(c.cell)), c.expected);
    }
    // A text operand under an ordering operator never selects this number cell; numbers and texts
    // are not ranked against each other.
    EXPECT_FALSE(criterion_matches(parse_criterion(">b"), num(5)));
}

// Equality allows a tiny difference: 1 + 1e-15 still equals 1, while a difference of 1e-10 is too
// large.
TEST(CriterionMatches, NumericTolerance) {
    const Criterion one = parse_criterion("=1");
    EXPECT_TRUE(criterion_matches(one, num(1 + 1e-15)));
    EXPECT_FALSE(criterion_matches(one, num(1.0000000001)));
    EXPECT_FALSE(criterion_matches(parse_criterion("<1"), num(1 + 1e-15)));
}

// NumberCellTest must give the same answer as criterion_matches for a number cell, so the general
// function serves as the reference. The operands cover both zeros, subnormals down to 5e-324 and
// very large values, where a tolerance relative to the operand is most likely to round
// differently.
TEST(CriterionMatches, NumberCellTestAgreesNearAndFarFromTheOperand) {
    const double operands[] = {0.0,       -0.0,   500,   -500, 1e-300,
                               -2.5e-310, 5e-324, 1e300, 0.1,  123456.789};
    const char* ops[] = {"=", "<>", "<", "<=", ">", ">="};
    for (const double n : operands) {
        // Cells a few units in the last place away, inside and just outside
        // the tolerance, around the test's own margin, and far off.
        std::vector<double> cells = {0.0, -0.0, -n, 2 * n, n + 1, n - 1, 1e308, -1e308};
        double up = n;
        double down = n;
        for (int k = 0; k < 4; ++k) {
            // Each pass moves one representable double further out on both sides, so the four
            // passes cover the nearest neighbours, which the relative offsets below can miss for
            // tiny operands.
            up = std::nextafter(up, 1e308);
            down = std::nextafter(down, -1e308);
            cells.push_back(up);
            cells.push_back(down);
        }
        for (const double rel : {1e-15, 5e-14, 1e-13, 1.5e-13, 1e-12, 1.1e-12, 1e-11})
            for (const double sign : {1.0, -1.0}) cells.push_back(n * (1 + sign * rel));
        for (const char* op : ops) {
            // The "0" only makes the parser produce a Number criterion with this operator. The
            // operand is then stored directly, keeping its exact bits and the sign of -0.0, and it
            // has to be in place before the test object is built from the criterion.
            Criterion c = parse_criterion(std::string(op) + "0");
            c.number = n;
            const NumberCellTest test(c);
            for (const double x : cells)
                EXPECT_EQ(test.matches(x), criterion_matches(c, num(x)))
                    << op << " " << n << " against " << x;
        }
    }
}

// The limit is 255 UTF-16 units. criterion_from_value refuses 256 with #VALUE!, while
// criterion_from_value_cut shortens the text and carries on.
TEST(CriterionFromValue, LongTexts) {
    const std::string t255(255, 'a');
    const std::string t256(256, 'a');
    EXPECT_TRUE(criterion_from_value(txt(t255)).has_value());
    EXPECT_EQ(criterion_from_value(txt(t256)).error(), ErrorKind::Value);
    const Criterion cut = criterion_from_value_cut(txt(t256));
    EXPECT_EQ(cut.kind, CriterionKind::Text);
    EXPECT_EQ(cut.text, t255);
    EXPECT_TRUE(criterion_matches(cut, txt(t255)));

    // The 255th unit would split a character above U+FFFF: the kept 254
    // units are a long text with no readings and no equality.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // 254 letters, two units for the emoji and one for "c" make 257. A cut at 255 would leave half
    // of the emoji, so the kept text stops at 254.
    const std::string split = std::string(254, 'b') + emoji + "c";
    const Criterion long_text = criterion_from_value_cut(txt(split));
    EXPECT_EQ(long_text.kind, CriterionKind::LongText);
    EXPECT_EQ(long_text.text, std::string(254, 'b'));
    EXPECT_FALSE(criterion_matches(long_text, txt(std::string(254, 'b'))));
    // The operator counts towards the limit: 2 + 252 + 2 is 256 units, and the emoji again
    // straddles the cut. Since a long text equals nothing, its "<>" form holds even for a blank
    // cell.
    const Criterion ne = criterion_from_value_cut(txt("<>" + std::string(252, 'b') + emoji));
    EXPECT_EQ(ne.kind, CriterionKind::LongText);
    EXPECT_TRUE(criterion_matches(ne, Value()));
    EXPECT_EQ(utf16_units(emoji + "a"), 3u);
}

// Positions count from 0 at the start of the text, not from the starting offset: "c" searched from
// 3 in "abcabc" is found at 5. A leading star does not pull the match back to the start, so "*b"
// in "abc" gives 1. An empty pattern is found at the end of the text but not beyond it.
TEST(Wildcard, SearchAndHelpers) {
    EXPECT_EQ(wildcard_search("*b", "abc", 0), std::optional<std::size_t>(1));
    EXPECT_EQ(wildcard_search("", "abc", 3), std::optional<std::size_t>(3));
    EXPECT_EQ(wildcard_search("", "abc", 4), std::nullopt);
    EXPECT_EQ(wildcard_search("c", "abcabc", 3), std::optional<std::size_t>(5));
    EXPECT_EQ(wildcard_search("?c", "abc", 0), std::optional<std::size_t>(1));
    EXPECT_EQ(wildcard_search("B?D", "abcd", 0), std::optional<std::size_t>(1));
    EXPECT_EQ(wildcard_search("B?E", "abcd", 0), std::nullopt);
    EXPECT_EQ(wildcard_search("é", "aÉb", 0), std::optional<std::size_t>(1));
    EXPECT_TRUE(has_wildcards("a~b"));
    EXPECT_TRUE(has_wildcards("a?"));
    EXPECT_FALSE(has_wildcards("ab"));
    // The last argument turns wildcards on; without it "a*" is plain text. Unlike criteria, this
    // comparison has no numeric tolerance and does not read "1" as a number.
    EXPECT_TRUE(lookup_values_equal(txt("ABC"), txt("abc"), false));
    EXPECT_FALSE(lookup_values_equal(txt("a*"), txt("abc"), false));
    EXPECT_TRUE(lookup_values_equal(txt("a*"), txt("abc"), true));
    EXPECT_FALSE(lookup_values_equal(num(1), txt("1"), false));
    EXPECT_FALSE(lookup_values_equal(num(1), num(1 + 1e-15), false));
    EXPECT_TRUE(lookup_values_equal(Value(), Value(), false));
}

TEST(Wildcard, PathologicalPatternsStayBounded) {
    // Many stars against a long text without the final letter: the budget
    // ends the work and the answer is "no match".
    std::string pattern;
    // 200 starred letters followed by a "b" the text lacks would make a backtracking matcher try a
    // vast number of ways to share out 20000 letters.
    for (int i = 0; i < 200; ++i) pattern += "*a";
    pattern += "b";
    const std::string text(20000, 'a');
    EXPECT_FALSE(wildcard_match(pattern, text));
    EXPECT_TRUE(wildcard_match("*a*a*a", text));
    // The budget is passed by reference and used up by the run. Ten steps cannot cover 100
    // characters, so even a lone star, which matches any text, answers false and leaves 0.
    std::uint64_t budget = 10;
    const std::vector<char32_t> star = compile_wildcard("*");
    std::vector<char32_t> items;
    fold_text_chars(std::string(100, 'x'), items);
    EXPECT_FALSE(wildcard_run(star, items, true, budget));
    EXPECT_EQ(budget, 0u);
}

}  // namespace
}  // namespace calvix::functions
