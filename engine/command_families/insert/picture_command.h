// engine/command_families/insert/picture_command.h — "insert.picture": a picture over the
// cells (only its header read) or inside a cell (checked by decoding it once
// within fixed limits), from a file or Base64 text; without either, the
// Insert Picture dialog is asked for.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// The media type of a picture that may go into a cell, or why it may not
// ("cell pictures support PNG and JPEG" and the like, without the subject).
[[nodiscard]] calvix::Expected<std::string, std::string> check_cell_picture(
    std::span<const std::uint8_t> bytes);

CommandResult insert_picture(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
