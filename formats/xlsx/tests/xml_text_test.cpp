// Tests of XML text and number writing.
#include "formats/shared/xml/xml_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/shared/xml/string_item.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {
namespace {

// Quotes stay as they are in content. A carriage return becomes a reference because a parser would
// turn a raw one into a line feed. Characters that XML 1.0 does not allow (U+0001, U+FFFF, NUL)
// are dropped, while U+10000 passes.
TEST(XmlText, EscapeText) {
    struct Case {
        // This is a std::string rather than a pointer because the last case starts with a NUL,
        // which would end a C string at once.
        std::string in;
        const char* out;
    } cases[] = {
        {"a<b>&c", "a&lt;b&gt;&amp;c"},
        {"say \"it's\"", "say \"it's\""},
        {"a\rb", "a&#13;b"},
        {"\t\n", "\t\n"},
        {"x\x01y", "xy"},
        {"\xEF\xBF\xBF", ""},
        {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
        {std::string("\0z", 2), "z"},
    };
    for (const Case& c : cases) EXPECT_EQ(escape_xml_text(c.in), c.out) << c.in;
}

// Tab and line feed need references here, unlike in content, since attribute normalising would
// turn them into spaces. Apostrophes are left alone, so the result has to stand between double
// quotes.
TEST(XmlText, EscapeAttr) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\nb", "a&#10;b"}, {"a\tb", "a&#9;b"},       {"\"q\"", "&quot;q&quot;"},
        {"it's", "it's"},    {"<&>", "&lt;&amp;&gt;"}, {"\r\x0B", "&#13;"},
    };
    for (const Case& c : cases) EXPECT_EQ(escape_xml_attr(c.in), c.out) << c.in;
}

TEST(XmlText, EscapedTextReadsBack) {
    const std::string text = "a<b & \"c\" 'd'\r\ne\tf \xE2\x82\xAC";
    auto r =
        parse_xml_tree("<t v=\"" + escape_xml_attr(text) + "\">" + escape_xml_text(text) + "</t>");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->attr("v"), text);
    EXPECT_EQ(r->text, text);
}

// Whole numbers below 1e15 have no point, 1e15 gains ".0", and 1e16 switches to an exponent; on
// the small side the switch falls between 0.0001 and 0.00001. Negative zero loses its sign, and
// NaN and infinity are written as 0.
TEST(XmlText, FormatNumber) {
    struct Case {
        double x;
        const char* out;
    } cases[] = {
        {3, "3"},
        {-3, "-3"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {999999999999999, "999999999999999"},
        {1e15, "1000000000000000.0"},
        {1e16, "1E16"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-2.5e-7, "-2.5E-7"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {123456.789, "123456.789"},
        {1.7976931348623157e308, "1.7976931348623157E308"},
        {5e-324, "5E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_xml_number(c.x), c.out) << c.x;
}

// An outer space or a line feed calls for xml:space, a carriage return does not because it is
// written as _x000D_. Text that already looks like such an escape has its underscore escaped, so
// "_x0041_" does not read back as "A".
TEST(XmlText, TextElement) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "<t>plain</t>"},
        {"end ", "<t xml:space=\"preserve\">end </t>"},
        {"a\nb", "<t xml:space=\"preserve\">a\nb</t>"},
        {"a\rb", "<t>a_x000D_b</t>"},
        {"", "<t></t>"},
        {"<_x0041_>", "<t>&lt;_x005F_x0041_&gt;</t>"},
    };
    for (const Case& c : cases) EXPECT_EQ(text_element_xml(c.in), c.out) << c.in;
}

TEST(XmlText, StringItemWithPhonetics) {
    model::PhoneticString p;
    // The end of the first run is cut from 9 to 3, the length of "abc". The second run starts at
    // 3, past the last character, and is left out, as is the run with empty text.
    p.runs = {{1, 9, "r"}, {3, 5, "gone"}, {0, 1, ""}};
    p.props = model::PhoneticProps{2, "katakana", "center"};
    const std::string xml = string_item_xml("abc", &p);
    EXPECT_EQ(xml,
              "<t>abc</t><rPh sb=\"1\" eb=\"3\"><t>r</t></rPh>"
              "<phoneticPr fontId=\"2\" alignment=\"center\"/>");
    EXPECT_EQ(string_item_xml("abc"), "<t>abc</t>");
    // What is written reads back through the string-item reader.
    auto si = parse_xml_tree("<si>" + xml + "</si>");
    ASSERT_TRUE(si.has_value());
    EXPECT_EQ(string_item_text(*si), "abc");
    EXPECT_EQ(read_phonetic_runs(*si, "abc").runs, (std::vector<model::PhoneticRun>{{1, 3, "r"}}));
}

// Row comes before column and both count from zero: row 9, column 26 gives AA10. Each call appends
// to the string.
TEST(XmlText, CellRefDecimalAndPercent) {
    std::string s;
    push_cell_ref(s, 0, 0);
    s += ' ';
    push_cell_ref(s, 1048575, 16383);
    s += ' ';
    push_cell_ref(s, 9, 26);
    s += ' ';
    push_decimal(s, 18446744073709551615ull);
    EXPECT_EQ(s, "A1 XFD1048576 AA10 18446744073709551615");
    EXPECT_EQ(percent_encode("C:\\My Files\\a.xlsx"), "C%3A%5CMy%20Files%5Ca.xlsx");
    // The percent sign is encoded too, so encoding a text twice changes it again. Bytes beyond
    // ASCII stay raw.
    EXPECT_EQ(percent_encode("x#%?[]\xC3\xA9~!"), "x%23%25%3F%5B%5D\xC3\xA9~!");
}

}  // namespace
}  // namespace calvix::xlsx
