// engine/command_families/insert/chart_edit.h — the one lookup of the chart a chart command
// edits, and the commands that change, lay out again or remove an existing
// chart: "chart.set", "chart.switchRowColumn" and "chart.delete".
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/objects/chart.h"

namespace calvix::engine {

class Engine;

// The chart a command edits, as (sheet index, index in the sheet's charts):
// only the active sheet is searched; "chart" as a non-negative JSON integer
// (saturated at 4,294,967,295) names the first chart with that id, anything
// else the last chart. None found: InvalidParams("chart", `not_found`), the
// caller's own wording ("no such chart" or "no chart on this sheet").
[[nodiscard]] calvix::Expected<std::pair<std::size_t, std::size_t>, CommandError> find_chart(
    const Engine& engine, const nlohmann::json& params, std::string_view not_found);

// The source range text and orientation read back from the series' reference
// texts: none unless every text is one reference on one and the same sheet.
std::optional<std::pair<std::string, bool>> derive_chart_source(
    const std::vector<model::Series>& series);

CommandResult chart_set(Engine& engine, const nlohmann::json& params);
CommandResult chart_switch_row_column(Engine& engine, const nlohmann::json& params);
CommandResult chart_delete(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
