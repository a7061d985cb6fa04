// calc/eval/far_ifs_call.h — the ...IFS calls over ranges whose area passes
// the cell limit while the cells that hold values in them do not.
//
// Such a range cannot be read into an array, nor walked with a byte of
// state for each of its positions. The criteria pair positions, not cells:
// each range is read by the cells that hold its values (calc/eval/
// value_bands.h), the cells of all the call's ranges are merged by their
// positions, and the joint selection (functions/criteria/joint_selection.h)
// decides each position where some range holds a value, and the positions
// where none does in bulk, as blanks all alike, counted and never stored.
#pragma once

#include <optional>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/joint_cut.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {

// Whether `fn` counts the cells its criteria meet (COUNTIF, COUNTIFS), the
// area passes the cell limit, and a blank cell meets every counted
// criterion of the call (evaluated from copies of `operands`): the area's
// blank cells then count, however few cells hold values, and a read of it
// whole could not tell them.
bool counts_blanks_past_limit(EvalState& ctx, const functions::FunctionEntry& fn, const Area& area,
                              const CallOperands& operands);

// The call of `fn` (a row with an ...IFS walk) over its evaluated operands,
// read under the call's JointCut, when a range position holds a one-area
// range whose read passes the cell limit on its area (or whose blank cells
// count past it: counts_blanks_past_limit); none when none does, or when the
// call cannot be made so (a range position given anything but a one-area
// range), and is read as every call is. A criterion given as an array lifts
// the call over its elements, each answered by the same walk. #NUM! where
// the values of a range themselves pass the limit.
std::optional<Operand> far_ifs_call(EvalState& ctx, const functions::FunctionEntry& fn,
                                    CallOperands& operands);

}  // namespace calvix::calc
