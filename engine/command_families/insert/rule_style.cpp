// engine/command_families/insert/rule_style.cpp — the style a new conditional-format rule
// carries, and the presets.
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/command_families/format/style_args.h"
#include "engine/command_families/insert/cond_format_handlers.h"

namespace calvix::engine {

// Turns a conditional-format rule's JSON into the style it applies. build_rule_style prefers an
// explicit "style" member, which it hands to conditional_format_style, and otherwise passes a
// preset name to preset_style. Preset names are matched exactly, and whatever matches no branch
// gets the light red fill with dark red text, so a misspelt preset still yields a visible style.
model::Style preset_style(std::string_view name) {
    using model::Color;
    model::Style style;
    const auto fill = [&](std::uint32_t rgb) {
        style.fill = {model::PatternType::Solid, Color::rgb(rgb), Color::automatic()};
    };
    if (name == "lightRedFill") {
        fill(0xFFC7CE);
    } else if (name == "redText") {
        style.font.color = Color::rgb(0x9C0006);
    } else if (name == "yellowFill" || name == "yellowFillDarkYellowText") {
        fill(0xFFEB9C);
        style.font.color = Color::rgb(0x9C5700);
    } else if (name == "greenFill" || name == "greenFillDarkGreenText") {
        fill(0xC6EFCE);
        style.font.color = Color::rgb(0x006100);
    } else if (name == "redBorder") {
        const model::BorderLine line{model::BorderStyle::Thin, Color::rgb(0xC00000)};
        style.borders.left = style.borders.right = style.borders.top = style.borders.bottom = line;
    } else {
        // Serves "lightRedFillDarkRedText", the default name, as well as unknown names.
        fill(0xFFC7CE);
        style.font.color = Color::rgb(0x9C0006);
    }
    return style;
}

calvix::Expected<model::Style, CommandError> build_rule_style(const nlohmann::json& rule) {
    const nlohmann::json* style = nullptr;
    // A null "style" counts as absent, so the preset still applies.
    if (rule.is_object())
        if (const auto it = rule.find("style"); it != rule.end() && !it->is_null()) style = &*it;
    if (!style) {
        std::string_view name = "lightRedFillDarkRedText";
        if (rule.is_object())
            if (const auto it = rule.find("preset"); it != rule.end() && it->is_string())
                name = it->get_ref<const std::string&>();
        return preset_style(name);
    }
    auto built = conditional_format_style(*style);
    if (!built) return std::unexpected(built.error());
    // A style argument that parses to nothing gives a default style, not the preset, because the
    // caller did supply one.
    return built->value_or(model::Style());
}

}  // namespace calvix::engine
