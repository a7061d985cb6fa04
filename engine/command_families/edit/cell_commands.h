// engine/command_families/edit/cell_commands.h — the handlers of the cell-entry commands: Enter
// Cell, Set Values, Fill Range With Input and Edit Cell. Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

namespace edit {

using Json = nlohmann::json;

CommandResult cell_set(Engine& engine, const Json& params);
CommandResult range_fill(Engine& engine, const Json& params);
CommandResult range_set_values(Engine& engine, const Json& params);
CommandResult begin_edit(Engine& engine, const Json& params);

}  // namespace edit
}  // namespace calvix::engine
