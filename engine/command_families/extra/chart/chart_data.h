// engine/command_families/extra/chart/chart_data.h — "chart.selectData": a chart's series
// rebuilt from a new source range, its category labels set or cleared, and
// series removed by index, in one step.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// {chart?, range?, byRows?, categories?, removeSeries?} → {"chart": id}.
CommandResult select_chart_data(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
