// Styles read from in-memory JSON values, and style patches.
#include "engine/json_format/style_values.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// with() and without() both edit a fresh copy of this complete default style, so an error in their
// cases comes from the one key that was changed and not from a neighbour that happens to be
// missing.
Json style_json() {
    return style_to_json_value(model::Style());
}

// "ok" or the error's message (which carries no position).
std::string style_result(const Json& value) {
    auto style = style_from_json_value(value);
    if (!style) {
        EXPECT_EQ(style.error().line, 0u);
        return style.error().message;
    }
    return "ok";
}

// Walks from the root to the place the path names and overwrites it. Since operator[] inserts a
// missing key, a path such as {"theme"} adds a key the style never had, which is how the
// unknown-key cases are built. The pointer refers into doc itself, so the edit shows in the
// returned value.
Json with(std::initializer_list<std::string> path, const Json& value) {
    Json doc = style_json();
    Json* at = &doc;
    for (const std::string& key : path) at = &(*at)[key];
    *at = value;
    return doc;
}

// Unlike in with(), the path here stops at the object that holds the key, and an empty path means
// the style itself. Erasing a key that is not there changes nothing, so a misspelt key would leave
// the complete style.
Json without(std::initializer_list<std::string> path, const std::string& key) {
    Json doc = style_json();
    Json* at = &doc;
    for (const std::string& step : path) at = &(*at)[step];
    at->erase(key);
    return doc;
}

TEST(StyleValues, WrittenStylesReadBackInBothForms) {
    model::Style style;
    style.font.name = "Aptos";
    // 10.5 is exact in binary, so the trip from float through a JSON number and back can be
    // compared for equality.
    style.font.size = 10.5f;
    style.font.underline = model::Underline::DoubleAccounting;
    style.font.color = model::Color::theme(4, -250);
    style.font.charset = 128;
    style.fill.pattern = model::PatternType::Gray0625;
    style.fill.fg = model::Color::rgb(0xFF8800);
    style.borders.diag_up.style = model::BorderStyle::SlantDashDot;
    style.align.h = model::HAlign::CenterAcross;
    // 255 is the largest value a u8 holds; the Errors test has 256 refused for the same key. The
    // rotation after it is negative, so a reader that dropped the sign would be noticed.
    style.align.indent = 255;
    style.align.rotation = -90;
    style.num_fmt = model::SharedText("0.00%");
    style.protection.hidden = true;
    style.dxf_stated.scheme = "minor";
    style.dxf_stated.bold = true;
    const Json object = style_to_json_value(style);
    auto read = style_from_json_value(object);
    ASSERT_TRUE(read.has_value()) << read.error().text();
    EXPECT_TRUE(read->eq(style));

    // The array form: values in key order.
    Json array = Json::array();
    // The array form has positions instead of names, so this order must be the reader's field
    // order. Iterating over the object would not do: nlohmann keeps keys sorted, which would put
    // align first.
    for (const char* key : {"font", "fill", "borders", "align", "num_fmt", "protection"}) {
        array.push_back(object[key]);
    }
    read = style_from_json_value(array);
    ASSERT_TRUE(read.has_value()) << read.error().text();
    // The six-element array stops before dxf_stated, so the style read from it must hold an empty
    // one. The expected copy is cleared to match, while everything else still has to be equal.
    model::Style without_dxf = style;
    without_dxf.dxf_stated = {};
    EXPECT_TRUE(read->eq(without_dxf));
    // Adding dxf_stated fills the seventh place, and the extra 1 makes eight elements, one more
    // than the style has fields for.
    array.push_back(object["dxf_stated"]);
    array.push_back(1);
    EXPECT_EQ(style_result(array), "invalid length 8, expected fewer elements in array");
}

TEST(StyleValues, Errors) {
    // nlohmann builds an object from a braced list whose items are all pairs led by a string, and
    // an array from other lists: {{"Theme", {1}}} is {"Theme":[1]}. The messages separate a wrong
    // kind from a wrong range. The string "11" as a size is an invalid type, while 256 for a u8,
    // or 1e300, which is finite as a double but too large for a float, is an invalid value. An
    // indent of 1.0 is refused by type although it is a whole number.
    const struct {
        Json value;
        // Array lengths fail in two ways. Seven entries for dxf_stated are too few and the message
        // names the full eight; nine are too many and the message asks for fewer.
        std::string message;
    } cases[] = {
        {Json::object(), "missing field `font`"},
        {with({"font"}, Json::object()), "missing field `name`"},
        {5, "invalid type: integer `5`, expected struct Style"},
        {with({"font"}, "Calibri"), "invalid type: string \"Calibri\", expected struct Font"},
        {with({"dxf_stated"}, nullptr), "invalid type: null, expected struct DxfStated"},
        {with({"font", "size"}, "11"), "invalid type: string \"11\", expected f32"},
        {with({"font", "size"}, 1e300), "invalid value: floating point `1e+300`, expected f32"},
        {with({"font", "charset"}, 256), "invalid value: integer `256`, expected u8"},
        {with({"font", "bold"}, nullptr), "invalid type: null, expected a boolean"},
        {with({"font", "underline"}, "single"),
         "unknown variant `single`, expected one of `None`, `Single`, `Double`, "
         "`SingleAccounting`, `DoubleAccounting`"},
        {with({"font", "underline"}, Json::object()),
         "invalid value: map, expected map with a single key"},
        {with({"font", "underline"}, {{"Single", 1}}),
         "invalid type: integer `1`, expected unit variant"},
        {with({"font", "underline"}, 1), "invalid type: integer `1`, expected string or map"},
        {with({"align", "indent"}, 256), "invalid value: integer `256`, expected u8"},
        {with({"align", "indent"}, 1.0), "invalid type: floating point `1.0`, expected u8"},
        {with({"align", "rotation"}, 40000), "invalid value: integer `40000`, expected i16"},
        {with({"fill", "fg"}, "Rgb"), "invalid type: unit variant, expected newtype variant"},
        {with({"fill", "fg"}, {{"Theme", {1}}}),
         "invalid length 1, expected tuple variant Color::Theme with 2 elements"},
        {with({"fill", "fg"}, {{"Theme", {1, 0, 0}}}),
         "invalid length 3, expected fewer elements in array"},
        {with({"dxf_stated"}, {true, false, false, false, true, true, nullptr}),
         "invalid length 7, expected struct DxfStated with 8 elements"},
        {with({"dxf_stated"}, {true, false, false, false, true, true, nullptr, false, false}),
         "invalid length 9, expected fewer elements in array"},
        {with({"dxf_stated"}, {0, false, false, false, true, true, nullptr, false}),
         "invalid type: integer `0`, expected a boolean"},
        {with({"fill", "fg"}, {{"Rgb", -1}}), "invalid value: integer `-1`, expected u32"},
        {with({"fill", "fg"}, {{"Red", nullptr}}),
         "unknown variant `Red`, expected one of `Auto`, `Rgb`, `Theme`"},
    };
    // A mismatch does not end the loop, so one run lists all failing cases, each with its JSON
    // dumped.
    for (const auto& c : cases) EXPECT_EQ(style_result(c.value), c.message) << c.value.dump();
}

TEST(StyleValues, DefaultsAndAcceptedForms) {
    // The empty path erases the key from the style itself. Leaving dxf_stated out is accepted and
    // gives the same as stating nothing.
    auto read = style_from_json_value(without({}, "dxf_stated"));
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->dxf_stated.bold);
    EXPECT_FALSE(read->dxf_stated.scheme);

    // The font is edited alone and read by its own function, so no other part can influence the
    // result. Three keys are removed to show their defaults, the size becomes an integer, which a
    // float field accepts, and an unknown key is added, which is skipped.
    Json font = style_json()["font"];
    font.erase("minor");
    font.erase("charset");
    font.erase("family");
    font["size"] = 11;
    font["extra"] = {1, 2};
    auto read_font = font_from_json_value(font);
    ASSERT_TRUE(read_font.has_value()) << read_font.error().text();
    EXPECT_TRUE(read_font->minor);
    EXPECT_FALSE(read_font->charset);
    EXPECT_EQ(read_font->size, 11.0f);
    // Null stands for an absent charset, although the next test has null refused for a size. The
    // underline uses the map spelling of a plain variant, a single key with null as its content.
    font["charset"] = nullptr;
    font["size"] = 10.5;
    font["underline"] = {{"Single", nullptr}};
    read_font = font_from_json_value(font);
    ASSERT_TRUE(read_font.has_value()) << read_font.error().text();
    EXPECT_FALSE(read_font->charset);
    EXPECT_EQ(read_font->size, 10.5f);
    EXPECT_EQ(read_font->underline, model::Underline::Single);

    EXPECT_EQ(style_result(with({"align", "indent"}, 255)), "ok");
    EXPECT_EQ(style_result(with({"align", "rotation"}, -90)), "ok");
    EXPECT_EQ(style_result(with({"fill", "pattern"}, "Gray0625")), "ok");
}

// The interface's edge cases of the style form: each value read or refused
// (the refusals' wording is the reader's and not fixed here).
TEST(StyleValues, InterfaceFormReadsOrRefusesEachEdgeCase) {
    // Takes the first eight font fields in order, leaving out minor, charset and family, which
    // come after vert.
    Json font8 = Json::array();
    for (const char* key :
         {"name", "size", "bold", "italic", "underline", "strike", "color", "vert"})
        font8.push_back(style_json()["font"][key]);
    // Two keys of the same part behave differently when absent: scheme is optional, but protection
    // must be given.
    Json dxf_no_scheme = style_json()["dxf_stated"];
    dxf_no_scheme.erase("scheme");
    Json dxf_no_protection = style_json()["dxf_stated"];
    dxf_no_protection.erase("protection");
    Json borders_extra = style_json()["borders"];
    // The unknown key holds an object, so the reader has to pass over a nested value and not just
    // a scalar.
    borders_extra["shadow"] = {{"deep", true}};
    // The label identifies a failing row, since just the outcome is compared. The close pairs mark
    // the limits: Solid is read but solid is not, a fill array may have three entries but not
    // four, and a colour object may carry one key but not two.
    const struct {
        const char* what;
        Json value;
        bool read;
    } cases[] = {
        {"charset -1", with({"font", "charset"}, -1), false},
        {"charset 1.5", with({"font", "charset"}, 1.5), false},
        {"minor false", with({"font", "minor"}, false), true},
        {"size 11.0", with({"font", "size"}, 11.0), true},
        {"size null", with({"font", "size"}, nullptr), false},
        {"dxf_stated without scheme", with({"dxf_stated"}, dxf_no_scheme), true},
        {"dxf_stated without protection", with({"dxf_stated"}, dxf_no_protection), false},
        {"an unknown key in a part", with({"borders"}, borders_extra), true},
        {"an unknown key in the style", with({"theme"}, "dark"), true},
        {"pattern solid", with({"fill", "pattern"}, "solid"), false},
        {"pattern Solid", with({"fill", "pattern"}, "Solid"), true},
        {"colour Auto", with({"fill", "fg"}, "Auto"), true},
        {"colour Auto as a map", with({"fill", "fg"}, {{"Auto", nullptr}}), true},
        {"colour Rgb", with({"fill", "fg"}, {{"Rgb", 16711680}}), true},
        {"colour Theme", with({"fill", "fg"}, {{"Theme", {4, -250}}}), true},
        {"colour Theme of three", with({"fill", "fg"}, {{"Theme", {4, -250, 1}}}), false},
        {"colour with two keys", with({"fill", "fg"}, {{"Rgb", 1}, {"Theme", {4, 0}}}), false},
        {"fill as an array", with({"fill"}, {"Solid", "Auto", "Auto"}), true},
        {"fill as an array of four", with({"fill"}, {"Solid", "Auto", "Auto", "Auto"}), false},
        {"font as an array up to vert", with({"font"}, font8), true},
    };
    for (const auto& c : cases) EXPECT_EQ(style_result(c.value) == "ok", c.read) << c.what;

    // A font read from an array up to `vert` takes the defaults after it.
    auto font = font_from_json_value(font8);
    ASSERT_TRUE(font.has_value());
    EXPECT_TRUE(font->minor);
    EXPECT_FALSE(font->charset);
    EXPECT_FALSE(font->family);
    // A size that is not finite is written as null, which reads back refused.
    model::Style nan_size;
    nan_size.font.size = std::numeric_limits<float>::quiet_NaN();
    const Json written = style_to_json_value(nan_size);
    // nlohmann can hold a NaN in memory and turns it into null when dumping, so testing the value
    // itself shows that the style writer stored the null.
    EXPECT_TRUE(written["font"]["size"].is_null());
    EXPECT_NE(style_result(written), "ok");
}

TEST(StyleValues, PatchChangesOnlyWhatItNamesOrNothing) {
    model::Style base;
    // Italic and the fill pattern are set beforehand to expose a patch that replaces too much.
    // Rebuilding the font from {"bold": true} alone would lose italic; rebuilding the style would
    // lose the solid fill.
    base.font.italic = true;
    base.fill.pattern = model::PatternType::Solid;
    auto patched = apply_style_patch(base, {{"font", {{"bold", true}}}});
    ASSERT_TRUE(patched.has_value()) << patched.error().text();
    EXPECT_TRUE(patched->font.bold);
    EXPECT_TRUE(patched->font.italic);
    EXPECT_EQ(patched->fill.pattern, model::PatternType::Solid);

    // One bad value anywhere refuses the whole patch.
    auto refused =
        apply_style_patch(base, {{"font", {{"bold", true}}}, {"align", {{"rotation", 40000}}}});
    // The bold change is valid by itself, yet the rotation beyond i16 must leave no patched style
    // at all. The message is the one a full read gives for the same rotation.
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, "invalid value: integer `40000`, expected i16");
}

}  // namespace
}  // namespace calvix::engine
