// engine/command_families/edit/format_painter.h — the handlers of the format painter.
// Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

namespace edit {

using Json = nlohmann::json;

CommandResult format_painter(Engine& engine, const Json& params);

}  // namespace edit
}  // namespace calvix::engine
