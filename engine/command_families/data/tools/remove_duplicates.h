// engine/command_families/data/tools/remove_duplicates.h — "data.removeDuplicates" and
// "table.removeDuplicates": the rows of a block whose key columns show what
// a row above already showed are dropped, the kept rows closed up at the top
// with their formulas moved as a sort moves them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult remove_duplicates(Engine& engine, const nlohmann::json& params);
CommandResult table_remove_duplicates(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
