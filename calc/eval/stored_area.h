// calc/eval/stored_area.h — rectangles whose every cell reads as the value its
// store holds, so that a call may search or walk them where they are stored
// instead of reading them into an array first.
#pragma once

#include <optional>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "core/value.h"

namespace calvix::calc {

// The rectangle an operand names when every cell of it reads as the value
// its store holds (a multi-cell area on an existing sheet with no formula
// cell the pass evaluates, no array of this pass or stored spill over it),
// clipped as a read of it would be; none otherwise.
std::optional<Area> stored_area(EvalState& ctx, const Operand& operand);
// The same for one area.
std::optional<Area> stored_area(EvalState& ctx, const Area& given);

// The stored rectangle as the array a read of it gives (its stored cells are
// what a read gives, and they do not change during the pass).
Value stored_array(const model::Workbook& workbook, const Area& area);

}  // namespace calvix::calc
