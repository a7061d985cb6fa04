// ui/app_state/command_entry.cpp — the command entry's one road for a
// command a person started outside the ribbon: run, and a refusal shown.
#include "ui/app_state/command_entry.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace calvix::ui {

CommandOutcome CommandEntry::execute_shown(const std::string& id, nlohmann::json params) {
    CommandOutcome outcome = execute_command(id, std::move(params));
    if (!outcome) show_error(outcome.error());
    return outcome;
}

}  // namespace calvix::ui
