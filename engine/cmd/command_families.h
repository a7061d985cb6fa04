// engine/cmd/command_families.h — the family tables the registry is built
// from, each a builder returning its records in the family's own order.
#pragma once

#include <vector>

#include "engine/cmd/command_row.h"
#include "engine/commands/command_spec.h"

namespace calvix::engine {

std::vector<CommandSpec> file_commands();
std::vector<CommandSpec> edit_commands();
std::vector<CommandSpec> format_commands();
std::vector<CommandSpec> sheet_commands();
std::vector<CommandSpec> insert_commands();
std::vector<CommandSpec> data_commands();
std::vector<CommandSpec> formulas_commands();
std::vector<CommandSpec> review_commands();
std::vector<CommandSpec> view_commands();
std::vector<CommandSpec> inspect_commands();
std::vector<CommandSpec> extra_commands();
std::vector<CommandSpec> macro_commands();
std::vector<CommandSpec> draw_commands();
std::vector<CommandSpec> spelling_commands();
std::vector<CommandSpec> pivot_commands();
std::vector<CommandSpec> slicer_commands();
std::vector<CommandSpec> whatif_commands();
std::vector<CommandSpec> print_commands();

}  // namespace calvix::engine
