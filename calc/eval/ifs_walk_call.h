// calc/eval/ifs_walk_call.h — calls of SUMIFS, AVERAGEIFS, MAXIFS, MINIFS and
// COUNTIFS whose ranges are read where their cells are stored.
//
// A COUNTIFS over a million rows would otherwise copy every cell of every
// range into an array first. A range position given a one-area reference to
// constants only (no formula cell, nothing spilled over it) is handed to the
// worker as a walk over the stored cells instead, each criterion tested on
// the stored value in place; a range the pass shares (calc/pass/pass_cache.h)
// comes as its shared array, with its indexes. When every range is stored,
// all of one shape, on one sheet and from one row, and side by side, one walk
// over the rectangle bounding them reads them all, row by row, instead of a
// walk per range. A criterion given as an array lifts the whole call, which
// then takes the general path with every range read. The result is the one
// the general path gives.
#pragma once

#include <span>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {

// The call of `fn` (a row with an ...IFS walk, its arity checked). The
// first arguments may come evaluated already (`evaluated`, in order), and
// are then taken as they are.
Operand ifs_walk_call(EvalState& ctx, const functions::FunctionEntry& fn, const ArgExprs& exprs,
                      std::span<Operand> evaluated = {});

}  // namespace calvix::calc
