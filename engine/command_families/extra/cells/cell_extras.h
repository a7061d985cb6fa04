// engine/command_families/extra/cells/cell_extras.h — checkboxes in cells, the theme
// colours, fonts and sheet background (run through the theme and picture
// commands), the recently used functions, a name put into the formula being
// edited, the add-ins answer and the end of the ink tools.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"
#include "engine/command_kit/command_registry.h"

namespace calvix::engine {
class Engine;
}

namespace calvix::engine::cells {

using Json = nlohmann::json;

CommandResult insert_checkbox(Engine& engine, const Json& params);
CommandResult toggle_checkbox(Engine& engine, const Json& params);

// The theme and background commands run "pageLayout.theme" and
// "insert.picture" from `registry`.
CommandResult theme_colors(Engine& engine, const Json& params, const CommandRegistry& registry);
CommandResult theme_fonts(Engine& engine, const Json& params, const CommandRegistry& registry);
CommandResult background(Engine& engine, const Json& params, const CommandRegistry& registry);
CommandResult theme_colors(Engine& engine, const Json& params);
CommandResult theme_fonts(Engine& engine, const Json& params);
CommandResult background(Engine& engine, const Json& params);

CommandResult add_ins(Engine& engine, const Json& params);
CommandResult recently_used(Engine& engine, const Json& params);
CommandResult use_in_formula(Engine& engine, const Json& params);
CommandResult lasso(Engine& engine, const Json& params);

}  // namespace calvix::engine::cells
