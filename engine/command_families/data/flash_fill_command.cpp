// engine/command_families/data/flash_fill_command.cpp — Flash Fill from the data tools.
#include "engine/command_families/data/flash_fill_command.h"

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"

namespace calvix::engine {

CommandResult data_flash_fill(Engine& engine, const nlohmann::json& params) {
    return run_command(engine, command_ids::kEditFlashFill, params);
}

}  // namespace calvix::engine
