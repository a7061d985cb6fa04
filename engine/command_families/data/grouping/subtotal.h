// engine/command_families/data/grouping/subtotal.h — "data.subtotal": a subtotal row below
// every group of equal values in one column, a grand total below them all, and
// one outline group per group, built by running other commands (inserting
// rows, entering cells, bold, grouping) so that each keeps its own rules.
//
// Run through run_command, the steps leave one undo step together; the first
// step that fails ends the command with its error.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/cell_ref.h"
#include "engine/command_kit/command_error.h"
#include "engine/command_kit/command_registry.h"

namespace calvix::engine {

class Engine;

// The subtotals of `range` on sheet `sheet`, its steps looked up in
// `registry`. Result: {"groups": number of groups}.
CommandResult subtotal_over(Engine& engine, std::size_t sheet, const RangeRef& range,
                            const nlohmann::json& params, const CommandRegistry& registry);

// The command: the sheet from "sheet" (or the range's prefix), the data range
// from "range", else the table, selected block or current region around the
// active cell.
CommandResult run_subtotal(Engine& engine, const nlohmann::json& params,
                           const CommandRegistry& registry = command_registry());

// "data.subtotal" as its row runs it: the steps are the registry's own.
CommandResult data_subtotal(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
