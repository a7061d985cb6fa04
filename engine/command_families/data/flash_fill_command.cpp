// engine/cmd/data/flash_fill_command.cpp — Flash Fill from the data tools.
#include "engine/cmd/data/flash_fill_command.h"

#include <nlohmann/json.hpp>

#include "engine/cmd/command_ids.h"
#include "engine/commands/run_command.h"

namespace calvix::engine {

CommandResult data_flash_fill(Engine& engine, const nlohmann::json& params) {
    return run_command(engine, command_ids::kEditFlashFill, params);
}

}  // namespace calvix::engine
