// engine/command_families/insert/table_args.h — how the table commands find the table or
// the range they act on, the rules for table names, and handing a command's
// parameters on with one key set. Private to engine/cmd.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/workbook.h"

namespace calvix::engine {

class Engine;

// The table a command acts on: "table" when it is a text (any sheet, ASCII
// case ignored), else the first table of the active sheet holding the active
// cell.
[[nodiscard]] calvix::Expected<model::TableLocation, CommandError> resolve_table_param(
    const Engine& engine, const nlohmann::json& params);

// The range a new table or chart covers: the first range of "range" when the
// key is there, else the selection's last range, else (one cell selected) the
// current region around the active cell.
[[nodiscard]] calvix::Expected<RangeRef, CommandError> source_range_arg(
    const Engine& engine, const nlohmann::json& params);

// 1 to 255 letters, digits, '.' and '_', starting with a letter, '_' or '\',
// and neither an A1 nor an R1C1 reference.
bool is_valid_table_name(std::string_view name);
// "R", "r12", "RC", "R1C1", "C", "c7": an R1C1 reference and nothing else.
bool is_r1c1_reference(std::string_view text) noexcept;

// The first of Table1, Table2, … that no table of the workbook is named.
std::string next_table_name(const model::Workbook& workbook);

// Whether the first row of `range` on sheet `sheet` shows only texts and the
// range has at least two rows.
bool detect_header_row(const model::Workbook& workbook, std::size_t sheet, const RangeRef& range);

// Whether a defined name of any scope equals `name`, ASCII case ignored.
bool defined_name_exists(const model::Workbook& workbook, std::string_view name);

// A copy of `params` (an empty object when they are not one) with `key` set.
nlohmann::json with_param(const nlohmann::json& params, std::string_view key, nlohmann::json value);

// The range with its corners ordered.
RangeRef ordered(const RangeRef& range) noexcept;
// Whether two ranges, whatever the order of their corners, share a cell.
bool ranges_meet(const RangeRef& a, const RangeRef& b) noexcept;
// Whether the range, whatever the order of its corners, holds the cell.
bool range_holds(const RangeRef& range, std::uint32_t row, std::uint32_t col) noexcept;

inline constexpr std::string_view kInvalidTableName = "The name that you entered is not valid.";
inline constexpr std::string_view kTableNameTaken =
    "The name entered already exists. Enter a unique name.";

}  // namespace calvix::engine
