// engine/cmd/views/view_commands.h — the custom-view and watch-window
// handlers. Private to engine/cmd/views.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/commands/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult custom_views(Engine& engine, const nlohmann::json& params);
CommandResult watch_window(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
