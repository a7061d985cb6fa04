// engine/command_families/edit/clipboard_commands.h — the handlers of the clipboard
// commands (copy, cut, paste, Paste Special, Cancel Copy) and the list the
// editing family table takes them from.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult run_copy(Engine& engine, const nlohmann::json& params);
CommandResult run_cut(Engine& engine, const nlohmann::json& params);
CommandResult run_paste(Engine& engine, const nlohmann::json& params);
CommandResult run_paste_special(Engine& engine, const nlohmann::json& params);
CommandResult run_clear_clipboard(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
