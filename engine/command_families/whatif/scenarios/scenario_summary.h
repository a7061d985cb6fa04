// engine/command_families/whatif/scenarios/scenario_summary.h — the Scenario Summary
// report: a new sheet comparing the active sheet's scenarios, their values
// and the results they produce, computed on private copies.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/value.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// A stored scenario value as a cell value: texts read as typed (no formula
// is made), arrays and objects as their JSON text.
Value scenario_value_to_value(const nlohmann::json& value, bool date1904);

CommandResult scenario_summary(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
