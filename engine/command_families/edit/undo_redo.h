// engine/command_families/edit/undo_redo.h — the handlers of Undo and Redo.
// Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

namespace edit {

using Json = nlohmann::json;

CommandResult undo(Engine& engine, const Json& params);
CommandResult redo(Engine& engine, const Json& params);

}  // namespace edit
}  // namespace calvix::engine
