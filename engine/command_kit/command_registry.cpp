// engine/command_kit/command_registry.cpp — building the registry and finding a
// command by id.
#include "engine/command_kit/command_registry.h"

#include <unordered_set>

namespace calvix::engine {

calvix::Expected<CommandRegistry, std::string> CommandRegistry::make(std::vector<CommandDef> defs) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(defs.size());
    for (const CommandDef& def : defs) {
        if (def.id.empty()) return std::unexpected("a command record has an empty id");
        if (!seen.insert(def.id).second)
            return std::unexpected("the command id `" + std::string(def.id) + "` is used twice");
    }
    CommandRegistry registry;
    registry.defs_ = std::move(defs);
    return registry;
}

const CommandDef* CommandRegistry::find(std::string_view id) const noexcept {
    for (const CommandDef& def : defs_)
        if (def.id == id) return &def;
    return nullptr;
}

const CommandRegistry& command_registry() {
    // Built once; a list that breaks the registry's rules is a bug of the
    // program, so the program gets an empty registry rather than a partial
    // one, and every lookup then reports an unknown command.
    static const CommandRegistry registry = [] {
        auto records = build_command_records();
        if (!records) return CommandRegistry();
        auto made = CommandRegistry::make(std::move(*records));
        return made ? std::move(*made) : CommandRegistry();
    }();
    return registry;
}

const CommandDef* find_command(std::string_view id) {
    return command_registry().find(id);
}

FileUse command_file_use(std::string_view id) {
    const CommandDef* def = find_command(id);
    return def ? def->files : FileUse::None;
}

}  // namespace calvix::engine
