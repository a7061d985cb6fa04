// engine/cmd/insert/source_range.h — the range a command that makes a new table
// or chart starts from when it is not told one: the last selected range, or
// the block of data around the active cell when that range is a single cell.
#pragma once

#include <expected>
#include <nlohmann/json_fwd.hpp>

#include "core/cell_ref.h"
#include "engine/commands/command_error.h"

namespace calvix::engine {

class Engine;

// The first range of "range" when the key is present (A1:A1 for none); else
// the last selected range, or the current region around the active cell
// when that range is one cell.
[[nodiscard]] std::expected<RangeRef, CommandError> source_range_arg(const Engine& engine,
                                                                     const nlohmann::json& params);

}  // namespace calvix::engine
