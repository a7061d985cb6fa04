// engine/command_families/insert/sparkline_command.h — "insert.sparkline": one small chart
// in a cell, replacing any the cell showed.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// {range, location, type?, markers?} → null.
CommandResult insert_sparkline(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
