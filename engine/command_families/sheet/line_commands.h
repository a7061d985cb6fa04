// engine/command_families/sheet/line_commands.h — the handlers of the sheet structure
// family for rows, columns and cells, and the two routines the whole-line
// forms share. Private to the family.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::model {
struct Table;
}

namespace calvix::engine {

class Engine;

// Inserts blank whole rows (`columns` false) or columns into the command's
// sheet, or deletes them; the whole workbook follows.
CommandResult insert_lines(Engine& engine, const nlohmann::json& params, bool columns);
CommandResult delete_lines(Engine& engine, const nlohmann::json& params, bool columns);

// Intervals of lines (first, last) ordered, merged where they overlap or
// touch.
std::vector<std::pair<std::uint32_t, std::uint32_t>> merge_line_intervals(
    std::vector<std::pair<std::uint32_t, std::uint32_t>> intervals);

// Passes unless shifting the cells beside `block` (across the rows when
// `horizontal`, else along the columns) would move part of a table.
[[nodiscard]] calvix::Expected<void, CommandError> check_table_shift(
    const std::vector<model::Table>& tables, const RangeRef& block, bool horizontal, bool insert);

CommandResult insert_rows_command(Engine& engine, const nlohmann::json& params);
CommandResult insert_columns_command(Engine& engine, const nlohmann::json& params);
CommandResult delete_rows_command(Engine& engine, const nlohmann::json& params);
CommandResult delete_columns_command(Engine& engine, const nlohmann::json& params);
CommandResult insert_cells_command(Engine& engine, const nlohmann::json& params);
CommandResult delete_cells_command(Engine& engine, const nlohmann::json& params);
CommandResult move_columns_command(Engine& engine, const nlohmann::json& params);
CommandResult insert_copied_cells_command(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
