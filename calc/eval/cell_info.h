// calc/eval/cell_info.h — CELL(info_type, [reference]): one fact about a cell (its
// position, address, sheet and file, value and kind, column width, number
// format code, protection), named by an info type in any letter case.
#pragma once

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"

namespace calvix::calc {

// The info type is read first (an error is the result); the target is the
// first area's top-left cell of the reference, or the current cell without
// one. An info type no row answers, or a second argument that is no
// reference, is #VALUE!; a reference with no area #REF!.
Operand eval_cell(EvalState& ctx, formula::Node call);

}  // namespace calvix::calc
