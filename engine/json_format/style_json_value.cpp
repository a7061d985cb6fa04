// engine/json_format/style_json_value.cpp — the JSON value of a Style, built
// member by member.
//
// The value is the one the file writer's text of the style reads back as:
// a 32-bit float becomes the double nearest its shortest decimal digits
// (11.3f gives 11.3, not the widened 11.300000190734863), zero is 0.0 and a
// size that is not finite is null; a whole number is unsigned unless it is
// negative; texts that are not UTF-8 have U+FFFD for each bad sequence.
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/sorted_members.h"
#include "engine/json_format/style_values.h"
#include "model/enum_text.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Builds a JSON tree for a Style from the leaves up: small helpers make texts, numbers, enum names
// and colours, the record functions gather them, and style_to_json_value joins the records. Each
// object is built with SortedMembers, so the add calls follow the byte order of the keys and not
// the order the file writer uses. The helpers also fix the number kind, because a JSON value
// stores unsigned, signed and floating numbers differently. apply_style_patch merges its patch
// into this tree and reads the result back.
Json text_value(std::string_view text) {
    if (is_well_formed_utf8(text)) return Json(std::string(text));
    return Json(well_formed_utf8(text));
}

// A null from here is not a number, so f32_value refuses it if the tree is read back as a style.
// The zero test also matches negative zero, which therefore loses its sign.
Json float_value(float value) {
    if (!std::isfinite(value)) return nullptr;
    if (value == 0) return 0.0;
    // A whole number below 2^24 (most font sizes) is its own shortest form.
    if (std::fabs(value) < 16777216.0f && value == std::trunc(value)) return double{value};
    // The limit of 2^24 above matters: from some point on, a whole float and its shortest digits
    // differ. 134217728.0f prints as 1.3421773e+08, which reads back as 134217730. The buffer has
    // ample room, as the shortest scientific form of a float has at most nine significant digits
    // besides sign, point and exponent.
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
    double wide = 0;
    // Parsing the digits as a double is what drops the widening noise: 11.3f prints as 1.13e+01,
    // and that text gives the double 11.3.
    std::from_chars(digits, written.ptr, wide, std::chars_format::scientific);
    return wide;
}

// Picks the number kind by sign, as the JSON library's own parser does: 45 is held as unsigned 45,
// while -45 stays signed.
Json signed_value(std::int64_t value) {
    if (value >= 0) return Json(static_cast<std::uint64_t>(value));
    return Json(value);
}

Json byte_or_null(const std::optional<std::uint8_t>& value) {
    return value ? Json(std::uint64_t{*value}) : Json(nullptr);
}

template <model::NamedEnum E>
Json enum_value(E value) {
    return Json(std::string(model::enum_text(value)));
}

// An RGB colour becomes {"Rgb": n}, a theme colour {"Theme": [index, tint]} and an automatic one
// the plain text "Auto". Theme index 4 with tint -25 gives {"Theme": [4, -25]}, the index first
// because color_from_json_value reads the pair by position.
Json color_value(const model::Color& color) {
    switch (color.kind()) {
        case model::Color::Kind::Rgb:
            return SortedMembers().add("Rgb", std::uint64_t{color.rgb_value()}).take();
        case model::Color::Kind::Theme: {
            Json pair = Json::array();
            pair.get_ref<Json::array_t&>().reserve(2);
            pair.push_back(std::uint64_t{color.theme_index()});
            pair.push_back(signed_value(color.tint()));
            return SortedMembers().add("Theme", std::move(pair)).take();
        }
        case model::Color::Kind::Auto:
            break;
    }
    return Json("Auto");
}

// A new member has to go in at its sorted place, for example "charset" before "color", so that the
// end hint in SortedMembers stays right.
Json font_value(const model::Font& font) {
    return SortedMembers()
        .add("bold", font.bold)
        .add("charset", byte_or_null(font.charset))
        .add("color", color_value(font.color))
        .add("family", byte_or_null(font.family))
        .add("italic", font.italic)
        .add("minor", font.minor)
        .add("name", text_value(font.name))
        .add("size", float_value(font.size))
        .add("strike", font.strike)
        .add("underline", enum_value(font.underline))
        .add("vert", enum_value(font.vert))
        .take();
}

Json line_value(const model::BorderLine& line) {
    return SortedMembers()
        .add("color", color_value(line.color))
        .add("style", enum_value(line.style))
        .take();
}

Json borders_value(const model::Borders& borders) {
    return SortedMembers()
        .add("bottom", line_value(borders.bottom))
        .add("diag_down", line_value(borders.diag_down))
        .add("diag_up", line_value(borders.diag_up))
        .add("left", line_value(borders.left))
        .add("right", line_value(borders.right))
        .add("top", line_value(borders.top))
        .take();
}

Json alignment_value(const model::Alignment& align) {
    return SortedMembers()
        .add("h", enum_value(align.h))
        .add("indent", std::uint64_t{align.indent})
        .add("rotation", signed_value(align.rotation))
        .add("shrink", align.shrink)
        .add("v", enum_value(align.v))
        .add("wrap", align.wrap)
        .take();
}

// Here "name" and "size" are flags, not the font's name and size. Only "scheme" carries a text,
// and it is null when there is none.
Json dxf_stated_value(const model::DxfStated& dxf) {
    return SortedMembers()
        .add("bold", dxf.bold)
        .add("italic", dxf.italic)
        .add("name", dxf.name)
        .add("protection", dxf.protection)
        .add("scheme", dxf.scheme ? text_value(*dxf.scheme) : Json(nullptr))
        .add("size", dxf.size)
        .add("strike", dxf.strike)
        .add("underline", dxf.underline)
        .take();
}

}  // namespace

// Fills in all the members of the style, defaults included, so a patch merged over the tree needs
// to name only what it changes.
Json style_to_json_value(const model::Style& style) {
    return SortedMembers()
        .add("align", alignment_value(style.align))
        .add("borders", borders_value(style.borders))
        .add("dxf_stated", dxf_stated_value(style.dxf_stated))
        .add("fill", SortedMembers()
                         .add("bg", color_value(style.fill.bg))
                         .add("fg", color_value(style.fill.fg))
                         .add("pattern", enum_value(style.fill.pattern))
                         .take())
        .add("font", font_value(style.font))
        .add("num_fmt", text_value(style.num_fmt.view()))
        .add("protection", SortedMembers()
                               .add("hidden", style.protection.hidden)
                               .add("locked", style.protection.locked)
                               .take())
        .take();
}

}  // namespace calvix::engine
