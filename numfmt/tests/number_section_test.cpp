// Tests of numbers through Number sections: placeholders, grouping and
// scaling, percent, exponents (engineering too), fractions, fills, and the
// all-zero report that decides the minus sign.
#include "numfmt/number_section.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>

namespace calvix::numfmt {
namespace {

// Parses one section directly, without compile_number_format. The length limit and the General
// shortcut therefore do not apply, and an empty code becomes a section without tokens instead of
// the General format.
FormatSection section_of(std::string_view code) {
    return build_format_section(parse_format_section(code));
}

// No section is chosen and no minus sign is added at this level; the tests see just what one
// section makes of the number.
SectionText render(std::string_view code, double x) {
    return render_number_section(section_of(code), x);
}

struct RenderCase {
    const char* code;
    double x;
    const char* text;
};

// Takes a pointer pair so that tables of different lengths can share one loop. The failure message
// repeats code and number, because the line reported is the same for every row.
void check_table(const RenderCase* begin, const RenderCase* end) {
    for (const RenderCase* c = begin; c != end; ++c) {
        EXPECT_EQ(render(c->code, c->x).text, c->text) << '"' << c->code << "\" with " << c->x;
    }
}

TEST(NumberSectionTest, DecimalPlaceholders) {
    const RenderCase cases[] = {
        {"0.00", 1.005, "1.01"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 12.345, "12.35"},
        {"0", 0.4, "0"},
        {"0", 0.6, "1"},
        {"0", 2.5, "3"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 0, "0"},
        {"#,###", 0, ""},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0", 999999.5, "1,000,000"},
        {"00", 12345, "12345"},
        {"00000", 42, "00042"},
        {".00", 12.5, "12.50"},
        {"#.##", 0.5, ".5"},
        {"0,000", 5, "0,005"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.256, "1.26"},
        {"0.0#", 2, "2.0"},
        {"0.??", 1.5, "1.5 "},
        {"?,??0", 5, "    5"},
        {"???.???", 12.5, " 12.5  "},
        {"#", 0, ""},
        {"0 \"units\"", 3, "3 units"},
        {"(0)", 7, "(7)"},
        // No placeholders: digits only with a point or an exponent.
        {"\"abc\"", 5, "abc"},
        {"", 5, ""},
        {"%", 0.5, "%"},
        // Integer digits without integer placeholders go before the point.
        {".0", 1234.56, "1234.6"},
        {"\"x\".0", 12.5, "x12.5"},
        {"0 @", 5, "5 "},
        {"0.00", 1e20, "100000000000000000000.00"},
    };
    check_table(std::begin(cases), std::end(cases));
    // The largest double has 309 integer digits. Fifteen significant ones are kept and the other
    // 294 places are filled with zeros.
    EXPECT_EQ(render("0", 1.7976931348623157e308).text, "179769313486232" + std::string(294, '0'));
}

TEST(NumberSectionTest, PercentAndScaling) {
    // Each percent sign multiplies by 100 and each trailing comma divides by 1000, and the two
    // combine: "0,%" turns 123456 into 123.456 and then 12345.6, shown as "12346%". Rounding comes
    // after the scaling.
    const RenderCase cases[] = {
        {"0%", 0.256, "26%"},
        {"0.00%", 0.12345, "12.35%"},
        {"0%", 0.07, "7%"},
        {"0%%", 0.0123, "123%%"},
        {"0,", 12345678, "12346"},
        {"0,,", 12345678, "12"},
        {"#,##0,", 12345678, "12,346"},
        {"0.0,,\"M\"", 12345678, "12.3M"},
        {"0,%", 123456, "12346%"},
        // Percent does not scale a number shown with an exponent.
        {"0.0E+0%", 1234, "1.2E+3%"},
    };
    check_table(std::begin(cases), std::end(cases));
    // Percent signs scale at most 20 times, commas at most 110 times.
    EXPECT_EQ(render("0" + std::string(25, '%'), 1e-30).text, "10000000000" + std::string(25, '%'));
    // With 110 of the 115 commas counted, 1e308 is divided by 1e330, which leaves 1e-22 and puts
    // the 1 in the 22nd decimal. Counting all 115 would give 1e-37 and show nothing but zeros.
    EXPECT_EQ(render("0." + std::string(25, '0') + std::string(115, ','), 1e308).text,
              "0.0000000000000000000001000");
    // Scaling past the largest double shows the largest double.
    EXPECT_EQ(render("0" + std::string(3, '%'), 1e305).text,
              "179769313486232" + std::string(294, '0') + "%%%");
    // An exponent takes no scaling: its commas are dropped, its percent
    // signs are shown but do not multiply.
    EXPECT_EQ(render("0.00E+00" + std::string(30, '%'), 2).text, "2.00E+00" + std::string(30, '%'));
    // If either comma divided the number, the exponent would come out smaller than 3.
    EXPECT_EQ(render("0.00,E+00,", 1234).text, "1.23E+03");
}

TEST(NumberSectionTest, Exponents) {
    // The number of integer placeholders sets the step of the exponent: "##0.0E+0" moves in
    // threes, so 12345 becomes 12.3E+3. Rounding can carry into the exponent, as 9.96 rounds to
    // 10.0 and is shown as 1.0E+1, and 999.9 becomes 1E+3. With "E-" a sign appears just for
    // negative exponents.
    const RenderCase cases[] = {
        {"0.0E+0", 12345, "1.2E+4"},
        {"##0.0E+0", 12345, "12.3E+3"},
        {"0.00E+00", 0.00012, "1.20E-04"},
        {"0.00E-00", 12345, "1.23E04"},
        {"0.00E-00", 0.00012, "1.20E-04"},
        {"0.0E+0", 9.96, "1.0E+1"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.00e+00", 1234, "1.23e+03"},
        {"##0.0E+0", 0.00012345, "123.5E-6"},
        {"##0E+0", 999.9, "1E+3"},
        {"##0.0E+0", 1, "1.0E+0"},
        {"000E+00", 12345, "012E+03"},
        {"0E+", 12345, "1E+4"},
        {"0.0E+#", 12345, "1.2E+4"},
        {"0.0E+##", 1e-100, "1.0E-100"},
        {"0.0E+00", 1.7976931348623157e308, "1.8E+308"},
        {".0E+0", 12345, "1.2E+4"},
    };
    check_table(std::begin(cases), std::end(cases));
}

TEST(NumberSectionTest, Fractions) {
    const RenderCase cases[] = {
        {"# ?/?", 1.5, "1 1/2"},
        {"# ?/?", 0.5, " 1/2"},
        {"# ?/?", 3, "3    "},
        {"# ?/?", 0, "0    "},
        {"# ?/?", 0.99, "1    "},
        {"# ?/?", 0.3, " 2/7"},
        {"# ?\?/??", 0.333, "  1/3 "},
        {"# ?/4", 0.3, " 1/4"},
        {"?/8", 2.5, "20/8"},
        {"0/0", 0.75, "3/4"},
        {"# ??\?/???", 3.14159265, "3  16/113"},
        {"?/???", 3.14159265, "355/113"},
        {"0 0/0", 0, "0 0/1"},
        {"0/00", 0.5, "1/02"},
        {"#/##", 0.5, "1/2"},
        {"# #/#", 2, "2"},
        {"# ?/?", 2.75, "2 3/4"},
        {"#,### ?/?", 1234.5, "1,234 1/2"},
        {"# ?/8", 0.01, "0    "},
        {"#  ?/8", 0.01, "0     "},
        {"0 ?/8 \"in\"", 0.01, "0     in"},
        {"?/?", 1e16, "10000000000000000/1"},
        {"# ?/?", 1e16, "10000000000000000    "},
        {"?/1000000000", 0.5, "500000000/1000000000"},
        {"?/9999999999", 0.5, "500000000/1000000000"},
        {"# ?\?/??", 5.999, "6      "},
    };
    check_table(std::begin(cases), std::end(cases));
}

TEST(NumberSectionTest, AllZeroDecidesTheMinusSign) {
    EXPECT_TRUE(render("0", 0.4).all_zero);
    EXPECT_FALSE(render("0", 0.6).all_zero);
    // 0.004 rounds to 0.00 and 0.005 to 0.01, so the report follows the rounded digits and not the
    // number passed in. A caller can thus show -0.004 without a minus sign.
    EXPECT_TRUE(render("0.00", 0.004).all_zero);
    EXPECT_FALSE(render("0.00", 0.005).all_zero);
    EXPECT_TRUE(render("#", 0).all_zero);
    EXPECT_TRUE(render("0.00E+00", 0).all_zero);
    // The mantissa digits decide here: 1e-300 is tiny but shows 1.00 before its exponent.
    EXPECT_FALSE(render("0.00E+00", 1e-300).all_zero);
    EXPECT_FALSE(render("# ?/?", 0).all_zero);  // fractions never report all zero
    // Digits count even where no placeholder shows them.
    EXPECT_FALSE(render("\"abc\"", 5).all_zero);
    // No digit is shown in either case, yet 5 and 0.4 differ, because the number is still rounded
    // to zero decimals and those digits are examined.
    EXPECT_TRUE(render("\"abc\"", 0.4).all_zero);
}

TEST(NumberSectionTest, FillPosition) {
    const SectionText plain = render("0", 5);
    // -1 marks the absence of a fill, which leaves character codes from zero upwards free for real
    // fills.
    EXPECT_EQ(plain.fill_char, -1);
    const SectionText accounting = render("_($* #,##0.00_)", 1234.5);
    EXPECT_EQ(accounting.text, " $1,234.50 ");
    EXPECT_EQ(accounting.fill_char, ' ');
    // The position points behind the space made by "_(" and the dollar sign. The fill character
    // itself is not in the text; whoever lays out the cell repeats it at this offset.
    EXPECT_EQ(accounting.fill_pos, 2u);
    // Only the first fill counts; the position is in bytes.
    const SectionText two = render("\"\xE2\x82\xAC\"*-0*=", 5);
    // The expected text is split into two literals because a hex escape takes in as many hex
    // digits as follow, so "\xAC5" would be read as one character.
    EXPECT_EQ(two.text,
              "\xE2\x82\xAC"
              "5");
    EXPECT_EQ(two.fill_char, '-');
    // The euro sign takes three bytes, so a position counted in characters would be 1.
    EXPECT_EQ(two.fill_pos, 3u);
}

TEST(NumberSectionTest, NegativeInputShowsItsMagnitude) {
    // The sign is dropped here and left to the caller, which has all_zero to decide whether a
    // minus belongs in front.
    EXPECT_EQ(render("0.00", -2.675).text, "2.68");
}

TEST(NumberSectionTest, Helpers) {
    const FormatSection s = section_of("#,##0.0 ?/?");  // the bar after a point is literal text
    PlaceholderPositions positions;
    placeholder_indices(s.tokens, 0, s.tokens.size(), positions);
    // Four placeholders stand before the point, one after it and two around the bar. The grouping
    // comma is not a token of its own, so token 5 is the digit after the point and the range from
    // there on holds three.
    EXPECT_EQ(positions.size(), 7u);
    PlaceholderPositions tail;
    placeholder_indices(s.tokens, 5, s.tokens.size(), tail);
    EXPECT_EQ(tail.size(), 3u);

    const FormatSection g = section_of("?,??0");
    // The outputs are indexed by token, so the work object is sized by the token count and not by
    // the number of placeholders.
    NumberSectionWork work(g.tokens.size());
    PlaceholderPositions all;
    placeholder_indices(g.tokens, 0, g.tokens.size(), all);
    // Five digits meet four placeholders. The first one takes the surplus, "12", and also carries
    // the comma that follows it, which leaves 3, 4 and 5 for the rest.
    fill_placeholders(g.tokens, all.span(), "12345", true, false, work);
    EXPECT_EQ(work.output(0), "12,");
    EXPECT_EQ(work.output(1), "3");
    EXPECT_EQ(work.output(3), "5");
    // Filling the same work object again replaces the earlier outputs: token 3 goes from "5" to
    // "0".
    fill_placeholders(g.tokens, all.span(), "", false, true, work);
    EXPECT_EQ(work.output(0), " ");
    EXPECT_EQ(work.output(3), "0");
    fill_placeholders(g.tokens, all.span(), "", true, false, work);
    EXPECT_EQ(work.output(0), "  ");  // a space in place of the comma as well

    const FormatSection f = section_of("0 \"\xC3\xA9x\"?/8");
    NumberSectionWork blank(f.tokens.size());
    // A literal has no replacement until something blanks it, which is different from a
    // replacement by an empty string.
    EXPECT_FALSE(blank.replacement(1));
    // Tokens 1 to 4 are the literal, the '?', the bar and the 8. The literal includes the space
    // before the quotes, hence three characters. With true each character becomes one space, which
    // keeps the width; with false, further down, the tokens vanish.
    blank_tokens(f.tokens, 1, f.tokens.size(), true, blank);
    EXPECT_EQ(blank.replacement(1), "   ");  // three characters, four bytes
    EXPECT_EQ(blank.output(2), " ");
    EXPECT_EQ(blank.output(3), " ");
    EXPECT_EQ(blank.output(4), " ");
    blank_tokens(f.tokens, 1, f.tokens.size(), false, blank);
    EXPECT_EQ(blank.replacement(1), "");
    EXPECT_EQ(blank.output(4), "");

    // Either string can hold the nonzero digit, and two empty strings count as zero.
    EXPECT_FALSE(has_nonzero_digit("000", "00"));
    EXPECT_TRUE(has_nonzero_digit("", "01"));
    EXPECT_FALSE(has_nonzero_digit("", ""));
}

TEST(NumberSectionTest, ManyTokensLeaveTheInlineStore) {
    // More tokens and placeholders than the working lists hold inline.
    const std::string code = std::string(40, '0') + "." + std::string(40, '#');
    // The 1 takes the last of 40 integer places, so 39 zeros stand before it. One '#' shows the 5
    // and the other 39 show nothing.
    EXPECT_EQ(render(code, 1.5).text, std::string(39, '0') + "1.5");
    std::string spaced;
    for (int i = 0; i < 30; ++i) spaced += "0 ";
    // Thirty digits, each with a space, make 60 characters, so position 52 starts the last four
    // pairs. Digits fill from the right, which puts 1, 2 and 3 in the last three places.
    EXPECT_EQ(render(spaced, 123).text.substr(52), "0 1 2 3 ");
}

TEST(NumberSectionTest, PlainFixedForms) {
    // The plain fixed form is exactly one 0, an optional point with zeros after it, and at most
    // one percent sign at the end. A second integer digit, grouping, scaling, literal text or a
    // fill rules it out.
    const std::pair<const char*, bool> cases[] = {
        {"0", true},        {"0.", true},      {"0.00", true},      {"0.000%", true},
        {"0%", true},       {"0.%", true},     {"#.00", false},     {"0.0#", false},
        {"00.0", false},    {"0.0?", false},   {"#,##0.00", false}, {"0.0,", false},
        {"0.0E+0", false},  {"\"x\"0", false}, {"0\"x\"", false},   {"0%%", false},
        {"%0", false},      {"0 ?/?", false},  {"0*-", false},      {"0.0@", false},
        {"General", false}, {"yyyy", false},   {"@", false},
    };
    for (const auto& [code, plain] : cases) EXPECT_EQ(section_of(code).plain_fixed, plain) << code;
}

// The plain fixed form's direct rendering against the placeholder walk
// every other Number section takes, on random numbers of every magnitude.
TEST(NumberSectionTest, PlainFixedMatchesThePlaceholderWalk) {
    std::vector<std::string> codes{"0", "0.", "0%", "0.%",
                                   std::string("0.") + std::string(250, '0')};
    // Seventeen decimals are as many significant digits as a double needs to be told from its
    // neighbours; the 250-zero code above goes far beyond that.
    for (int k = 1; k <= 17; ++k) {
        codes.push_back("0." + std::string(static_cast<std::size_t>(k), '0'));
        codes.push_back("0." + std::string(static_cast<std::size_t>(k), '0') + "%");
    }
    // The fixed seed makes every run test the same numbers, so a mismatch can be reproduced.
    std::mt19937_64 rng(2027);
    std::vector<double> numbers{0,       -0.0,   0.5,    1.5,     2.675, 1.005,   0.004,
                                0.005,   9.995,  99.5,   1e15,    1e16,  1e21,    1e300,
                                DBL_MAX, 5e-324, 1e-300, 0.00049, 1e-16, 0.99999, 123456.5};
    for (int i = 0; i < 3000; ++i) {
        const auto bits = rng();
        // Random bits read as a double spread evenly over the exponents, which reaches very large
        // and very small numbers that a uniform range would hardly hit.
        double x = std::bit_cast<double>(bits);
        // Infinities and NaN are left out, since a number section is given finite numbers. The
        // continue also skips the everyday-size number of that round.
        if (!std::isfinite(x)) continue;
        numbers.push_back(x);
        // Numbers of everyday size, with few significant digits, too.
        const double scale = std::pow(10.0, static_cast<double>(rng() % 24) - 12);
        // The remainder is cast to a signed type before the subtraction; in unsigned arithmetic,
        // results below zero would wrap to huge values. The integers run from -1000000 to 1000000
        // and the scale from 1e-12 to 1e11.
        numbers.push_back(
            static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) * scale);
    }
    for (const std::string& code : codes) {
        const FormatSection fast = section_of(code);
        // Without this check a code that lost its plain form would send both copies down the same
        // path, and the comparison would pass without testing anything.
        ASSERT_TRUE(fast.plain_fixed) << code;
        FormatSection walk = fast;
        // Clearing the flag on a copy is enough to force the placeholder walk, as the tokens and
        // everything else in the section stay equal.
        walk.plain_fixed = false;
        for (const double x : numbers) {
            const SectionText a = render_number_section(fast, x);
            const SectionText b = render_number_section(walk, x);
            // ASSERT ends the test at the first difference; with 39 codes and about six thousand
            // numbers, one fault could otherwise print a flood of failures.
            ASSERT_EQ(a.text, b.text) << '"' << code << "\" with " << x;
            ASSERT_EQ(a.all_zero, b.all_zero) << '"' << code << "\" with " << x;
            ASSERT_EQ(a.fill_char, b.fill_char);
        }
    }
}

}  // namespace
}  // namespace calvix::numfmt
