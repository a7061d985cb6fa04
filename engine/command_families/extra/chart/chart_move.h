// engine/command_families/extra/chart/chart_move.h — the Chart Design tab's "chart.move"
// (to another sheet or anchor cell) and "chart.changeType" (carried out by
// "chart.set"), and the one way the chart design commands edit their chart.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/expected.h"
#include "core/function_ref.h"
#include "engine/command_kit/command_error.h"
#include "model/objects/chart.h"

namespace calvix::engine {

class Engine;

// The lookup message of the chart design commands.
inline constexpr std::string_view kNoChartOnSheet = "no chart on this sheet";

using ChartEdit = FunctionRef<calvix::Expected<void, CommandError>(model::Chart&)>;

// Finds the chart the parameters name on the active sheet ("no chart on this
// sheet"), runs `edit` on it inside one commit and answers {"chart": id}; an
// edit that fails keeps nothing.
CommandResult commit_chart_edit(Engine& engine, const nlohmann::json& params, ChartEdit edit);

// {chart?, sheet?: name, at?} → null.
CommandResult move_chart(Engine& engine, const nlohmann::json& params);
// "chart.set" with the same parameters.
CommandResult change_chart_type(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
