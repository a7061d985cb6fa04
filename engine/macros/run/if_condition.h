// engine/macros/run/if_condition.h — the test of an If step: one cell's value
// against the step's JSON value, in the order sorting uses.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "core/value.h"
#include "model/macros/macro_step.h"

namespace calvix::engine {

enum class ConditionOrder : std::uint8_t { Less, Equal, Greater, Incomparable };

// The cell compared with the value.
ConditionOrder compare_with_condition(const nlohmann::json& value, const Value& cell);

bool if_condition_holds(const Value& cell, model::IfOp op, const nlohmann::json& value);

}  // namespace calvix::engine
