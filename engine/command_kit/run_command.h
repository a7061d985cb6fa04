// engine/command_kit/run_command.h — run_command: the one road by which every
// command runs: lookup, enabled check, the held-document gate, the handler
// under a panic guard, rollback of the groups a failed command opened, the
// recorder and the journal, and the undo bookkeeping.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/command_kit/command_error.h"
#include "engine/command_kit/command_registry.h"

namespace calvix::engine {

class Engine;

// Runs command `id` with `params` (null counts as an empty object), looking
// it up in `registry`.
CommandResult run_command(Engine& engine, std::string_view id, nlohmann::json params,
                          const CommandRegistry& registry = command_registry());

// run_command with `body` in place of the command's own handler: every gate
// and every step before and after the handler stays. For callers that want
// what a query found in another form than its JSON result (the body hands
// that over by its own means and returns a small result or none).
CommandResult run_command_with(Engine& engine, std::string_view id, nlohmann::json params,
                               const CommandHandler& body,
                               const CommandRegistry& registry = command_registry());

// run_command with an error turned into its display text.
[[nodiscard]] calvix::Expected<nlohmann::json, std::string> run_command_text(
    Engine& engine, std::string_view id, nlohmann::json params,
    const CommandRegistry& registry = command_registry());

// Whether a command may run while a paused macro holds the document: as its
// record's `held` says, else only a query.
bool command_allowed_while_held(const CommandDef& def) noexcept;

}  // namespace calvix::engine
