// engine/json_format/style_values.cpp — Style and its parts from JSON values.
#include "engine/json_format/style_values.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/json_format/json_value_reader.h"
#include "engine/json_format/key_tables.h"
#include "model/enum_text.h"

namespace calvix::engine {

namespace {

// Builds styles, fonts and colours from JSON values already in memory, and applies partial changes
// to a style. Each record function walks its key table with read_value_record, converts a member
// with a small typed helper and stores it through store_parsed, which carries the first error
// upward. A patch takes a longer path: the base style becomes a JSON tree, the patch is merged
// into it, and the merged tree is read back by the same functions. Patched values thus meet the
// same type and range checks as a full style.
template <model::NamedEnum E>
JsonResult<E> enum_from_json(const nlohmann::json& value) {
    return value_enum<E>(value);
}

// Whole numbers are accepted too, so 11 reads as 11.0f. The conversion goes through double first:
// 11.3 is rounded to the nearest float, while 1e39 is a finite double but becomes infinite as a
// float and is refused.
JsonResult<float> f32_value(const nlohmann::json& value) {
    if (!value.is_number()) return std::unexpected(value_wrong_type(value, json_type::kF32));
    const auto narrowed = static_cast<float>(value.get<double>());
    // A size beyond the 32-bit range would not write back.
    if (!std::isfinite(narrowed)) {
        return std::unexpected(value_error(invalid_value(describe_json(value), json_type::kF32)));
    }
    return narrowed;
}

JsonResult<std::int16_t> i16_value(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned, because converting first could wrap:
        // 18446744073709551615 would turn into -1 and seem to fit. The range test and the type
        // test give different errors: 40000 is an invalid value, while 1.0 is a wrong type because
        // it is stored as a floating number.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= 32767
                                                     : value.get<std::int64_t>() >= -32768 &&
                                                           value.get<std::int64_t>() <= 32767;
        if (fits) return static_cast<std::int16_t>(value.get<std::int64_t>());
        return std::unexpected(value_error(invalid_value(describe_json(value), json_type::kI16)));
    }
    return std::unexpected(value_wrong_type(value, json_type::kI16));
}

JsonResult<std::string> value_text_copy(const nlohmann::json& value) {
    // The type is tested first because the library's get throws on a value that is not a string,
    // and these readers report errors by return value.
    if (!value.is_string()) return std::unexpected(value_wrong_type(value, json_type::kString));
    return value.get<std::string>();
}

// Moves a parsed value into its member, or passes the error on and leaves the member as it was.
// The cast turns the result into the member's own type, such as a plain byte into an optional
// byte.
template <class T, class Result>
JsonStatus store_parsed(T& target, Result&& result) {
    if (!result) return std::unexpected(std::move(result.error()));
    target = static_cast<T>(std::move(*result));
    return {};
}

// The limit of 255 is given to value_unsigned, so the narrowing below loses nothing.
JsonResult<std::uint8_t> byte_value(const nlohmann::json& value) {
    auto n = value_unsigned(value, 255, json_type::kU8);
    if (!n) return std::unexpected(std::move(n.error()));
    return static_cast<std::uint8_t>(*n);
}

// Null is a real value here and clears the byte. In a patch, {"font": {"charset": null}} therefore
// removes the charset, while leaving the key out keeps it.
JsonStatus optional_byte_from_json(std::optional<std::uint8_t>& target,
                                   const nlohmann::json& value) {
    if (value.is_null()) {
        target.reset();
        return {};
    }
    return store_parsed(target, byte_value(value));
}

JsonStatus optional_text_from_json(std::optional<std::string>& target,
                                   const nlohmann::json& value) {
    if (value.is_null()) {
        target.reset();
        return {};
    }
    return store_parsed(target, value_text_copy(value));
}

// The order matters: color_from_json_value takes index 0 as "Auto", 1 as "Rgb" and what is left as
// "Theme".
constexpr std::array<std::string_view, 3> kColorValueVariants{"Auto", "Rgb", "Theme"};
constexpr std::string_view kThemeColorTuple = "tuple variant Color::Theme with 2 elements";

JsonResult<model::Fill> fill_value(const nlohmann::json& value) {
    model::Fill fill;
    auto status =
        read_value_record(value, keys::kFill, [&](std::size_t field, const nlohmann::json& v) {
            switch (field) {
                case 0:
                    return store_parsed(fill.pattern, enum_from_json<model::PatternType>(v));
                case 1:
                    return store_parsed(fill.fg, color_from_json_value(v));
                default:
                    return store_parsed(fill.bg, color_from_json_value(v));
            }
        });
    return finish_record(std::move(status), std::move(fill));
}

JsonResult<model::BorderLine> border_line_value(const nlohmann::json& value) {
    model::BorderLine line;
    auto status = read_value_record(
        value, keys::kBorderLine, [&](std::size_t field, const nlohmann::json& v) {
            if (field == 0) return store_parsed(line.style, enum_from_json<model::BorderStyle>(v));
            return store_parsed(line.color, color_from_json_value(v));
        });
    return finish_record(std::move(status), std::move(line));
}

JsonResult<model::Borders> borders_from_json(const nlohmann::json& value) {
    model::Borders borders;
    // Same order as sides() in the text reader, since both are indexed by the field numbers of
    // keys::kBorders.
    model::BorderLine* const sides[] = {&borders.left,   &borders.right,     &borders.top,
                                        &borders.bottom, &borders.diag_down, &borders.diag_up};
    auto status =
        read_value_record(value, keys::kBorders, [&](std::size_t field, const nlohmann::json& v) {
            return store_parsed(*sides[field], border_line_value(v));
        });
    return finish_record(std::move(status), std::move(borders));
}

JsonResult<model::Alignment> alignment_from_json(const nlohmann::json& value) {
    model::Alignment align;
    auto status =
        read_value_record(value, keys::kAlignment, [&](std::size_t field, const nlohmann::json& v) {
            switch (field) {
                case 0:
                    return store_parsed(align.h, enum_from_json<model::HAlign>(v));
                case 1:
                    return store_parsed(align.v, enum_from_json<model::VAlign>(v));
                case 2:
                    return store_parsed(align.wrap, value_bool(v));
                case 3:
                    return store_parsed(align.shrink, value_bool(v));
                case 4:
                    return store_parsed(align.indent, byte_value(v));
                default:
                    return store_parsed(align.rotation, i16_value(v));
            }
        });
    return finish_record(std::move(status), std::move(align));
}

JsonResult<model::Protection> protection_value(const nlohmann::json& value) {
    model::Protection protection;
    // Field 0 is locked and the other one hidden. The conditional yields the member itself, so
    // store_parsed writes into the record.
    auto status = read_value_record(
        value, keys::kProtection, [&](std::size_t field, const nlohmann::json& v) {
            return store_parsed(field == 0 ? protection.locked : protection.hidden, value_bool(v));
        });
    return finish_record(std::move(status), std::move(protection));
}

JsonResult<model::DxfStated> dxf_stated_from_json(const nlohmann::json& value) {
    model::DxfStated dxf;
    // Indexed by field number over all eight fields. The null entry at 6 marks the scheme, the one
    // member that is an optional text and not a flag; the callback tests for it before it follows
    // the pointer.
    bool* const flags[] = {&dxf.bold, &dxf.italic, &dxf.strike, &dxf.underline,
                           &dxf.size, &dxf.name,   nullptr,     &dxf.protection};
    auto status =
        read_value_record(value, keys::kDxfStated, [&](std::size_t field, const nlohmann::json& v) {
            if (flags[field] == nullptr) return optional_text_from_json(dxf.scheme, v);
            return store_parsed(*flags[field], value_bool(v));
        });
    return finish_record(std::move(status), std::move(dxf));
}

// Objects merge member by member; anything else replaces.
void merge_into(nlohmann::json& target, const nlohmann::json& patch) {
    // Arrays, texts, numbers and null all replace the target whole. Null does not delete a member,
    // it is stored as the member's value.
    if (!patch.is_object() || !target.is_object()) {
        target = patch;
        return;
    }
    // Indexing creates a missing member as null, which is not an object, so the patch's value then
    // simply takes its place. With a target of {"font": {"bold": false, "size": 11}}, the patch
    // {"font": {"bold": true}} changes bold and keeps size 11.
    for (const auto& [key, member] : patch.items()) merge_into(target[key], member);
}

// A colour's JSON form: "Auto", {"Rgb": n} or {"Theme": [i, t]}.
bool is_color_object(const nlohmann::json& value) {
    // The size test has to come before begin() is looked at, because an empty object has no first
    // member. "Auto" needs no test here: it is a text, and texts replace the target anyway.
    return value.is_object() && value.size() == 1 &&
           (value.begin().key() == "Rgb" || value.begin().key() == "Theme");
}

// merge_into, except that a colour in the patch replaces the colour there
// whole: merged key by key, a theme colour over an RGB one would hold both
// variants and read as no colour at all.
void merge_style_patch(nlohmann::json& target, const nlohmann::json& patch) {
    // Example: a base colour {"Theme": [4, 0]} with the patch {"Rgb": 255} ends as {"Rgb": 255}.
    if (!patch.is_object() || !target.is_object() || is_color_object(patch)) {
        target = patch;
        return;
    }
    // The recursion calls this function and not merge_into, so the colour rule also holds deep
    // inside, as for borders.left.color. A key the style does not know is added as well and left
    // for style_from_json_value to judge.
    for (const auto& [key, member] : patch.items()) merge_style_patch(target[key], member);
}

}  // namespace

JsonResult<model::Color> color_from_json_value(const nlohmann::json& value) {
    const EnumShape shape{"Color", kColorValueVariants};
    // A colour with data is an object with exactly one member. Other shapes, including an empty
    // object or one with two members, go to value_unit_variant, which either finds a variant name
    // or supplies the error.
    if (value.is_string() || !value.is_object() || value.size() != 1) {
        auto index = value_unit_variant(value, shape);
        if (!index) return std::unexpected(std::move(index.error()));
        if (*index == 0) return model::Color::automatic();
        // A bare "Rgb" or "Theme" names a real variant but lacks its data, so the error says which
        // kind of variant was found.
        return std::unexpected(value_error(
            invalid_type("unit variant", *index == 1 ? "newtype variant" : "tuple variant")));
    }
    const auto member = value.begin();
    const std::string& name = member.key();
    const nlohmann::json& data = member.value();
    if (name == "Rgb") {
        // The whole 32-bit range is allowed, not just 24 bits of colour.
        auto rgb = value_unsigned(data, 0xFFFFFFFFu, json_type::kU32);
        if (!rgb) return std::unexpected(std::move(rgb.error()));
        return model::Color::rgb(static_cast<std::uint32_t>(*rgb));
    }
    if (name == "Theme") {
        if (!data.is_array()) {
            return std::unexpected(
                value_error(invalid_type(describe_json(data), kThemeColorTuple)));
        }
        // Both length tests must come before data[0] and data[1], since indexing a constant array
        // past its end is undefined. [4] fails as too short and [4, 0, 1] as too long; only a pair
        // goes on.
        if (data.size() < 2)
            return std::unexpected(value_error(invalid_length(data.size(), kThemeColorTuple)));
        if (data.size() > 2) return std::unexpected(value_error(too_many_elements(data.size())));
        // The first element is the theme index, 0 to 255, and the second the tint, a signed 16-bit
        // number. This is the order color_value writes.
        auto index = value_unsigned(data[0], 255, json_type::kU8);
        if (!index) return std::unexpected(std::move(index.error()));
        auto tint = i16_value(data[1]);
        if (!tint) return std::unexpected(std::move(tint.error()));
        return model::Color::theme(static_cast<std::uint8_t>(*index),
                                   static_cast<std::int16_t>(*tint));
    }
    auto index = value_unit_variant(value, shape);  // "Auto": null, or an unknown name
    if (!index) return std::unexpected(std::move(index.error()));
    return model::Color::automatic();
}

// The field numbers are those of the text reader's read_font, as both use keys::kFont; a change to
// that table has to reach both switches.
JsonResult<model::Font> font_from_json_value(const nlohmann::json& value) {
    model::Font font;
    auto status =
        read_value_record(value, keys::kFont, [&](std::size_t field, const nlohmann::json& v) {
            switch (field) {
                case 0:
                    return store_parsed(font.name, value_text_copy(v));
                case 1:
                    return store_parsed(font.size, f32_value(v));
                case 2:
                    return store_parsed(font.bold, value_bool(v));
                case 3:
                    return store_parsed(font.italic, value_bool(v));
                case 4:
                    return store_parsed(font.underline, enum_from_json<model::Underline>(v));
                case 5:
                    return store_parsed(font.strike, value_bool(v));
                case 6:
                    return store_parsed(font.color, color_from_json_value(v));
                case 7:
                    return store_parsed(font.vert, enum_from_json<model::VertAlign>(v));
                case 8:
                    return optional_byte_from_json(font.charset, v);
                case 9:
                    return optional_byte_from_json(font.family, v);
                default:
                    return store_parsed(font.minor, value_bool(v));
            }
        });
    return finish_record(std::move(status), std::move(font));
}

JsonResult<model::Style> style_from_json_value(const nlohmann::json& value) {
    model::Style style;
    auto status =
        read_value_record(value, keys::kStyle, [&](std::size_t field, const nlohmann::json& v) {
            switch (field) {
                case 0:
                    return store_parsed(style.font, font_from_json_value(v));
                case 1:
                    return store_parsed(style.fill, fill_value(v));
                case 2:
                    return store_parsed(style.borders, borders_from_json(v));
                case 3:
                    return store_parsed(style.align, alignment_from_json(v));
                case 4:
                    // The test guards get_ref, which throws when the value is not a string. The
                    // returns are spelled as JsonStatus because the lambda's return type is
                    // deduced and has to be the same in each branch.
                    if (!v.is_string())
                        return JsonStatus(std::unexpected(value_wrong_type(v, json_type::kString)));
                    style.num_fmt = model::SharedText(v.get_ref<const std::string&>());
                    return JsonStatus();
                case 5:
                    return store_parsed(style.protection, protection_value(v));
                default:
                    return store_parsed(style.dxf_stated, dxf_stated_from_json(v));
            }
        });
    return finish_record(std::move(status), std::move(style));
}

// The base is taken by value, so the caller's copy stays unchanged. Colours get no special
// treatment here: {"Rgb": 1} merged with {"Theme": [0, 0]} holds both members.
nlohmann::json json_merge(nlohmann::json base, const nlohmann::json& patch) {
    merge_into(base, patch);
    return base;
}

JsonResult<model::Style> apply_style_patch(const model::Style& base, const nlohmann::json& patch) {
    // The tree starts out complete, so the patch may be as small as {"font": {"size": 14}} and the
    // other members come from the base. Float sizes survive the round trip: 11.3f becomes 11.3 and
    // narrows to 11.3f again.
    nlohmann::json merged = style_to_json_value(base);
    merge_style_patch(merged, patch);
    // The base itself is never changed. If a merged value is refused, the caller gets the error
    // and no partly patched style. A base whose size is not finite also fails here, unless the
    // patch supplies a valid one.
    return style_from_json_value(merged);
}

}  // namespace calvix::engine
