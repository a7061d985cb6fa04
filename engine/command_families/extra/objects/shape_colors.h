// engine/command_families/extra/objects/shape_colors.h — a drawn shape's fill or outline
// colour ("chart.shapeFill" with kind "shape", "chart.shapeOutline").
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// {kind: "shape", id?, color?}; any other kind runs "chart.formatSelection".
CommandResult shape_fill(Engine& engine, const nlohmann::json& params);
// {id?, color?}
CommandResult shape_outline(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
