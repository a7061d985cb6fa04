// engine/command_families/data/flash_fill_command.h — "data.flashFill": the Data tab's
// Flash Fill, which runs the editing command "edit.flashFill" so the two
// always behave alike.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult data_flash_fill(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
