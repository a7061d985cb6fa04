// engine/command_families/extra/objects/arrange_commands.h — the Arrange group: the objects
// of the active sheet listed for the selection pane, moving one within the
// stacking order, aligning several, and a quarter turn of a shape.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// {} → [{kind, id, name, title?, at, anchorMode}]: shapes, pictures, charts.
CommandResult selection_pane(Engine& engine, const nlohmann::json& params);
// {kind?, id, toFront?, toBack?}
CommandResult bring_forward(Engine& engine, const nlohmann::json& params);
CommandResult send_backward(Engine& engine, const nlohmann::json& params);
// {kind?, ids, align?}
CommandResult align_objects(Engine& engine, const nlohmann::json& params);
// align_objects with "align" always "left".
CommandResult group_objects(Engine& engine, const nlohmann::json& params);
// {id?}: width and height exchanged; "flip" refused.
CommandResult rotate_shape(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
