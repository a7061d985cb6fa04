// calc/eval/extreme_walk.h — MIN and MAX over a few cells of the formula's
// own sheet, read where the cells are stored.
//
// MIN(A1:C1) or MAX(E1,F1), filled down a table, is a call over three cells
// or two: the general path evaluates each argument, reads each range into an
// array and hands the arrays to the implementation, and costs several times
// what reading the cells does. When every argument is a reference written
// as such to fewer than kMinSharedRangeCells cells of the formula's own
// sheet, the cells are walked where they are stored instead, each read as
// the general path would read it (a formula cell evaluated where it is met,
// arguments in order, each rectangle row by row), and folded as the
// implementation folds the numbers of a reference: every argument is read,
// the first error met is the answer, else the extreme of the numbers (texts,
// logicals and blanks of cells count for nothing), 0 when there is none.
// A larger range keeps the pass's summary of the call; any other argument,
// or a walk the host declines (an array spilled over the cells), leaves the
// call to the general path.
#pragma once

#include <optional>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {

// The call of MIN or MAX (`walk`) over `exprs` when the walk makes it; none
// when the call takes the general path.
std::optional<Operand> extreme_walk_call(EvalState& ctx, functions::ExtremeWalk walk,
                                         const ArgExprs& exprs);

}  // namespace calvix::calc
