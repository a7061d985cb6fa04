// Colours and the theme in the JSON form.
#include "engine/json_format/theme_records.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix::engine {
namespace {

// The colour read and written again in one line, or the error message.
std::string color_text(std::string_view text) {
    // Reading and writing again shows the form a colour settles into: {"Auto": null} comes out as
    // plain "Auto".
    JsonReader reader(text);
    auto color = read_color(reader);
    if (!color) return color.error().message;
    // Asked separately, because a colour that was read well says nothing about text that may
    // follow it.
    if (auto ok = reader.end_of_document(); !ok) return ok.error().message;
    JsonWriter writer;
    write_color(writer, *color);
    std::string flat;
    // Drops the writer's line breaks and indentation so that the table can hold one-line results.
    // It would also remove spaces inside strings, which does no harm here because the colour names
    // contain none.
    for (char c : writer.text()) {
        if (c != '\n' && c != ' ') flat.push_back(c);
    }
    return flat;
}

TEST(ThemeRecords, ColorForms) {
    // The limits come from the integer types. 4278190080 is 0xFF000000, so bits above the lower 24
    // are kept, while 4294967296 is 2 to the 32nd, one more than a u32 holds. In a Theme pair the
    // first number must fit a u8 and the second an i16, so 12 passes, but 256 and 40000 do not. A
    // third element gives "trailing characters" here, not the length error that the in-memory
    // reader reports.
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {R"("Auto")", R"("Auto")"},
        {R"({"Auto": null})", R"("Auto")"},
        {R"("auto")", "unknown variant `auto`, expected one of `Auto`, `Rgb`, `Theme`"},
        {R"({"Auto": 0})", "invalid type: integer `0`, expected unit variant"},
        {"{}", "expected value"},
        {R"({"Rgb": 16711680})", R"({"Rgb":16711680})"},
        {R"({"Rgb": 4278190080})", R"({"Rgb":4278190080})"},
        {R"({"Rgb": "FF0000"})", "invalid type: string \"FF0000\", expected u32"},
        {R"({"Rgb": -1})", "invalid value: integer `-1`, expected u32"},
        {R"({"Rgb": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {R"("Rgb")", "invalid type: unit variant, expected newtype variant"},
        {R"({"Theme": [4, -250]})", R"({"Theme":[4,-250]})"},
        {R"({"Theme": [12, 0]})", R"({"Theme":[12,0]})"},
        {R"({"Theme": [4]})",
         "invalid length 1, expected tuple variant Color::Theme with 2 elements"},
        {R"({"Theme": [4, -250, 0]})", "trailing characters"},
        {R"({"Theme": [256, 0]})", "invalid value: integer `256`, expected u8"},
        {R"({"Theme": [4, 40000]})", "invalid value: integer `40000`, expected i16"},
        {R"({"Rgb": 255, "Theme": [4, 0]})", "expected value"},
        {"7", "expected value"},
        {"null", "expected value"},
    };
    for (const auto& c : cases) EXPECT_EQ(color_text(c.text), c.result) << c.text;
}

// Reports just whether the theme was read, or why not. The values are not looked at, and nothing
// checks what follows the theme in the text.
std::string theme_text(std::string_view text) {
    JsonReader reader(text);
    auto theme = read_theme(reader);
    return theme ? "ok" : theme.error().message;
}

constexpr std::string_view kTwelve = "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]";

TEST(ThemeRecords, ThemeKeysAndColours) {
    // A std::string, so that the raw literals around it can be joined with +.
    const std::string colors(kTwelve);
    // The four keys a theme cannot do without; the other six of its ten fields take defaults. The
    // array form matches this: four elements are read, three are refused.
    const std::string minimal =
        R"({"name": "T", "colors": )" + colors + R"(, "major_font": "A", "minor_font": "B"})";
    // The colour list must have exactly twelve entries, and the two ways of missing that differ:
    // eleven give a length error, thirteen give "trailing characters". For the optional keys null
    // is not the same as leaving them out and is refused. An unknown key is skipped along with its
    // nested content.
    const struct {
        std::string text;
        std::string_view result;
    } cases[] = {
        {minimal, "ok"},
        {R"(["T", )" + colors + R"(, "A", "B"])", "ok"},
        {R"(["T", )" + colors + R"(, "A"])",
         "invalid length 3, expected struct Theme with 10 elements"},
        {R"({"name": "T", "colors": [1,2,3,4,5,6,7,8,9,10,11], "major_font": "A", "minor_font": "B"})",
         "invalid length 11, expected an array of length 12"},
        {R"({"name": "T", "colors": [1,2,3,4,5,6,7,8,9,10,11,12,13], "major_font": "A", "minor_font": "B"})",
         "trailing characters"},
        {R"({"name": "T", "colors": [1,2,3,4,5,6,7,8,9,10,11,1.5], "major_font": "A", "minor_font": "B"})",
         "invalid type: floating point `1.5`, expected u32"},
        {R"({"name": "T", "colors": {"0": 1}, "major_font": "A", "minor_font": "B"})",
         "invalid type: map, expected an array of length 12"},
        {R"({"name": "T", "colors": )" + colors + R"(, "minor_font": "B"})",
         "missing field `major_font`"},
        {R"({"name": "T", "colors": )" + colors +
             R"(, "major_font": "A", "minor_font": "B", "major_font_ea": null})",
         "invalid type: null, expected a string"},
        {R"({"name": "T", "colors": )" + colors +
             R"(, "major_font": "A", "minor_font": "B", "major_font_scripts": null})",
         "invalid type: null, expected a sequence"},
        {R"({"name": "T", "colors": )" + colors +
             R"(, "major_font": "A", "minor_font": "B", "major_font_scripts": [["Jpan"]]})",
         "invalid length 1, expected a tuple of size 2"},
        {R"({"name": "T", "colors": )" + colors +
             R"(, "major_font": "A", "minor_font": "B", "extra": {"x": [1, {}]}})",
         "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(theme_text(c.text), c.result) << c.text;
}

TEST(ThemeRecords, DefaultThemeText) {
    JsonWriter writer;
    write_theme(writer, model::Theme::default_theme());
    const std::string& text = writer.text();
    // Fragments are compared, not the whole text. The colours are decimal numbers, 16777215 being
    // 0xFFFFFF, on lines of their own, whereas empty lists stay on one line as []. The closing
    // brace shows that the two script lists come last.
    EXPECT_NE(text.find("\"name\": \"Ostrel\""), std::string::npos);
    EXPECT_NE(text.find("\"colors\": [\n    16777215,\n    0,\n    15263976,"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\"major_font_scripts\": [],\n  \"minor_font_scripts\": []\n}"),
              std::string::npos);
    JsonReader reader(text);
    // Reads the text just written, so the parts that no fragment covers are still checked through
    // equality.
    EXPECT_EQ(*read_theme(reader), model::Theme::default_theme());
}

TEST(ThemeRecords, ThemeWithScriptsReadsBack) {
    model::Theme theme = model::Theme::default_theme();
    // Bytes outside ASCII, which must come through writing and reading unchanged.
    theme.major_font_ea = "\xE6\xB8\xB8";
    // Jpan appears twice with different fonts. Equality holds only if both entries and their order
    // are kept, so storing the scripts in a map keyed by tag would break this.
    theme.minor_font_scripts = {
        {"Jpan", "Yu Gothic"}, {"Hang", "Malgun Gothic"}, {"Jpan", "Other"}};
    JsonWriter writer;
    write_theme(writer, theme);
    JsonReader reader(writer.text());
    EXPECT_EQ(*read_theme(reader), theme);
}

}  // namespace
}  // namespace calvix::engine
