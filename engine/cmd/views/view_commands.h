// engine/cmd/views/view_commands.h — the custom-view and watch-window
// handlers. Private to engine/cmd/views.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/commands/command_error.h"
#include "engine/commands/command_registry.h"

namespace calvix::engine {

class Engine;

CommandResult custom_views(Engine& engine, const nlohmann::json& params);
CommandResult watch_window(Engine& engine, const nlohmann::json& params);
// Shows a saved view: its sheet, selection and zoom through their commands,
// looked up in `registry`, then its frozen panes.
CommandResult show_custom_view(Engine& engine, const nlohmann::json& view,
                               const CommandRegistry& registry = command_registry());

}  // namespace calvix::engine
