// engine/cmd/edit/handler_list.h — the handler functions of the editing
// commands, one per command id, each defined in the file of its concern.
// Private to engine/cmd/edit.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/commands/command_error.h"

namespace calvix::engine {

// Declares the handlers that the table in edit_handlers.cpp binds to command ids. They share one
// signature, the engine and the JSON parameters in and a CommandResult out, so one table type can
// hold them all. Engine and the JSON type are only forward-declared here, so a file that defines a
// handler must include their full headers.
class Engine;

namespace edit {

using Json = nlohmann::json;

// cell_commands.cpp
CommandResult cell_set(Engine& engine, const Json& params);
// Enters one input in all selected cells, whereas range_set_values takes a grid of values.
CommandResult range_fill(Engine& engine, const Json& params);
CommandResult range_set_values(Engine& engine, const Json& params);
CommandResult begin_edit(Engine& engine, const Json& params);
// selection_commands.cpp
CommandResult select_all(Engine& engine, const Json& params);
CommandResult select_column(Engine& engine, const Json& params);
CommandResult select_row(Engine& engine, const Json& params);
CommandResult select_current_region(Engine& engine, const Json& params);
CommandResult selection_set(Engine& engine, const Json& params);
CommandResult selection_move(Engine& engine, const Json& params);
CommandResult selection_next(Engine& engine, const Json& params);
// go_to.cpp
CommandResult go_to(Engine& engine, const Json& params);
CommandResult go_to_special(Engine& engine, const Json& params);
// undo_redo.cpp
CommandResult undo(Engine& engine, const Json& params);
// The record of redo is checked by RowCheck::CanRedo, that of undo by CanUndo.
CommandResult redo(Engine& engine, const Json& params);
// clear_commands.cpp
CommandResult clear_all(Engine& engine, const Json& params);
CommandResult clear_formats(Engine& engine, const Json& params);
CommandResult clear_contents(Engine& engine, const Json& params);
CommandResult clear_comments(Engine& engine, const Json& params);
CommandResult clear_hyperlinks(Engine& engine, const Json& params);
// find_replace.cpp
CommandResult find(Engine& engine, const Json& params);
// Its record has neither the RecordOnly flag nor the WhileHeld::Allowed that find carries.
CommandResult replace(Engine& engine, const Json& params);
// format_painter.cpp
CommandResult format_painter(Engine& engine, const Json& params);

}  // namespace edit
}  // namespace calvix::engine
