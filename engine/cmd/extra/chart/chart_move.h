// engine/cmd/extra/chart/chart_move.h — the Chart Design tab's "chart.move"
// (to another sheet or anchor cell) and "chart.changeType" (carried out by
// "chart.set").
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/commands/command_error.h"

namespace calvix::engine {

class Engine;

// The lookup message of the chart design commands.
inline constexpr std::string_view kNoChartOnSheet = "no chart on this sheet";

// {chart?, sheet?: name, at?} → null.
CommandResult move_chart(Engine& engine, const nlohmann::json& params);
// "chart.set" with the same parameters.
CommandResult change_chart_type(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
