// engine/command_kit/command_infos.cpp — command descriptors.
#include "engine/command_kit/command_infos.h"

#include <nlohmann/json.hpp>

namespace calvix::engine {

// Describes commands for readers outside the engine: command_infos runs from_def over the records,
// and command_info_json turns one result into JSON. The enabled state comes from the check's
// answer at that moment, so a descriptor may no longer hold once the engine's state changes.
CommandInfo CommandInfo::from_def(const CommandDef& def, const Engine& engine) {
    CommandInfo info;
    // Calling an empty std::function throws, so a record without a check skips the call;
    // disabled_reason then stays empty and the command counts as enabled.
    if (def.enabled) info.disabled_reason = def.enabled(engine);
    info.enabled = !info.disabled_reason;
    info.menu.assign(def.menu.begin(), def.menu.end());
    info.id = def.id;
    info.label = def.label;
    info.params = def.params;
    info.shortcut = def.shortcut;
    return info;
}

std::vector<CommandInfo> command_infos(std::span<const CommandDef> defs, const Engine& engine) {
    std::vector<CommandInfo> infos;
    infos.reserve(defs.size());
    for (const CommandDef& def : defs) infos.push_back(CommandInfo::from_def(def, engine));
    return infos;
}

nlohmann::json command_info_json(const CommandInfo& info) {
    nlohmann::json out = nlohmann::json::object();
    out["id"] = info.id;
    out["label"] = info.label;
    nlohmann::json menu = nlohmann::json::array();
    for (const std::string_view step : info.menu) menu.push_back(step);
    out["menu"] = std::move(menu);
    // Both arms are wrapped as json because the conditional operator needs one common type for a
    // string_view and a null.
    out["shortcut"] = info.shortcut ? nlohmann::json(*info.shortcut) : nlohmann::json(nullptr);
    out["params"] = info.params;
    out["enabled"] = info.enabled;
    if (info.disabled_reason) out["disabled_reason"] = *info.disabled_reason;
    return out;
}

}  // namespace calvix::engine
