// engine/cmd/window/window_commands.h — the window commands: opening another
// window on a workbook, laying windows out, hiding, showing and switching
// them, listing them, the rulers option, the split toggle and the per-sheet
// view modes.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>

#include "engine/cmd/command_row.h"
#include "engine/commands/command_error.h"

namespace calvix::engine {

class Engine;

// The handlers of the window commands, for the family tables that list them.
std::span<const HandlerEntry> window_handlers();

// Sets the target sheet's view mode (0 normal, 1 page layout, 2 page break
// preview) on the current version, copying it when shared; a document with no
// unsaved changes stays without them. No commit and no undo step.
// {"view": the mode's name}.
CommandResult set_sheet_view(Engine& engine, const nlohmann::json& params, std::uint8_t mode);

}  // namespace calvix::engine
