// engine/command_families/window/window_commands.h — the window commands: opening another
// window on a workbook, laying windows out, hiding, showing and switching
// them, listing them, the rulers option, the split toggle and the per-sheet
// view modes.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

namespace window {

// The handlers of the window commands, named by the rows of the file and
// view families.
CommandResult new_window(Engine& engine, const nlohmann::json& params);
CommandResult arrange_all(Engine& engine, const nlohmann::json& params);
CommandResult hide_window(Engine& engine, const nlohmann::json& params);
CommandResult unhide_window(Engine& engine, const nlohmann::json& params);
CommandResult switch_windows(Engine& engine, const nlohmann::json& params);
CommandResult list_windows(Engine& engine, const nlohmann::json& params);
CommandResult ruler(Engine& engine, const nlohmann::json& params);
CommandResult split(Engine& engine, const nlohmann::json& params);
CommandResult view_normal(Engine& engine, const nlohmann::json& params);
CommandResult view_page_layout(Engine& engine, const nlohmann::json& params);
CommandResult view_page_break_preview(Engine& engine, const nlohmann::json& params);

}  // namespace window

// Sets the target sheet's view mode (0 normal, 1 page layout, 2 page break
// preview) on the current version, copying it when shared; a document with no
// unsaved changes stays without them. No commit and no undo step.
// {"view": the mode's name}.
CommandResult set_sheet_view(Engine& engine, const nlohmann::json& params, std::uint8_t mode);

}  // namespace calvix::engine
