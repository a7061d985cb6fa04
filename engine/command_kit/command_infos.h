// engine/command_kit/command_infos.h — CommandInfo: what a reader outside the
// engine learns of one command (id, label, menu path, shortcut, parameter
// text) and whether it can run right now, built afresh from the registry and
// the engine on every request and never stored.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_kit/command_def.h"

namespace calvix::engine {

struct CommandInfo {
    // The registry's texts are borrowed: they live as long as the program.
    std::vector<std::string_view> menu;
    std::optional<std::string> disabled_reason;  // the check's reason, when it refused
    std::string_view id;
    std::string_view label;
    std::string_view params;
    std::optional<std::string_view> shortcut;
    bool enabled = false;  // exactly when there is no disabled_reason

    // The descriptor of `def`, its enabled check run once against `engine`.
    static CommandInfo from_def(const CommandDef& def, const Engine& engine);
};

// One descriptor per record, in the records' order; nothing is filtered.
std::vector<CommandInfo> command_infos(std::span<const CommandDef> defs, const Engine& engine);

// The descriptor as a JSON object: "shortcut" null when there is none,
// "disabled_reason" only when the command is disabled (never null).
nlohmann::json command_info_json(const CommandInfo& info);

}  // namespace calvix::engine
