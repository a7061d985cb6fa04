// engine/command_families/views/view_commands.h — the custom-view and watch-window
// handlers, and the sheet view options, zoom and the user's bar options.
// Private to engine/command_families/views.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/command_kit/command_error.h"
#include "engine/command_kit/command_registry.h"

namespace calvix::engine {

class Engine;

CommandResult custom_views(Engine& engine, const nlohmann::json& params);
CommandResult watch_window(Engine& engine, const nlohmann::json& params);
// Shows a saved view: its sheet, selection and zoom through their commands,
// looked up in `registry`, then its frozen panes.
CommandResult show_custom_view(Engine& engine, const nlohmann::json& view,
                               const CommandRegistry& registry = command_registry());

namespace views {

// Frozen panes of the sheet `sheet_arg` picks.
CommandResult freeze_panes(Engine& engine, const nlohmann::json& params);
CommandResult freeze_top_row(Engine& engine, const nlohmann::json& params);
CommandResult freeze_first_column(Engine& engine, const nlohmann::json& params);
CommandResult unfreeze_panes(Engine& engine, const nlohmann::json& params);
// Sets `on` (a boolean) or flips one flag of the active sheet: `field` is
// "gridlines", "headings", "zeros", "outlineSymbols", "rtl",
// "printGridlines" or "printHeadings".
CommandResult toggle_option(Engine& engine, const nlohmann::json& params, std::string_view field);
CommandResult show_objects(Engine& engine, const nlohmann::json& params);

CommandResult zoom(Engine& engine, const nlohmann::json& params);
CommandResult zoom_100(Engine& engine, const nlohmann::json& params);
CommandResult zoom_to_selection(Engine& engine, const nlohmann::json& params);

CommandResult formula_bar(Engine& engine, const nlohmann::json& params);
CommandResult status_bar(Engine& engine, const nlohmann::json& params);

}  // namespace views

}  // namespace calvix::engine
