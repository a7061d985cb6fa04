// engine/cmd/extra/scripts/script_handlers.cpp — the script commands' handlers
// by command id, and the check that keeps Stop Action out of scripts.
#include "engine/cmd/extra/scripts/script_handlers.h"

#include <array>

#include "engine/engine.h"

namespace calvix::engine {

namespace {

// Stop Action undoes what another action began, so it runs only on its own.
std::optional<std::string> stop_action_enabled(const Engine& engine) {
    if (engine.depth >= 1)
        return "Stop Action runs on its own, not as a step of a script or macro.";
    return std::nullopt;
}

}  // namespace

std::span<const HandlerEntry> script_handlers() {
    static constexpr std::array<HandlerEntry, 8> kHandlers{{
        {"view.macros", all_scripts},
        {"automate.recordActions", record_actions},
        {"automate.newScript", new_script},
        {"automate.allScripts", all_scripts},
        {"automate.runScript", run_script},
        {"automate.trustScripts", trust_scripts},
        {"automate.deleteScript", delete_script},
        {"automate.stopAction", stop_action, stop_action_enabled},
    }};
    return kHandlers;
}

}  // namespace calvix::engine
