// engine/command_families/insert/shape_commands.h — drawing things on the active sheet from
// the Insert tab: shapes, text boxes, icons, and symbols typed into the active
// cell.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// {kind?, at?, fill?, line?, width?, height?, mode?, text?} → {"shape": id}.
CommandResult insert_shape(Engine& engine, const nlohmann::json& params);
// insert_shape with the kind always "textBox".
CommandResult insert_text_box(Engine& engine, const nlohmann::json& params);
// {name?, size?, at?, color?, mode?} → {"shape": id}.
CommandResult insert_icon(Engine& engine, const nlohmann::json& params);
// {char?}: the active cell's input with the character appended, through
// "cell.set".
CommandResult insert_symbol(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
