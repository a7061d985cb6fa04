// engine/cmd/command_families.h — the family tables the registry is built
// from, each a builder returning its records in the family's own order.
#pragma once

#include <vector>

#include "engine/cmd/command_row.h"
#include "engine/commands/command_def.h"

namespace calvix::engine {

std::vector<CommandDef> file_commands();
std::vector<CommandDef> edit_commands();
std::vector<CommandDef> format_commands();
std::vector<CommandDef> sheet_commands();
std::vector<CommandDef> insert_commands();
std::vector<CommandDef> data_commands();
std::vector<CommandDef> formulas_commands();
std::vector<CommandDef> review_commands();
std::vector<CommandDef> view_commands();
std::vector<CommandDef> inspect_commands();
std::vector<CommandDef> extra_commands();
std::vector<CommandDef> macro_commands();
std::vector<CommandDef> draw_commands();
std::vector<CommandDef> spelling_commands();
std::vector<CommandDef> pivot_commands();
std::vector<CommandDef> slicer_commands();
std::vector<CommandDef> whatif_commands();
std::vector<CommandDef> print_commands();

}  // namespace calvix::engine
