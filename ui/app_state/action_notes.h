// ui/app_state/action_notes.h — the word a person gets after a command whose
// work is not in view: how many rows Remove Duplicates took out and how many
// are left, where Export as PDF put its file.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::ui {

// The note for the successful reply of command `id`, or none when the
// command needs none (or the reply does not carry what the note tells).
std::optional<std::string> action_note(std::string_view id, const nlohmann::json& reply);

}  // namespace calvix::ui
