// engine/command_families/extra/objects/table_resize.h — "table.resize": a table of the
// active sheet takes a new range, its columns rebuilt from the new header
// row by name. Private to engine/cmd.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>

#include "core/cell_ref.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;
struct Transaction;

// {table?, range} → null.
CommandResult table_resize(Engine& engine, const nlohmann::json& params);

// The edit: table `position` of sheet `sheet` takes `range` (corners
// ordered), a column found by its header text keeping all it had. No cell is
// written; the commit is marked structural.
[[nodiscard]] calvix::Expected<void, CommandError> resize_table_commit(Transaction& tx,
                                                                       std::size_t sheet,
                                                                       const RangeRef& range,
                                                                       std::size_t position);

}  // namespace calvix::engine
