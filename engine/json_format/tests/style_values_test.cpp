// Styles read from in-memory JSON values, and style patches.
#include "engine/json_format/style_values.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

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

Json with(std::initializer_list<std::string> path, const Json& value) {
    Json doc = style_json();
    Json* at = &doc;
    for (const std::string& key : path) at = &(*at)[key];
    *at = value;
    return doc;
}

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
    style.font.size = 10.5f;
    style.font.underline = model::Underline::DoubleAccounting;
    style.font.color = model::Color::theme(4, -250);
    style.font.charset = 128;
    style.fill.pattern = model::PatternType::Gray0625;
    style.fill.fg = model::Color::rgb(0xFF8800);
    style.borders.diag_up.style = model::BorderStyle::SlantDashDot;
    style.align.h = model::HAlign::CenterAcross;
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
    for (const char* key : {"font", "fill", "borders", "align", "num_fmt", "protection"}) {
        array.push_back(object[key]);
    }
    read = style_from_json_value(array);
    ASSERT_TRUE(read.has_value()) << read.error().text();
    model::Style without_dxf = style;
    without_dxf.dxf_stated = {};
    EXPECT_TRUE(read->eq(without_dxf));
    array.push_back(object["dxf_stated"]);
    array.push_back(1);
    EXPECT_EQ(style_result(array), "invalid length 8, expected struct Style with 7 elements");
}

TEST(StyleValues, Errors) {
    const struct {
        Json value;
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
        {with({"fill", "fg"}, {{"Rgb", -1}}), "invalid value: integer `-1`, expected u32"},
        {with({"fill", "fg"}, {{"Red", nullptr}}),
         "unknown variant `Red`, expected one of `Auto`, `Rgb`, `Theme`"},
    };
    for (const auto& c : cases) EXPECT_EQ(style_result(c.value), c.message) << c.value.dump();
}

TEST(StyleValues, DefaultsAndAcceptedForms) {
    auto read = style_from_json_value(without({}, "dxf_stated"));
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->dxf_stated.bold);
    EXPECT_FALSE(read->dxf_stated.scheme);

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

TEST(StyleValues, PatchChangesOnlyWhatItNamesOrNothing) {
    model::Style base;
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
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, "invalid value: integer `40000`, expected i16");
}

}  // namespace
}  // namespace calvix::engine
