// engine/command_families/format/style_args.cpp — the style arguments of the formatting
// commands.
#include "engine/command_families/format/style_args.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/style_values.h"
#include "engine/json_format/theme_records.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kFormatCells = command_ids::kHomeFormatCells;
constexpr std::string_view kConditionalFormat = command_ids::kHomeConditionalFormat;
constexpr std::uint8_t kLastThemeIndex = 11;

// The keys a rule's style may hold, in the order its message lists them.
constexpr std::array<std::string_view, 6> kRuleStyleKeys{"font",  "fill",    "borders",
                                                         "align", "num_fmt", "protection"};

bool is_automatic(std::string_view text) {
    return eq_ignore_ascii_case(text, "auto") || eq_ignore_ascii_case(text, "automatic") ||
           eq_ignore_ascii_case(text, "none");
}

// Going through the writer gives an expanded shorthand the same JSON form as a written colour,
// which is what the merge into a style has to read back.
Json color_value(const model::Color& color) {
    JsonValueWriter writer;
    write_color(writer, color);
    return writer.take();
}

// Only the presence of "theme" is tested; whether its value is usable is left to
// parse_color_param.
bool is_shorthand(const Json& value) {
    return value.is_string() || (value.is_object() && value.contains("theme"));
}

// Replaces a colour shorthand at `value` by its colour form; any other value
// stays as it is.
[[nodiscard]] calvix::Expected<void, CommandError> expand_color(Json& value,
                                                                std::string_view place) {
    // Null, numbers and objects without "theme" pass through here, leaving apply_style_patch to
    // accept or reject them.
    if (!is_shorthand(value)) return {};
    const auto color = parse_color_param(value);
    if (!color) {
        return std::unexpected(CommandError::invalid_fmt(
            kConditionalFormat,
            "invalid colour " + value.dump() + " for `" + std::string(place) + "`"));
    }
    value = color_value(*color);
    return {};
}

[[nodiscard]] calvix::Expected<void, CommandError> expand_fill(Json& fill) {
    // This must come before the shorthand test: parse_color_param reads the same words as the
    // automatic colour, so "none" would otherwise turn into a solid fill.
    if (fill.is_string() && is_automatic(fill.get_ref<const std::string&>())) {
        fill = Json{{"pattern", "None"}, {"fg", "Auto"}, {"bg", "Auto"}};
        return {};
    }
    // A bare colour such as "#FFC7CE" becomes a solid fill with that colour as fg; the loop below
    // then expands fg itself.
    if (is_shorthand(fill)) fill = Json{{"pattern", "Solid"}, {"fg", std::move(fill)}};
    if (!fill.is_object()) return {};
    for (std::string_view side : {"fg", "bg"}) {
        const auto at = fill.find(side);
        if (at == fill.end()) continue;
        if (auto ok = expand_color(*at, "fill." + std::string(side)); !ok) return ok;
    }
    // Without this, a fill giving only fg would keep the pattern of the style it is merged into. A
    // pattern given by the caller is kept, and bg alone adds none.
    if (fill.contains("fg") && !fill.contains("pattern")) fill["pattern"] = "Solid";
    return {};
}

// Edits in place and stops at the first bad colour, so a failure can leave the style half
// expanded; the caller passes a copy. Parts of an unexpected type are skipped, not refused.
[[nodiscard]] calvix::Expected<void, CommandError> expand_shorthands(Json& style) {
    if (const auto font = style.find("font"); font != style.end() && font->is_object()) {
        if (const auto color = font->find("color"); color != font->end()) {
            if (auto ok = expand_color(*color, "font.color"); !ok) return ok;
        }
    }
    if (const auto fill = style.find("fill"); fill != style.end()) {
        if (auto ok = expand_fill(*fill); !ok) return ok;
    }
    if (const auto borders = style.find("borders");
        borders != style.end() && borders->is_object()) {
        // `line` refers to the member itself, so the expansion lands in the style. Side names are
        // not checked here; they only go into the error text.
        for (auto& [side, line] : borders->items()) {
            if (!line.is_object()) continue;
            const auto color = line.find("color");
            if (color == line.end()) continue;
            if (auto ok = expand_color(*color, "borders." + side + ".color"); !ok) return ok;
        }
    }
    return {};
}

// For the key `size` the text reads: unknown key `size` in `style` (known: font, fill, borders,
// align, num_fmt, protection).
std::string unknown_key_message(const std::string& key) {
    std::string message = "unknown key `" + key + "` in `style` (known: ";
    for (std::size_t i = 0; i < kRuleStyleKeys.size(); ++i) {
        if (i > 0) message += ", ";
        message += kRuleStyleKeys[i];
    }
    message += ")";
    if (key == "preset") message += "; a preset goes in `rule.preset`";
    return message;
}

}  // namespace

std::optional<model::Color> parse_color_param(const Json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (is_automatic(text)) return model::Color::automatic();
        const auto rgb = model::parse_rgb_hex(text);
        if (!rgb) return std::nullopt;
        return model::Color::rgb(*rgb);
    }
    if (!value.is_object()) return std::nullopt;
    const auto theme = value.find("theme");
    // An integer literal only: 4.0 and -1 are refused rather than rounded or
    // clamped; an index past the last theme colour is the last one.
    if (theme == value.end() || !theme->is_number_integer()) return std::nullopt;
    std::uint64_t index = 0;
    // The library stores unsigned and signed integers apart. Reading an unsigned one directly
    // keeps a value above the signed 64-bit range from turning negative and being refused.
    if (theme->is_number_unsigned()) {
        index = theme->get<std::uint64_t>();
    } else {
        const std::int64_t signed_index = theme->get<std::int64_t>();
        if (signed_index < 0) return std::nullopt;
        index = static_cast<std::uint64_t>(signed_index);
    }
    // Clamped while still 64 bits wide: 20 becomes 11, and 256 does too, where narrowing to 8 bits
    // first would have made it 0.
    index = std::min<std::uint64_t>(index, kLastThemeIndex);
    double tint = 0;
    // A tint that is missing or not a number counts as 0 and does not make the colour invalid.
    if (const auto given = value.find("tint"); given != value.end() && given->is_number()) {
        tint = std::clamp(given->get<double>(), -1.0, 1.0);
    }
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so it is refused
    // before the cast below.
    if (std::isnan(tint)) return std::nullopt;
    // Truncation is toward zero: 0.3999 is kept as 399 and -0.25 as -250. After the clamp the
    // result lies within -1000 to 1000, which fits 16 bits.
    return model::Color::theme(static_cast<std::uint8_t>(index),
                               static_cast<std::int16_t>(std::trunc(tint * 1000)));
}

bool is_checkbox_cell(const model::StyleTable& styles, const model::Sheet& sheet, std::uint32_t row,
                      std::uint32_t col) {
    // The comparison is exact, so a format spelled "Checkbox" does not count.
    return styles.get(sheet.style_at(row, col)).num_fmt.view() == "checkbox";
}

calvix::Expected<void, CommandError> check_format_style(const model::Style& active,
                                                        const Json& patch) {
    // The merged style is dropped; only whether it could be read matters here.
    auto merged = apply_style_patch(active, patch);
    if (!merged)
        return std::unexpected(CommandError::invalid(kFormatCells, merged.error().message));
    return {};
}

std::uint32_t restyle_index(model::StyleTable& styles, std::uint32_t index, const Json& patch) {
    auto changed = apply_style_patch(styles.get(index), patch);
    // There is no error to return from here, so an unreadable merge shows up only as an unchanged
    // index. check_format_style reports the reader's message, but for the active cell's style
    // alone.
    if (!changed) return index;
    return styles.intern(std::move(*changed));
}

calvix::Expected<std::optional<model::Style>, CommandError> conditional_format_style(
    const Json& style) {
    // This is a success holding an empty optional, which callers must tell apart from the error
    // case.
    if (style.is_null()) return std::optional<model::Style>();
    if (!style.is_object()) {
        return std::unexpected(CommandError::invalid(
            kConditionalFormat, "`style` must be an object, e.g. {\"fill\": \"#FFC7CE\"}"));
    }
    // Keys are checked before any colour is expanded, so an unknown key is reported ahead of a bad
    // colour.
    for (const auto& [key, member] : style.items()) {
        if (std::find(kRuleStyleKeys.begin(), kRuleStyleKeys.end(), key) == kRuleStyleKeys.end())
            return std::unexpected(
                CommandError::invalid_fmt(kConditionalFormat, unknown_key_message(key)));
    }
    // The parameter is const and the expansion writes in place, hence the copy.
    Json expanded = style;
    if (auto ok = expand_shorthands(expanded); !ok) return std::unexpected(ok.error());
    // Merging into a default style means that whatever the rule leaves out has its default value
    // in the result.
    auto merged = apply_style_patch(model::Style(), expanded);
    if (!merged) {
        return std::unexpected(CommandError::invalid(kConditionalFormat, merged.error().message));
    }
    return std::optional<model::Style>(std::move(*merged));
}

}  // namespace calvix::engine
