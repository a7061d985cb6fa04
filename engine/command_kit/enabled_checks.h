// engine/command_kit/enabled_checks.h — the enabled checks that several
// commands share: each reads the engine and passes (none) or gives the
// reason why the command is not available now.
#pragma once

#include <optional>
#include <string>

namespace calvix::engine {

class Engine;

std::optional<std::string> needs_workbook(const Engine& engine);
std::optional<std::string> needs_clipboard(const Engine& engine);
std::optional<std::string> can_undo(const Engine& engine);
std::optional<std::string> can_redo(const Engine& engine);
// Always passes.
std::optional<std::string> always_enabled(const Engine& engine);
// Needs a workbook with at least one comment or note.
std::optional<std::string> needs_comments(const Engine& engine);

}  // namespace calvix::engine
