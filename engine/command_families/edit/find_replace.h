// engine/command_families/edit/find_replace.h — the handlers of Find and Replace.
// Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

namespace edit {

using Json = nlohmann::json;

CommandResult find(Engine& engine, const Json& params);
CommandResult replace(Engine& engine, const Json& params);

}  // namespace edit
}  // namespace calvix::engine
