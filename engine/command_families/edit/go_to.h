// engine/command_families/edit/go_to.h — the handlers of Go To and Go To Special.
// Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

namespace edit {

using Json = nlohmann::json;

CommandResult go_to(Engine& engine, const Json& params);
CommandResult go_to_special(Engine& engine, const Json& params);

}  // namespace edit
}  // namespace calvix::engine
