// engine/command_families/page_layout/theme.h — the built-in theme presets,
// "pageLayout.theme", which sets a workbook's theme name, colours and fonts,
// and "pageLayout.themeEffects", which sets its effects preset.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string_view>

#include "engine/command_kit/command_error.h"
#include "model/styles/theme.h"

namespace calvix::engine {

class Engine;

// A preset of the theme gallery: a name and twelve colours in theme-index
// order. Presets carry no fonts.
struct ThemePreset {
    std::string_view name;
    std::array<std::uint32_t, model::kThemeColorCount> colors;
};

// The seven presets in gallery order; the first is a new workbook's theme.
std::span<const ThemePreset> theme_presets();

namespace page_layout {

CommandResult theme(Engine& engine, const nlohmann::json& params);
// Stores the preset `name` in the theme and changes nothing else.
CommandResult theme_effects(Engine& engine, const nlohmann::json& params);

}  // namespace page_layout

}  // namespace calvix::engine
