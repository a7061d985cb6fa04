// engine/command_families/whatif/scenarios/scenario_commands.h — adding, listing,
// showing and deleting what-if scenarios; each change is one undo step.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult scenario_add(Engine& engine, const nlohmann::json& params);
CommandResult scenario_manager(Engine& engine, const nlohmann::json& params);
CommandResult scenario_show(Engine& engine, const nlohmann::json& params);
CommandResult scenario_delete(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
