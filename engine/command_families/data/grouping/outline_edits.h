// engine/command_families/data/grouping/outline_edits.h — the outline commands: grouping
// and ungrouping lines, hiding and showing a group's detail, showing the
// outline down to a level, and the summary positions.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

CommandResult group_lines(Engine& engine, const nlohmann::json& params);
CommandResult ungroup_lines(Engine& engine, const nlohmann::json& params);
CommandResult hide_detail(Engine& engine, const nlohmann::json& params);
CommandResult show_detail(Engine& engine, const nlohmann::json& params);
CommandResult show_levels(Engine& engine, const nlohmann::json& params);
CommandResult outline_settings(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
