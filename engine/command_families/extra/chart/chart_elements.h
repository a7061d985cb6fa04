// engine/command_families/extra/chart/chart_elements.h — "chart.addElement": one element of
// a chart switched on or off (title, legend, data labels, gridlines, axis
// titles, smoothed lines), or trendlines added to or removed from its series.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/objects/chart.h"

namespace calvix::engine {

class Engine;

// The trendline that "type", "order", "period", "forward", "backward",
// "displayEquation" and "displayRSquared" describe.
[[nodiscard]] calvix::Expected<model::Trendline, CommandError> trendline_arg(
    const nlohmann::json& params);

// {chart?, element?, on?, position?, series?, type?, …} → {"chart": id}.
CommandResult add_chart_element(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
