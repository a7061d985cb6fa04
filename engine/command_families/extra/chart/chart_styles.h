// engine/command_families/extra/chart/chart_styles.h — restyling a chart without touching
// its data: a quick layout, a palette for every series, and one series'
// colour.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "engine/command_kit/command_error.h"
#include "model/styles/color.h"

namespace calvix::engine {

class Engine;

// The colour series `index` takes from `palette` (or from `colors` when that
// holds any); none: the automatic colour.
std::optional<model::Color> palette_color(std::span<const model::Color> colors,
                                          std::string_view palette, std::size_t index);

// {chart?, layout?: 1..6} → {"chart": id}.
CommandResult quick_layout(Engine& engine, const nlohmann::json& params);
// {chart?, palette?, colors?} → {"chart": id}.
CommandResult change_chart_colors(Engine& engine, const nlohmann::json& params);
// {chart?, series?, color?} → {"chart": id}.
CommandResult format_selection(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
