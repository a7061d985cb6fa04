// engine/command_families/analysis/toolpak_command.h — "data.analysisToolPak": picks one
// of the thirteen Data Analysis tools by id or label, lists them when none is
// named, and writes the tool's report as static values below and right of an
// output cell or on a new sheet, as one undo step.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string_view>

#include "core/expected.h"
#include "engine/command_families/analysis/toolpak_tools.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

struct ToolPakTool {
    std::string_view id;
    std::string_view label;
    ToolResult (*run)(const Engine&, const nlohmann::json&);
};

// The tools in listing and matching order.
std::span<const ToolPakTool> toolpak_tools();

// The tool a request names: its letters and digits compared without case
// with each id, then each label; null when none matches.
const ToolPakTool* find_toolpak_tool(std::string_view request);

struct ReportExtent {
    std::uint64_t rows = 1;
    std::uint64_t cols = 1;
};
// 1 + the largest row and column among the grid's cells (1 × 1 without
// cells); "the report is too large" above 4,000,000 cells.
[[nodiscard]] calvix::Expected<ReportExtent, CommandError> report_extent(const ReportGrid& grid);

// The command's handler.
CommandResult analysis_toolpak(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
