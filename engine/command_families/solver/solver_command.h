// engine/command_families/solver/solver_command.h — the handlers of "data.solver" and
// "data.solverReport".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult solver_command(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
