// engine/command_families/insert/chart_insert.h — making a new chart from the data on a
// sheet: its preparation (checks and defaults), its default title, and the
// commands "insert.chart" and "insert.recommendedCharts".
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/objects/chart.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

class Engine;

// The sheet name in reference form, "!" and the range in plain A1 form
// ('Q1 Sales'!B2:E14).
std::string chart_source_text(std::string_view sheet_name, const RangeRef& range);

// The given title; else, for a chart of one series, that series' name
// evaluated on `sheet` at `at` (none when it has no name); else "Chart Title".
std::optional<std::string> default_chart_title(const std::optional<std::string>& title,
                                               const model::Chart& chart,
                                               const model::Workbook& workbook, std::size_t sheet,
                                               CellRef at);

// The target sheet and the complete new chart; changes nothing.
[[nodiscard]] calvix::Expected<std::pair<std::size_t, model::Chart>, CommandError>
prepare_insert_chart(const Engine& engine, const nlohmann::json& params);

// {range?, sheet?, type?, subtype?, title?, at?, width?, height?, mode?} →
// {"chart": id}.
CommandResult insert_chart(Engine& engine, const nlohmann::json& params);
// insert_chart with "type" "auto" unless the parameters hold a "type".
CommandResult insert_recommended_charts(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
