// engine/commands/list_commands.cpp — command descriptors and the listing.
#include "engine/commands/list_commands.h"

#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/commands/command_registry.h"

namespace calvix::engine {

// Builds a descriptor for each registered command and turns it into JSON for the listing.
// list_commands walks the registry, has command_info run the enabled check against the current
// engine, filters by the search text and passes what is kept to command_info_json.
CommandInfo command_info(const CommandDef& def, const Engine& engine) {
    CommandInfo info;
    info.id = std::string(def.id);
    info.label = std::string(def.label);
    for (const std::string_view step : def.menu) info.menu.emplace_back(step);
    if (def.shortcut) info.shortcut = std::string(*def.shortcut);
    info.params = std::string(def.params);
    std::optional<std::string> reason;
    if (def.enabled) reason = def.enabled(engine);
    // The check returns a reason only when it refuses, so no reason, or no check at all, means
    // enabled. This is read before the reason is moved away below.
    info.enabled = !reason;
    info.disabled_reason = std::move(reason);
    return info;
}

nlohmann::json command_info_json(const CommandInfo& info) {
    nlohmann::json out = nlohmann::json::object();
    out["id"] = info.id;
    out["label"] = info.label;
    out["menu"] = info.menu;
    out["shortcut"] = info.shortcut ? nlohmann::json(*info.shortcut) : nlohmann::json(nullptr);
    out["params"] = info.params;
    out["enabled"] = info.enabled;
    if (info.disabled_reason) out["disabled_reason"] = *info.disabled_reason;
    return out;
}

CommandResult list_commands(Engine& engine, const nlohmann::json& params) {
    std::optional<std::string> needle;
    if (params.is_object()) {
        const auto it = params.find("search");
        // A search value that isn't a string is ignored, so the full list comes back instead of an
        // error.
        if (it != params.end() && it->is_string()) needle = ascii_lowercase(it->get<std::string>());
    }
    nlohmann::json out = nlohmann::json::array();
    for (const CommandDef& def : command_registry().defs()) {
        CommandInfo info = command_info(def, engine);
        // The needle is already lowercased: "UNDO" becomes "undo" and matches a label "Undo".
        const bool keep = !needle || ascii_lowercase(info.id).find(*needle) != std::string::npos ||
                          ascii_lowercase(info.label).find(*needle) != std::string::npos;
        if (keep) out.push_back(command_info_json(info));
    }
    return out;
}

}  // namespace calvix::engine
