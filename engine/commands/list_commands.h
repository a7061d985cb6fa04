// engine/commands/list_commands.h — CommandInfo, the descriptor of a command
// for listings, and "app.commands", which lists the registry with each
// command's availability now.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/command_def.h"

namespace calvix::engine {

struct CommandInfo {
    std::string id;
    std::string label;
    std::vector<std::string> menu;
    std::optional<std::string> shortcut;
    std::string params;
    bool enabled = false;
    std::optional<std::string> disabled_reason;  // present when the check failed
};

// The descriptor of `def`, its enabled check run against the engine now.
CommandInfo command_info(const CommandDef& def, const Engine& engine);

// The descriptor as a JSON object (keys in byte order; "shortcut" null when
// there is none, "disabled_reason" only when the check failed).
nlohmann::json command_info_json(const CommandInfo& info);

// "app.commands": every command of the registry, in order, as descriptors;
// {"search": text} keeps those whose id or label, with A to Z lowered,
// contains the text with A to Z lowered. Every check runs, also for the
// records the search drops.
CommandResult list_commands(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
