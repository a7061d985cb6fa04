// engine/cmd/page_layout/page_layout_commands.h — the handlers of the Page
// Layout ribbon's page setup groups. Private to engine/cmd/page_layout.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/commands/command_error.h"

namespace calvix::engine {

class Engine;

namespace page_layout {

// Each changes one group of the active sheet's page setup, ignoring or
// replacing what it cannot use, and returns null.
CommandResult orientation(Engine& engine, const nlohmann::json& params);
CommandResult size(Engine& engine, const nlohmann::json& params);
CommandResult margins(Engine& engine, const nlohmann::json& params);
CommandResult scale_to_fit(Engine& engine, const nlohmann::json& params);

}  // namespace page_layout

}  // namespace calvix::engine
