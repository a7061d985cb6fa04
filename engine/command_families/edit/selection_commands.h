// engine/command_families/edit/selection_commands.h — the selection commands, and what
// Go To and the custom views share with them. Private to engine/command_families/edit and
// engine/command_families/views.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "core/cell_ref.h"
#include "engine/command_kit/command_error.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

class Engine;

// On a protected sheet, whether the protection lets the cell be selected
// (by its locked flag); every cell of an unprotected sheet is selectable.
bool may_select_cell(const model::Workbook& workbook, std::size_t sheet, CellRef cell);

namespace edit {

using Json = nlohmann::json;

CommandResult select_all(Engine& engine, const Json& params);
CommandResult select_column(Engine& engine, const Json& params);
CommandResult select_row(Engine& engine, const Json& params);
CommandResult select_current_region(Engine& engine, const Json& params);
CommandResult selection_set(Engine& engine, const Json& params);
CommandResult selection_move(Engine& engine, const Json& params);
CommandResult selection_next(Engine& engine, const Json& params);

}  // namespace edit
}  // namespace calvix::engine
