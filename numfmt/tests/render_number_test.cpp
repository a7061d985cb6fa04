// Tests of rendering values through compiled formats: section choice by sign
// and condition, the minus-sign rule, the General format and General
// sections, text sections, colours, fills and every kind of value.
#include "numfmt/render_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/value.h"
#include "numfmt/number_format.h"
#include "numfmt/rendered_text.h"

namespace calvix::numfmt {
namespace {

// These cannot be written in a format code's number range; they reach the renderer through
// Value::number and are expected to show as an error text.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compiles the code afresh for each call. The result is returned by value, so it does not depend
// on the format, which is released at the end of the statement.
RenderedText render(std::string_view code, const Value& value, bool date1904 = false) {
    return compile_number_format(code)->render(value, date1904);
}

// Wraps the number in a Value, so these cases also pass through the choice by kind of value, not
// just through render_number.
std::string show(std::string_view code, double x) {
    return render(code, Value::number(x)).text;
}

struct NumberCase {
    const char* code;
    double x;
    const char* expected;
};

TEST(RenderNumberTest, SectionChoiceAndMinusSign) {
    // For -0.001 through "0.00" every shown digit is zero, so no minus appears; -0.005 rounds to
    // 0.01 and gets one. Zero goes to a third section if there is one and otherwise to the first.
    // In "[<0]0;[>10]0.0" the number 5 meets neither condition and there is no third section, so
    // General shows it, whereas a third section such as "small" would take it.
    const NumberCase cases[] = {
        // The minus sign: only with one number section, and only when a
        // digit other than zero is shown.
        {"0", -0.4, "0"},
        {"0", -0.6, "-1"},
        {"0", -5, "-5"},
        {"0;0", -5, "5"},
        {"0.00", -0.001, "0.00"},
        {"0.00", -0.005, "-0.01"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.0E+00", -12345, "-1.2E+04"},
        {"# ?/?", -1.5, "-1 1/2"},
        // By sign: positive, negative, zero.
        {"0;(0)", -5, "(5)"},
        {"0;(0)", 0, "0"},
        {"0.0;-0.0", 0, "0.0"},
        {"0;-0;\"zero\"", 0, "zero"},
        {"0;-0;\"zero\"", 3, "3"},
        {"0;-0;\"zero\"", -3, "-3"},
        {"0;-0;;@", 0, ""},
        {"0;-0;0;@", 7, "7"},
        // By condition.
        {"[<100]0;0.00", 5, "5"},
        {"[<100]0;0.00", 150, "150.00"},
        {"[>100]0", 50, "50"},
        {"[>100]0", 150, "150"},
        {"[<0]0;[>10]0.0", 5, "5"},
        {"[<0]0;[>10]0.0", 50, "50.0"},
        {"[<0]\"neg\"0;[>10]0.0", -3, "neg3"},
        {"[<0]0;[>10]0.0;\"small\"0", 5, "small5"},
        {"[=1]\"one\";\"other\"", 1, "one"},
        {"[=1]\"one\";\"other\"", 2, "other"},
        {"[<>0]\"nonzero\";\"zero\"", 0, "zero"},
        {"[<=5]\"le\";\"gt\"", 5, "le"},
        {"[>=5]\"ge\";\"lt\"", 4.9, "lt"},
        {"0;[<-10]\"big\";\"small\"", -20, "big"},
        {"0;[<-10]\"big\";\"small\"", 5, "5"},
        // Neither the condition nor section 0 is about the sign: no minus.
        {"0;[<-10]\"big\";\"small\"", -5, "5"},
        // A one-section conditional format with a condition that fails has
        // no section 1: General.
        {"[>100]\"big\"", 5, "5"},
        {"[>100]\"big\";[<0]0", 5, "5"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(show(c.code, c.x), c.expected) << "code " << c.code << " x " << c.x;
    }
}

TEST(RenderNumberTest, GeneralFormatAndGeneralSections) {
    // A General number is fitted into eleven characters, sign and point included: 0.333333333 and
    // -1.2346E+10 both fill them exactly, which is why the negative number keeps one digit fewer
    // than 1.23457E+12. A General section that serves negative numbers gets the magnitude, so
    // "(General)" shows (5). When "@" stands alone with its literals, a number bypasses them: -2
    // shows as "-2", not "<-2>".
    const NumberCase cases[] = {
        {"General", 1234567890123, "1.23457E+12"},
        {"General", -0.5, "-0.5"},
        {"General", 0, "0"},
        {"General", 1.0 / 3, "0.333333333"},
        {"", 42, "42"},
        {"[Red]General", -5, "-5"},
        {"General;(General)", -5, "(5)"},
        {"\"x\"General\"y\"", 5, "x5y"},
        {"General", -12345678901, "-1.2346E+10"},
        {"[Red]General", -12345678901, "-1.2346E+10"},
        // A lone text section serves no number: General.
        {"@", 1234.5, "1234.5"},
        {"\"<\"@\">\"", -2, "-2"},
        {"0;@", -2, "-2"},
        // A text-kind number section shows the number's General text at '@'.
        {"\"<\"@\">\";0;0;@", 5, "<5>"},
        {"0;\"<\"@\">\";0;@", -2, "<-2>"},
        {"0;\"<\"@\">\";0;@", -1e-20, "<-1E-20>"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(show(c.code, c.x), c.expected) << "code " << c.code << " x " << c.x;
    }
}

TEST(RenderNumberTest, GeneralSectionWithNoRoomShowsNumberSigns) {
    // The General format has no sections; a two-section code has General ones.
    const NumberFormatPtr format = compile_number_format("General;General");
    // The section reference taken next points into the format, so the format pointer has to stay
    // alive and the vector must not be empty.
    ASSERT_EQ(format->sections.size(), 2u);
    const FormatSection& section = format->sections[0];
    struct Case {
        double x;
        std::size_t budget;
        const char* expected;
    };
    // The budget is the room in characters. 1e100 needs six, "1E+100", so a budget of 5 yields
    // five number signs, as many as the room allows. A budget of 0 still gives one sign rather
    // than an empty text.
    const Case cases[] = {
        {5, 0, "#"},
        {123456, 3, "###"},
        {1e100, 5, "#####"},
        {12, 11, "12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render_general_section(section, c.x, c.budget).text, c.expected)
            << c.x << " " << c.budget;
    }
    // A larger budget does not pad the text or spell out the zeros; the short exponent form stays.
    EXPECT_EQ(render_general_section(section, 1e100, 40).text, "1E+100");
}

TEST(RenderNumberTest, ColourAndNumberFlag) {
    const RenderedText red = render("[Red]General", Value::number(-5));
    EXPECT_EQ(red.text, "-5");
    EXPECT_EQ(red.colour, FormatColor::named(FormatColor::kRed));
    EXPECT_TRUE(red.is_number);

    // The colour belongs to the section that was chosen: the negative number takes the second
    // section's blue, and the positive one gets none because the first section names no colour.
    const RenderedText blue = render("0;[Blue]0", Value::number(-5));
    EXPECT_EQ(blue.colour, FormatColor::named(FormatColor::kBlue));
    const RenderedText plain = render("0;[Blue]0", Value::number(5));
    EXPECT_TRUE(plain.colour.is_none());

    // An indexed colour stays an index here and is not turned into one of the named colours.
    const RenderedText indexed = render("[Color 10]0", Value::number(1));
    EXPECT_EQ(indexed.colour, FormatColor::indexed(10));

    // A condition that picks a missing section falls back to General: no colour.
    const RenderedText fallback = render("[Red][<0]0;[Blue][>10]0", Value::number(5));
    EXPECT_EQ(fallback.text, "5");
    EXPECT_TRUE(fallback.colour.is_none());
    EXPECT_TRUE(fallback.is_number);

    const RenderedText general = render("General", Value::number(5));
    EXPECT_TRUE(general.is_number);
    EXPECT_TRUE(general.colour.is_none());
}

TEST(RenderNumberTest, DateOverflow) {
    const RenderedNumber negative = compile_number_format("m/d/yyyy")->render_number(-1, false);
    EXPECT_EQ(negative.rendered.text, "########");
    EXPECT_TRUE(negative.date_overflow);
    EXPECT_TRUE(negative.rendered.is_number);

    // render returns the same text as render_number but has no overflow flag, so callers that need
    // to know about the overflow have to use render_number.
    const RenderedText via_render = render("m/d/yyyy", Value::number(-1));
    EXPECT_EQ(via_render.text, "########");

    const RenderedNumber fine = compile_number_format("m/d/yyyy")->render_number(1, false);
    EXPECT_FALSE(fine.date_overflow);
    EXPECT_EQ(fine.rendered.text, "1/1/1900");
}

TEST(RenderNumberTest, FillPositions) {
    struct Case {
        const char* code;
        double x;
        const char* text;
        std::int32_t fill_char;
        std::size_t fill_pos;
    };
    // The position is where the fill would go in the finished text. In "*-0" it starts at 0, and
    // the minus sign put in front for -5 moves it to 1; in "0*-" it goes from 1 to 2. With two
    // fills, as in "*x0*y", the first one is kept, at position 0.
    const Case cases[] = {
        // A General section preceded by literal text and followed by a fill.
        {"\"x\"General*-", 5, "x5", '-', 2},
        {"\"ab\"General*.", 123, "ab123", '.', 5},
        // The minus sign moves the fill one byte on.
        {"*-0", -5, "-5", '-', 1},
        {"0*-", -5, "-5", '-', 2},
        {"_($* #,##0.00_)", 1234.5, " $1,234.50 ", ' ', 2},
        {"*x0*y", 3, "3", 'x', 0},
    };
    for (const Case& c : cases) {
        const RenderedText r = render(c.code, Value::number(c.x));
        EXPECT_EQ(r.text, c.text) << c.code;
        EXPECT_EQ(r.fill_char, c.fill_char) << c.code;
        EXPECT_EQ(r.fill_pos, c.fill_pos) << c.code;
    }
    // Here the minus sign is added without a fill, and the shift must not create one.
    EXPECT_FALSE(render("0", Value::number(-5)).has_fill());
}

TEST(RenderNumberTest, ValuesOfEveryKind) {
    const char* four_sections = "0;0;0;\"(\"@\")\"";
    struct Case {
        const char* code;
        Value value;
        const char* expected;
    };
    // Text that looks like a number, "12", stays text and is not put through "0.00". A lone
    // infinity or NaN shows as #NUM! whatever the code. An array shows its first element, but if
    // that is itself an array, or there is none, the result is empty.
    const std::vector<Case> cases = {
        {four_sections, Value::text_from_str("abc"), "(abc)"},
        {"0.00", Value::text_from_str("abc"), "abc"},
        {"0.00", Value::text_from_str("12"), "12"},
        {"@", Value::text_from_str("x"), "x"},
        {"0;@\"!\"", Value::text_from_str("hi"), "hi!"},
        {four_sections, Value::boolean(true), "TRUE"},
        {"0.00", Value::boolean(false), "FALSE"},
        {"0.00", Value::error(ErrorKind::Div0), "#DIV/0!"},
        {"0.00", Value::error(ErrorKind::NA), "#N/A"},
        {"0.00", Value::number(kInf), "#NUM!"},
        {"0.00", Value::number(-kInf), "#NUM!"},
        {"General", Value::number(kNaN), "#NUM!"},
        {"0.00", Value::empty(), ""},
        {"0.00", Value::from_array(Array::column_of({Value::text_from_str("a"), Value::number(2)})),
         "a"},
        {"0.00",
         Value::from_array(Array::single(Value::from_array(Array::single(Value::number(1))))), ""},
        {"0.00", Value::from_array(Array{}), ""},
    };
    for (const Case& c : cases) {
        const RenderedText r = render(c.code, c.value);
        EXPECT_EQ(r.text, c.expected) << c.code;
        // The flag tells how the value was shown and not what type it had: infinities are stored
        // as numbers but count as errors here.
        EXPECT_FALSE(r.is_number) << c.code;
        EXPECT_FALSE(r.has_fill()) << c.code;
    }
    // An array shows its first element as that element would show.
    const RenderedText first =
        render("[Blue]0.00",
               Value::from_array(Array::row_of({Value::number(2), Value::text_from_str("b")})));
    // The element goes through the same code as a single number would, so the colour and the
    // number flag come along with its text.
    EXPECT_EQ(first.text, "2.00");
    EXPECT_TRUE(first.is_number);
    EXPECT_EQ(first.colour, FormatColor::named(FormatColor::kBlue));
}

TEST(RenderNumberTest, NonNumbersTakeNoColourUnlessATextSectionShowsThem) {
    // The colours differ from section to section, so the result tells which one was used. Only
    // text reaches the green section; booleans, errors and infinities bypass the sections
    // altogether.
    const char* code = "[Red]0;[Blue]0;0;[Green]@";
    EXPECT_EQ(render(code, Value::text_from_str("t")).colour,
              FormatColor::named(FormatColor::kGreen));
    EXPECT_TRUE(render(code, Value::boolean(true)).colour.is_none());
    EXPECT_TRUE(render(code, Value::error(ErrorKind::Ref)).colour.is_none());
    EXPECT_TRUE(render(code, Value::number(kInf)).colour.is_none());
    EXPECT_TRUE(render("[Red]0", Value::text_from_str("t")).colour.is_none());

    // A text section's fill stays with the text it shows.
    const RenderedText filled = render("0;@*-", Value::text_from_str("abc"));
    EXPECT_EQ(filled.text, "abc");
    EXPECT_EQ(filled.fill_char, '-');
    // The fill follows the "@", so it sits behind the three bytes of "abc".
    EXPECT_EQ(filled.fill_pos, 3u);
    EXPECT_FALSE(filled.is_number);
}

TEST(RenderNumberTest, TextSectionRenderer) {
    const NumberFormatPtr format = compile_number_format("0;\"[\"@*.\"]\"@");
    const FormatSection& section = format->sections[1];
    const SectionText shown = render_text_section(section, "ab");
    // Each '@' inserts the whole text again, here once inside the brackets and once after them.
    EXPECT_EQ(shown.text, "[ab]ab");
    EXPECT_EQ(shown.fill_char, '.');
    // The fill stands between the first '@' and the closing bracket, after "[ab".
    EXPECT_EQ(shown.fill_pos, 3u);
}

TEST(RenderNumberTest, CappedTextSectionStopsAtTheCap) {
    // "[ab]ab" is 6 characters; the literal brackets count, the fill does not.
    const NumberFormatPtr format = compile_number_format("0;\"[\"@*.\"]\"@");
    const FormatSection& section = format->sections[1];
    struct Case {
        std::string_view text;
        std::size_t cap;
        std::optional<std::string> expected;
    };
    // The cap is inclusive: six characters fit a cap of 6. One character less gives no result at
    // all, not a shortened text. With an empty text the two brackets remain and still need a cap
    // of 2.
    const Case cases[] = {
        {"ab", 6, "[ab]ab"},
        {"ab", 5, std::nullopt},
        {"ab", 0, std::nullopt},
        {"", 2, "[]"},
        {"", 1, std::nullopt},
        // Characters, not bytes: two two-byte letters count as two.
        {"\xC3\xA9\xC3\xA9", 6, "[\xC3\xA9\xC3\xA9]\xC3\xA9\xC3\xA9"},
        {"\xC3\xA9\xC3\xA9", 5, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<SectionText> shown = render_text_section_within(section, c.text, c.cap);
        // Once both sides agree on whether there is a result, a shown text guarantees that the
        // expected one exists, so the dereference below is valid.
        ASSERT_EQ(shown.has_value(), c.expected.has_value()) << c.text << " cap " << c.cap;
        if (shown) {
            EXPECT_EQ(shown->text, *c.expected);
        }
    }
}

}  // namespace
}  // namespace calvix::numfmt
