// ui/app/command_follow_ups.h — CommandFollowUp: what the App does around
// one command beyond running it, as constant data keyed by the command's id:
// the interface it shows instead when its parameters leave the choice to a
// person (the Print page, a path picker, a menu), the App's check before it
// runs, what the App keeps from its success (the clipboard's marks, the
// traced arrows, the new chart's selection, the windows' arrangement) and
// whether its reply's warnings are told.
//
// The App's command road (ui/app/commands.cpp) asks the row of the id at each
// of those steps, so a command that needs one gets a row here rather than a
// branch there; an id without a row just runs.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

struct CommandFollowUp {
    std::string_view id;
    // At dispatch: shows the interface that chooses what `params` leave open;
    // true when it did, and the command does not run.
    bool (*instead)(App&, const nlohmann::json& params) = nullptr;
    // Before the command runs through the interface's guards: a reply that
    // stands for the command's, or none to run it.
    std::optional<CommandOutcome> (*guard)(App&, nlohmann::json& params) = nullptr;
    // After it succeeded through try_command.
    void (*after_try)(App&, std::string_view id) = nullptr;
    // After the engine ran it with success and the interface took its
    // requests: `params` as the command was given them.
    void (*after_run)(App&, const nlohmann::json& params, const nlohmann::json& reply) = nullptr;
    // The reply's first warning, if any, is told in a toast instead of the
    // command's action note.
    bool tells_warnings = false;
};

// Every row; ids are unique and each row has a step.
std::span<const CommandFollowUp> command_follow_ups() noexcept;

// The row of `id`, or none.
const CommandFollowUp* find_command_follow_up(std::string_view id) noexcept;

// Whether `params` name a window or a document to go to, as
// "view.switchWindows" takes them.
bool switch_target(const nlohmann::json& params);

}  // namespace calvix::ui
