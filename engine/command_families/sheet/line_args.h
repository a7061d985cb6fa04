// engine/command_families/sheet/line_args.h — what the commands on whole rows and columns
// share: reading the lines a command works on, the protection check of
// inserting or deleting lines, and forgetting the copied cells after a
// structural edit.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

inline constexpr std::string_view kProtectedSheet =
    "The cell or chart you're trying to change is on a protected sheet.";

struct LineRange {
    std::uint32_t first = 0;
    std::uint32_t count = 1;
};

// The rows (`columns` false) or columns a command works on: the axis key
// ("rows" or "cols") or else "range" as text, else the selection's last
// range (the active cell when it has none); a whole-number "count"
// replaces the count, and a count of 0 is 1.
[[nodiscard]] calvix::Expected<LineRange, CommandError> line_span_arg(const Engine& engine,
                                                                      const nlohmann::json& params,
                                                                      bool columns);

// "count" when it is a JSON number written as a whole number ≥ 0 (capped at
// the largest 32-bit value), else none.
std::optional<std::uint32_t> count_param(const nlohmann::json& params);

// The refusal of a protected sheet.
CommandError protected_sheet_error();

// Whether the command's sheet lets `count` lines from `first` be inserted or
// deleted: an unprotected sheet always; a protected one needs the allowance,
// and a deletion also needs every line style and stored cell of the lines
// unlocked.
[[nodiscard]] calvix::Expected<void, CommandError> check_line_protection(
    const Engine& engine, const nlohmann::json& params, bool columns, std::uint32_t first,
    std::uint32_t count, bool insert);

// Drops the engine's copied cells when they came from the active document:
// a structural edit may have moved them.
void clear_clipboard_for_active_document(Engine& engine) noexcept;

}  // namespace calvix::engine
