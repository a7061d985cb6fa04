// engine/command_kit/list_commands.cpp — the command listing.
#include "engine/command_kit/list_commands.h"

#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_kit/command_infos.h"
#include "engine/command_kit/command_registry.h"

namespace calvix::engine {

CommandResult list_commands(Engine& engine, const nlohmann::json& params) {
    // No needle means no filter. A "search" that is not a text leaves it unset and lists
    // everything, as does an empty text, which every text contains.
    std::optional<std::string> needle;
    if (params.is_object()) {
        const auto it = params.find("search");
        if (it != params.end() && it->is_string()) needle = ascii_lowercase(it->get<std::string>());
    }
    // Dereferences needle, so the loop below calls it only after `!needle` has been ruled out by
    // short-circuit.
    const auto contains = [&](std::string_view text) {
        return ascii_lowercase(text).find(*needle) != std::string::npos;
    };
    nlohmann::json out = nlohmann::json::array();
    for (const CommandInfo& info : command_infos(command_registry().defs(), engine))
        if (!needle || contains(info.id) || contains(info.label))
            out.push_back(command_info_json(info));
    return out;
}

}  // namespace calvix::engine
