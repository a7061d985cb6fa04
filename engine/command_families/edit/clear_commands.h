// engine/command_families/edit/clear_commands.h — the handlers of the Clear commands: all, formats,
// contents, comments and hyperlinks. Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

namespace edit {

using Json = nlohmann::json;

CommandResult clear_all(Engine& engine, const Json& params);
CommandResult clear_formats(Engine& engine, const Json& params);
CommandResult clear_contents(Engine& engine, const Json& params);
CommandResult clear_comments(Engine& engine, const Json& params);
CommandResult clear_hyperlinks(Engine& engine, const Json& params);

}  // namespace edit
}  // namespace calvix::engine
