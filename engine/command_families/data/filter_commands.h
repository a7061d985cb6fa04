// engine/command_families/data/filter_commands.h — the AutoFilter commands: turning a
// sheet's filter (or a table's buttons) on and off, filtering one column,
// clearing every criterion, evaluating again; and the growth of the filter
// range by a value typed just below it.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::engine {

class Engine;

// "data.filter", "data.filterBy", "data.clearFilter", "data.reapply".
CommandResult filter_toggle(Engine& engine, const nlohmann::json& params);
CommandResult filter_by(Engine& engine, const nlohmann::json& params);
CommandResult clear_filter(Engine& engine, const nlohmann::json& params);
CommandResult reapply_filter(Engine& engine, const nlohmann::json& params);

// Gives the sheet of the resolved range a new AutoFilter without criteria,
// in a commit of its own: {"filter": true, "range": …}.
CommandResult turn_on_autofilter(Engine& engine, const nlohmann::json& params);

// After a cell entry wrote (row, col): a value (or formula) stored in the
// row just below the AutoFilter range, within its columns, grows the range
// by that row, unless a table has exactly the filter's range.
void extend_autofilter(model::Sheet& sheet, std::uint32_t row, std::uint32_t col);

}  // namespace calvix::engine
