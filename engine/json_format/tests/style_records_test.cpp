// The style records in the JSON form.
#include "engine/json_format/style_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace calvix::engine {
namespace {

// The eight members a font must have, without braces, so that a case can close the object at once
// or add more members after them.
constexpr std::string_view kFontHead =
    R"("name": "Calibri", "size": 11, "bold": false, "italic": false, "underline": "None", "strike": false,)"
    R"( "color": "Auto", "vert": "Baseline")";

// Returns "ok" or the message of the error. It does not ask for the end of the document, so a
// "trailing characters" result in these tables comes from the record's own reader.
template <class Read>
std::string read_text(std::string_view text, Read read) {
    JsonReader reader(text);
    auto value = read(reader);
    return value ? "ok" : value.error().message;
}

// Of the font's 11 fields the last three, charset, family and minor, may be left out, so an array
// of 8 is accepted and one of 7 is refused with its own length.
TEST(StyleRecords, FontDefaultsAndRanges) {
    const std::string head(kFontHead);
    // A bad value is reported as soon as it is read, ahead of any missing key: the cases that hold
    // only a name and a bad size or underline never get to the absent members. The repeated
    // underline is refused as a duplicate although "single" would not be a valid name either.
    const struct {
        std::string text;
        std::string_view result;
    } cases[] = {
        {"{" + head + "}", "ok"},
        {R"(["Calibri", 11, false, false, "None", false, "Auto", "Baseline"])", "ok"},
        {R"(["Calibri", 11, false, false, "None", false, "Auto"])",
         "invalid length 7, expected struct Font with 11 elements"},
        {R"(["Calibri", 11, false, false, "None", false, "Auto", "Baseline", null, null, true, 1])",
         "trailing characters"},
        {"{" + head + R"(, "charset": 256})", "invalid value: integer `256`, expected u8"},
        {"{" + head + R"(, "underline": "single"})", "duplicate field `underline`"},
        {R"({"name": "A", "size": null})", "invalid type: null, expected f32"},
        {R"({"name": "A", "size": 1e39})", "invalid value: floating point `1e+39`, expected f32"},
        {R"({"name": "A", "underline": "single"})",
         "unknown variant `single`, expected one of `None`, `Single`, `Double`, "
         "`SingleAccounting`, "
         "`DoubleAccounting`"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_text(c.text, read_font), c.result) << c.text;

    const std::string minimal = "{" + head + "}";
    JsonReader reader(minimal);
    auto font = read_font(reader);
    ASSERT_TRUE(font);
    // Charset and family stay empty when absent, while minor becomes true.
    EXPECT_FALSE(font->charset);
    EXPECT_FALSE(font->family);
    EXPECT_TRUE(font->minor);
}

// Looks for pieces of the text instead of the whole: the size must be written as 11.0 and not 11,
// and empty optionals must appear as null instead of being left out. The text is then read back to
// a table of one default style.
TEST(StyleRecords, DefaultStyleWritesEveryKeyAndReadsBack) {
    model::StyleTable table = model::StyleTable::default_table();
    JsonWriter writer;
    write_style_table(writer, table);
    const std::string& text = writer.text();
    for (std::string_view piece :
         {"\"size\": 11.0,", "\"charset\": null,", "\"minor\": true", "\"diag_up\": {\n",
          "\"rotation\": 0", "\"num_fmt\": \"General\"", "\"scheme\": null,"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    }
    JsonReader reader(text);
    auto back = read_style_table(reader);
    ASSERT_TRUE(back) << back.error().text();
    ASSERT_EQ(back->styles.size(), 1u);
    EXPECT_EQ(back->styles[0], model::Style::default_style());
}

// Uses values away from the defaults, with escaped quotes in the name, a negative tint and 255 for
// both indent and rotation, so a field that is dropped or swapped makes the final comparison fail.
TEST(StyleRecords, EveryFieldRoundTrips) {
    model::Style style;
    style.font.name = "Yu \"Gothic\"";
    style.font.size = 11.1f;
    style.font.bold = true;
    style.font.underline = model::Underline::DoubleAccounting;
    style.font.color = model::Color::theme(4, -250);
    style.font.vert = model::VertAlign::Subscript;
    style.font.charset = 128;
    style.font.minor = false;
    style.fill = {model::PatternType::Gray0625, model::Color::rgb(0xC00000),
                  model::Color::rgb(0xFF000000)};
    style.borders.diag_up = {model::BorderStyle::SlantDashDot, model::Color::theme(12, 1000)};
    style.align = {model::HAlign::CenterAcross, model::VAlign::Distributed, true, true, 255, 255};
    style.num_fmt = model::SharedText("0.00%;[Red]-0.00%");
    style.protection = {false, true};
    style.dxf_stated.italic = true;
    style.dxf_stated.scheme = "minor";
    JsonWriter writer;
    write_style(writer, style);
    // 11.1f widened to a double is about 11.10000038. Finding "11.1," in the text shows that the
    // shortest digits of the float are written.
    EXPECT_NE(writer.text().find("\"size\": 11.1,"), std::string::npos);
    JsonReader reader(writer.text());
    auto back = read_style(reader);
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, style);
}

// The table may be an object or an array of one element. In "[[]]" the outer array is the record
// and the inner one its empty list of styles, while "[]" lacks that list. Errors inside a style
// come through unchanged, here the font's first missing field.
TEST(StyleRecords, StyleTableForms) {
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {R"({"styles": []})", "ok"},
        {"[[]]", "ok"},
        {"[]", "invalid length 0, expected struct StyleTable with 1 element"},
        {R"({"styles": [{"font": {}}]})", "missing field `name`"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_text(c.text, read_style_table), c.result) << c.text;
}

// write_style carries on past a number it cannot save, and the failure stays in the writer. A
// caller has to ask for failure() before using the text.
TEST(StyleRecords, NonFiniteFontSizeFailsTheSave) {
    model::Style style;
    style.font.size = std::nanf("");
    JsonWriter writer;
    write_style(writer, style);
    // The next line dereferences the failure, so the test must stop here if there is none.
    ASSERT_TRUE(writer.failure());
    EXPECT_EQ(*writer.failure(), "cannot save a number that is not finite in a font size");
}

}  // namespace
}  // namespace calvix::engine
