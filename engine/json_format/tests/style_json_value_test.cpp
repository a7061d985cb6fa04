// The JSON value of a style built directly against the value the file
// writer's text of the same style reads back as.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/json_format/json_writer.h"
#include "engine/json_format/style_records.h"
#include "engine/json_format/style_values.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// Gives the expected value for the comparison: the style is written as text and parsed again. The
// writer's failure is not looked at here, so a size that is not finite also goes through and is
// compared by what its text parses to.
Json text_round_trip(const model::Style& style) {
    JsonWriter writer;
    write_style(writer, style);
    return Json::parse(writer.text());
}

// Unsigned must be tested first, because is_number_integer() is true for unsigned values as well.
// type_name() says "number" for all three kinds, so it would not tell them apart in a message.
std::string kind_name(const Json& v) {
    if (v.is_number_unsigned()) return "unsigned";
    if (v.is_number_integer()) return "signed";
    if (v.is_number_float()) return "float";
    return v.type_name();
}

// Where the two values first differ in kind of value (an unsigned and a
// signed 5 compare equal and print alike, but a reader may tell them apart);
// empty when they agree throughout.
std::string kind_difference(const Json& a, const Json& b, const std::string& path) {
    // Compares stored types and descends into objects and arrays, building a path as it goes, so a
    // difference reads like "style.font.size: unsigned vs float". The walk stops at the first one.
    if (a.type() != b.type()) return path + ": " + kind_name(a) + " vs " + kind_name(b);
    if (a.is_object()) {
        // With equal member counts, finding every key of a in b is enough; no second walk from b
        // is needed to notice extra members.
        if (a.size() != b.size()) return path + ": member count";
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end()) return path + "." + it.key() + ": missing";
            std::string d = kind_difference(*it, *other, path + "." + it.key());
            if (!d.empty()) return d;
        }
    } else if (a.is_array()) {
        if (a.size() != b.size()) return path + ": element count";
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::string d = kind_difference(a[i], b[i], path + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
    }
    // Reached when the kinds agree all the way down. Two scalars of one kind with different values
    // also end here, which is why the test compares the dumped text as well.
    return {};
}

// Compact text without ASCII escaping. The replace handler matters because the table holds strings
// that are not valid UTF-8: the default handler would make dump() throw on them, while this one
// puts U+FFFD in their place.
std::string reply_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Lists the values of an enum by casting 0 up to its count less one, so an enum with five names
// yields 0 to 4. It depends on the enumerators being numbered from zero without gaps.
template <model::NamedEnum E>
std::vector<E> every() {
    std::vector<E> out;
    for (std::size_t i = 0; i < model::enum_count<E>(); ++i) out.push_back(static_cast<E>(i));
    return out;
}

// The table starts with one untouched style, and each further entry changes a fresh style in one
// respect or in a few related ones. The index in a failure message therefore leads to a narrow
// cause.
std::vector<model::Style> style_table() {
    std::vector<model::Style> styles(1);
    // The change is applied before add returns, so the lambdas below may capture loop variables by
    // reference.
    auto add = [&](auto change) {
        model::Style s;
        change(s);
        styles.push_back(std::move(s));
    };
    // Sizes where the two ways of producing digits could part: fractions with no exact binary
    // form, 16777217, which a float rounds to 16777216, neighbours on either side of 1e-6 and
    // 1e13, negative zero, the ends of the float range, and the values JSON has no number for.
    const float sizes[] = {11.3f,
                           8.5f,
                           0.1f,
                           1.0f / 3.0f,
                           72.0f,
                           409.55f,
                           16777217.0f,
                           123456.79f,
                           1e-6f,
                           9.99999e-7f,
                           1e13f,
                           9.999999e12f,
                           1e20f,
                           -2.75f,
                           -0.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (const float size : sizes) add([&](model::Style& s) { s.font.size = size; });
    // Besides plain and non-Latin text these cover quotes, backslashes and control characters that
    // need escaping, and three kinds of invalid UTF-8: a byte that is never allowed, a sequence
    // cut short and an encoded surrogate.
    const char* const texts[] = {"",
                                 "Aptos Narrow",
                                 "游ゴシック",
                                 "a\"b\\c",
                                 "tab\tline\n",
                                 "\x01\x1f",
                                 "bad \xff byte",
                                 "cut \xe6\xb8",
                                 "\xed\xa0\x80 surrogate"};
    // Each text is tried in the font name, the number format and the stated scheme, as these are
    // three separate strings in the record.
    for (const char* text : texts) {
        add([&](model::Style& s) { s.font.name = text; });
        add([&](model::Style& s) { s.num_fmt = model::SharedText(text); });
        add([&](model::Style& s) { s.dxf_stated.scheme = text; });
    }
    for (const char* code : {"0.00%", "#,##0.00 \"€\";[Red]-#,##0.00", "yyyy-mm-dd hh:mm:ss", "@"})
        add([&](model::Style& s) { s.num_fmt = model::SharedText(code); });
    // Covers the automatic, RGB and theme forms. The tints 32767 and -32768 are the ends of the
    // signed 16-bit range, and the last RGB value has all 32 bits set.
    const model::Color colors[] = {
        model::Color::automatic(),      model::Color::rgb(0),
        model::Color::rgb(0xFF8800),    model::Color::rgb(0xFFFFFFFF),
        model::Color::theme(0, 0),      model::Color::theme(4, -250),
        model::Color::theme(11, 32767), model::Color::theme(255, -32768)};
    for (const model::Color& c : colors) {
        add([&](model::Style& s) { s.font.color = c; });
        add([&](model::Style& s) {
            s.fill.pattern = model::PatternType::Solid;
            s.fill.fg = c;
            s.fill.bg = c;
        });
        // The left border gets a colour but keeps its default line style, so a colour without a
        // chosen style is compared too.
        add([&](model::Style& s) {
            s.borders.diag_up = {model::BorderStyle::Thin, c};
            s.borders.left.color = c;
        });
    }
    for (const auto u : every<model::Underline>())
        add([&](model::Style& s) { s.font.underline = u; });
    for (const auto v : every<model::VertAlign>()) add([&](model::Style& s) { s.font.vert = v; });
    for (const auto p : every<model::PatternType>())
        add([&](model::Style& s) { s.fill.pattern = p; });
    for (const auto b : every<model::BorderStyle>()) {
        // Gives one line style to several sides at once, two of them also with an RGB or a theme
        // colour, so a side mixed up with another shows as a difference.
        add([&](model::Style& s) {
            s.borders.left.style = b;
            s.borders.right.style = b;
            s.borders.top.style = b;
            s.borders.bottom = {b, model::Color::rgb(0x123456)};
            s.borders.diag_down = {b, model::Color::theme(1, 500)};
        });
    }
    for (const auto h : every<model::HAlign>()) add([&](model::Style& s) { s.align.h = h; });
    for (const auto v : every<model::VAlign>()) add([&](model::Style& s) { s.align.v = v; });
    // Takes in both ends of the signed 16-bit range, so negative rotations are compared for kind
    // as well as for value.
    for (const std::int16_t r : {std::int16_t{-32768}, std::int16_t{-90}, std::int16_t{90},
                                 std::int16_t{255}, std::int16_t{32767}}) {
        add([&](model::Style& s) { s.align.rotation = r; });
    }
    add([](model::Style& s) {
        s.font.bold = s.font.italic = s.font.strike = true;
        s.font.minor = false;
        // Zero is a charset that is present, unlike the absent one that is written as null; the
        // two must not be confused.
        s.font.charset = 0;
        s.font.family = 255;
        s.align.wrap = s.align.shrink = true;
        s.align.indent = 255;
        s.protection.locked = false;
        s.protection.hidden = true;
        s.dxf_stated.bold = s.dxf_stated.italic = s.dxf_stated.strike = true;
        s.dxf_stated.underline = s.dxf_stated.size = s.dxf_stated.name = true;
        s.dxf_stated.protection = true;
    });
    // every() yields only values that have a name, so this entry covers an underline without one.
    // Both ways must agree on the result.
    add([](model::Style& s) {
        s.font.charset = 128;
        s.font.underline = static_cast<model::Underline>(200);  // past the names: ""
    });
    return styles;
}

// Two checks are needed because each one misses something. Equal text does not show whether a 5 is
// stored signed or unsigned, and equal kinds do not show whether the numbers are the same.
TEST(StyleJsonValue, SameValueAndReplyTextAsTheWrittenTextReadBack) {
    const std::vector<model::Style> styles = style_table();
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const Json direct = style_to_json_value(styles[i]);
        const Json expected = text_round_trip(styles[i]);
        EXPECT_EQ(reply_text(direct), reply_text(expected)) << "style " << i;
        EXPECT_EQ(kind_difference(direct, expected, "style"), "") << "style " << i;
    }
}

// Widening 11.3f to a double gives about 11.30000019, so a plain conversion would print extra
// digits. The value must instead be the double that prints as the shortest text of the float.
// Negative zero comes out as 0.0, and 11 stays a float, shown as 11.0.
TEST(StyleJsonValue, FloatSizesKeepTheirShortestDigits) {
    const struct {
        float size;
        const char* text;
    } cases[] = {{11.3f, "11.3"}, {0.1f, "0.1"}, {1e20f, "1e+20"}, {-0.0f, "0.0"}, {11.0f, "11.0"}};
    for (const auto& c : cases) {
        model::Style style;
        style.font.size = c.size;
        const Json value = style_to_json_value(style);
        const Json& size = value["font"]["size"];
        EXPECT_TRUE(size.is_number_float()) << c.text;
        EXPECT_EQ(size.dump(), c.text);
    }
    // The direct value has no failure to report for a size that is not finite, so the member is
    // null.
    model::Style not_finite;
    not_finite.font.size = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(style_to_json_value(not_finite)["font"]["size"].is_null());
}

}  // namespace
}  // namespace calvix::engine
