// engine/command_kit/param_readers.h — the readers that turn a command's JSON
// parameters into a target sheet, a cell, ranges, columns, an anchor mode or
// a plain typed value, with the same fallbacks and error texts wherever they
// are used.
//
// Only a JSON object carries parameters: for any other value every reader
// behaves as if the key were absent. Readers never change the workbook and
// never fail by exception, whatever the parameters hold.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/objects/anchor.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

class Engine;

// The sheet a command works on: "sheet" (a name or an index), else the sheet
// part of "range" or "cell", else the active sheet.
[[nodiscard]] calvix::Expected<std::size_t, CommandError> sheet_arg(const Engine& engine,
                                                                    const nlohmann::json& params);
// The cell under `key` (none when absent or null); a sheet prefix must name
// sheet `sheet`.
[[nodiscard]] calvix::Expected<std::optional<CellRef>, CommandError> cell_arg(
    const Engine& engine, const nlohmann::json& params, std::string_view key, std::size_t sheet);
// cell_arg on the active sheet.
[[nodiscard]] calvix::Expected<std::optional<CellRef>, CommandError> cell_arg_active(
    const Engine& engine, const nlohmann::json& params, std::string_view key);
// The ranges of "range" (or "cell"), comma-separated, else the selection's.
[[nodiscard]] calvix::Expected<std::vector<RangeRef>, CommandError> ranges_arg(
    const Engine& engine, const nlohmann::json& params);
// A range, or a lone column ("C") or row ("7") read as the whole line.
std::optional<RangeRef> parse_range_arg(std::string_view text);
// What param_range takes besides a range ("A1:B2", "B3").
enum class LoneLine : std::uint8_t {
    Refused,  // nothing else
    Whole,    // a lone column or row, as parse_range_arg reads it
};
// The range under `key`, no sheet prefix; none when absent, not a text or not
// a range.
std::optional<RangeRef> param_range(const nlohmann::json& params, std::string_view key,
                                    LoneLine lines = LoneLine::Refused);
// A range with an optional sheet prefix, whole lines clipped to the used
// range; errors name `param`.
[[nodiscard]] calvix::Expected<std::pair<std::size_t, RangeRef>, CommandError> parse_range_param(
    const model::Workbook& workbook, std::string_view text, std::string_view param);
// A column given relative to `first` (a non-negative whole number) or as
// letters (absolute).
std::optional<std::uint32_t> parse_column_param(const nlohmann::json& value, std::uint32_t first);
// parse_column_param of each item, skipping those that give none.
std::vector<std::uint32_t> parse_column_list(const nlohmann::json& values, std::uint32_t first);

// What param_member makes of a member that holds null.
enum class NullIs : std::uint8_t {
    Value,   // a member like any other
    Absent,  // as if the key were missing
};
// The member under `key`; none when `params` is not an object or has no such
// key.
const nlohmann::json* param_member(const nlohmann::json& params, std::string_view key,
                                   NullIs null = NullIs::Value);
// What param_str gives of a text.
enum class TextForm : std::uint8_t {
    AsIs,      // the text as given, empty included
    NonEmpty,  // an empty text reads as absent
    Trimmed,   // white space cut from both ends; a blank text reads as absent
};
// The text under `key`; none when absent or of another type.
std::optional<std::string_view> param_str(const nlohmann::json& params, std::string_view key,
                                          TextForm form = TextForm::AsIs);

// How param_bool takes a member that is not a JSON boolean.
enum class BoolType : std::uint8_t {
    Exact,   // any other value reads as absent
    Truthy,  // a number is true unless 0; a text is true when "1" or "true" in any case; any
             // other value is false
    Strict,  // any other value gives none, whatever `absent` says, for the command to refuse
};
// The boolean under `key`. Absent or null gives `absent`: none where the
// command keeps what is there, else the false or default it documents.
std::optional<bool> param_bool(const nlohmann::json& params, std::string_view key,
                               std::optional<bool> absent = std::nullopt,
                               BoolType type = BoolType::Exact);
std::optional<double> param_f64(const nlohmann::json& params, std::string_view key);
// A JSON number that is a whole number ≥ 0: an integer, or a floating
// number without a fraction (a number box gives 1.0 for the 1 typed) that
// fits 64 bits. A fraction, a negative number and any other value give none.
std::optional<std::uint64_t> whole_number_value(const nlohmann::json& value);
// whole_number_value of the member under `key`, held to 32 bits.
std::optional<std::uint32_t> param_u32(const nlohmann::json& params, std::string_view key);
// A colour number from a text: leading '#' characters skipped, then
// hexadecimal digits (either case) after an optional '+', fitting 32 bits
// (not limited to 24). Anything else, a non-text included, gives none.
std::optional<std::uint32_t> hex_color_arg(const nlohmann::json& value);
// "mode", else "anchorMode", normalised and looked up.
std::optional<model::AnchorMode> anchor_mode_arg(const nlohmann::json& params);

}  // namespace calvix::engine
