// engine/command_families/insert/object_commands.h — the commands that act on one floating
// object of the active sheet found by kind and id: "object.move",
// "object.delete", "object.setAnchorMode" and "shape.setText".
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "engine/command_kit/command_error.h"
#include "model/objects/anchor.h"

namespace calvix::engine {

class Engine;

// "moveAndSize", "moveOnly" or "absolute".
std::string_view anchor_mode_text(model::AnchorMode mode);

// A non-negative JSON integer saturated at 4,294,967,295; none otherwise.
std::optional<std::uint32_t> saturated_id(const nlohmann::json& value);

CommandResult move_object(Engine& engine, const nlohmann::json& params);
CommandResult delete_object(Engine& engine, const nlohmann::json& params);
CommandResult set_anchor_mode(Engine& engine, const nlohmann::json& params);
CommandResult set_shape_text(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
