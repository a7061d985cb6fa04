// engine/command_families/sheet/tabs/tab_commands.h — the handlers of the sheet tab
// commands: inserting, deleting, renaming, moving, copying, hiding, showing,
// activating and colouring sheets. Private to the sheet structure family.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult insert_sheet_command(Engine& engine, const nlohmann::json& params);
CommandResult delete_sheet_command(Engine& engine, const nlohmann::json& params);
CommandResult rename_sheet_command(Engine& engine, const nlohmann::json& params);
CommandResult move_sheet_command(Engine& engine, const nlohmann::json& params);
CommandResult hide_sheet_command(Engine& engine, const nlohmann::json& params);
CommandResult unhide_sheet_command(Engine& engine, const nlohmann::json& params);
CommandResult activate_sheet_command(Engine& engine, const nlohmann::json& params);
CommandResult tab_color_command(Engine& engine, const nlohmann::json& params);
CommandResult next_sheet_command(Engine& engine, const nlohmann::json& params);
CommandResult previous_sheet_command(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
