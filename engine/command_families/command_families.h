// engine/command_families/command_families.h — the family tables the registry is built
// from, each returning its rows in the family's own order.
#pragma once

#include <span>
#include <vector>

#include "engine/command_families/command_row.h"

namespace calvix::engine {

std::span<const CommandRow> file_commands();
std::span<const CommandRow> edit_commands();
std::span<const CommandRow> format_commands();
std::span<const CommandRow> sheet_commands();
std::span<const CommandRow> insert_commands();
std::span<const CommandRow> data_commands();
std::span<const CommandRow> formulas_commands();
std::span<const CommandRow> review_commands();
std::span<const CommandRow> view_commands();
std::span<const CommandRow> inspect_commands();
std::span<const CommandRow> extra_commands();
std::span<const CommandRow> macro_commands();
std::span<const CommandRow> draw_commands();
std::span<const CommandRow> spelling_commands();
std::span<const CommandRow> pivot_commands();
std::span<const CommandRow> slicer_commands();
std::span<const CommandRow> whatif_commands();
std::span<const CommandRow> print_commands();

// The rows of every command, in registry order.
std::vector<CommandRow> command_rows();

}  // namespace calvix::engine
