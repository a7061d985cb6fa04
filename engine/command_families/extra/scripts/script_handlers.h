// engine/command_families/extra/scripts/script_handlers.h — workbook scripts: named lists
// of commands kept in the workbook's hidden name "_qv_scripts", run on demand
// under the trust rule, recorded from the journal.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/command_kit/command_error.h"
#include "engine/limits.h"

namespace calvix::engine {

class Engine;

// The hidden name holding the script store.
inline constexpr std::string_view kScriptStoreName = "_qv_scripts";

CommandResult new_script(Engine& engine, const nlohmann::json& params);
CommandResult delete_script(Engine& engine, const nlohmann::json& params);
CommandResult all_scripts(Engine& engine, const nlohmann::json& params);
CommandResult trust_scripts(Engine& engine, const nlohmann::json& params);
CommandResult run_script(Engine& engine, const nlohmann::json& params);
CommandResult record_actions(Engine& engine, const nlohmann::json& params);
CommandResult stop_action(Engine& engine, const nlohmann::json& params);

// Stop Action undoes what another action began, so it runs only on its own.
std::optional<std::string> stop_action_enabled(const Engine& engine);

}  // namespace calvix::engine
