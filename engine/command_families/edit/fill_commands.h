// engine/command_families/edit/fill_commands.h — the handlers of the fill commands, each
// working out sheet, source and target and running one fill edit in one
// commit.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"
#include "engine/limits.h"

namespace calvix::engine {

class Engine;

// Fill Down (1, 0), Fill Right (0, 1), Fill Up (−1, 0) and Fill Left (0, −1):
// the first row or column of the range copied across the rest of it.
CommandResult fill_in_direction(Engine& engine, const nlohmann::json& params, int row_step,
                                int col_step);

CommandResult run_fill_down(Engine& engine, const nlohmann::json& params);
CommandResult run_fill_right(Engine& engine, const nlohmann::json& params);
CommandResult run_fill_up(Engine& engine, const nlohmann::json& params);
CommandResult run_fill_left(Engine& engine, const nlohmann::json& params);
CommandResult run_auto_fill(Engine& engine, const nlohmann::json& params);
CommandResult run_fill_series(Engine& engine, const nlohmann::json& params);
CommandResult run_flash_fill(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
