// engine/command_families/data/validation_commands.h — the data-validation commands:
// setting or clearing a rule on ranges (or asking for the dialog), checking
// one proposed input, and listing the cells the rules refuse.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult set_validation(Engine& engine, const nlohmann::json& params);
CommandResult validate_input(Engine& engine, const nlohmann::json& params);
CommandResult circle_invalid(Engine& engine, const nlohmann::json& params);

// A list rule's source as stored: a literal list quoted (its quotes
// doubled), anything else without its leading equals signs.
std::string normalize_list_source(std::string_view text);

}  // namespace calvix::engine
