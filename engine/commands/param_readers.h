// engine/commands/param_readers.h — the readers that turn a command's JSON
// parameters into a target sheet, a cell, ranges, columns, an anchor mode or
// a plain typed value, with the same fallbacks and error texts wherever they
// are used.
//
// Only a JSON object carries parameters: for any other value every reader
// behaves as if the key were absent. Readers never change the workbook and
// never fail by exception, whatever the parameters hold.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "engine/commands/command_error.h"
#include "model/objects/anchor.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

class Engine;

// The sheet a command works on: "sheet" (a name or an index), else the sheet
// part of "range" or "cell", else the active sheet.
[[nodiscard]] std::expected<std::size_t, CommandError> sheet_arg(const Engine& engine,
                                                                 const nlohmann::json& params);
// The cell under `key` (none when absent or null); a sheet prefix must name
// sheet `sheet`.
[[nodiscard]] std::expected<std::optional<CellRef>, CommandError> cell_arg(
    const Engine& engine, const nlohmann::json& params, std::string_view key, std::size_t sheet);
// cell_arg on the active sheet.
[[nodiscard]] std::expected<std::optional<CellRef>, CommandError> cell_arg_active(
    const Engine& engine, const nlohmann::json& params, std::string_view key);
// The ranges of "range" (or "cell"), comma-separated, else the selection's.
[[nodiscard]] std::expected<std::vector<RangeRef>, CommandError> ranges_arg(
    const Engine& engine, const nlohmann::json& params);
// A range, or a lone column ("C") or row ("7") read as the whole line.
std::optional<RangeRef> parse_range_arg(std::string_view text);
// A range with an optional sheet prefix, whole lines clipped to the used
// range; errors name `param`.
[[nodiscard]] std::expected<std::pair<std::size_t, RangeRef>, CommandError> parse_range_param(
    const model::Workbook& workbook, std::string_view text, std::string_view param);
// A column given relative to `first` (a non-negative whole number) or as
// letters (absolute).
std::optional<std::uint32_t> parse_column_param(const nlohmann::json& value, std::uint32_t first);
// parse_column_param of each item, skipping those that give none.
std::vector<std::uint32_t> parse_column_list(const nlohmann::json& values, std::uint32_t first);

std::optional<std::string_view> param_str(const nlohmann::json& params, std::string_view key);
std::optional<bool> param_bool(const nlohmann::json& params, std::string_view key);
std::optional<double> param_f64(const nlohmann::json& params, std::string_view key);
std::optional<std::uint32_t> param_u32(const nlohmann::json& params, std::string_view key);
// A colour number from a text: leading '#' characters skipped, then
// hexadecimal digits (either case) after an optional '+', fitting 32 bits
// (not limited to 24). Anything else, a non-text included, gives none.
std::optional<std::uint32_t> hex_color_arg(const nlohmann::json& value);
// "mode", else "anchorMode", normalised and looked up.
std::optional<model::AnchorMode> anchor_mode_arg(const nlohmann::json& params);

}  // namespace calvix::engine
