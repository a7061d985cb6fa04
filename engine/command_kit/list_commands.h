// engine/command_kit/list_commands.h — "app.commands", which lists the registry
// with each command's availability now.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_def.h"

namespace calvix::engine {

// "app.commands": every command of the registry, in order, as descriptors
// (command_infos.h); {"search": text} keeps those whose id or label, with A
// to Z lowered, contains the text with A to Z lowered. Every check runs, also
// for the records the search drops. Needs no workbook.
CommandResult list_commands(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
