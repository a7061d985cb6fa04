// engine/commands/run_command.h — run_command: the one road by which every
// command runs: lookup, enabled check, the held-document gate, the handler
// under a panic guard, rollback of the groups a failed command opened, the
// recorder and the journal, and the undo bookkeeping.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/commands/command_error.h"
#include "engine/commands/command_registry.h"

namespace calvix::engine {

class Engine;

// Runs command `id` with `params` (null counts as an empty object), looking
// it up in `registry`.
CommandResult run_command(Engine& engine, std::string_view id, nlohmann::json params,
                          const CommandRegistry& registry = command_registry());

// run_command with an error turned into its display text.
std::expected<nlohmann::json, std::string> run_command_text(
    Engine& engine, std::string_view id, nlohmann::json params,
    const CommandRegistry& registry = command_registry());

// Whether a command may run while a paused macro holds the document.
bool command_allowed_while_held(std::string_view id, bool query) noexcept;

}  // namespace calvix::engine
