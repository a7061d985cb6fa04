// calc/eval/operator_eval.h — operator nodes: which operators keep references
// (range, union, intersection, trim, implicit intersection, spill) and which
// turn their operands into values and combine them element by element.
// Chains of value operators down the left side are folded with a list, so a
// sum of thousands of terms does not nest the walk.
#pragma once

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"

namespace calvix::calc {

// A unary operator node: the trim operators trim the evaluated operand
// (trim_operand, the same edges for rows and columns); -, + and % turn it
// into a value and apply the step element by element; @ picks the one value
// a reference (the cell in the formula's row or column) or an array (its
// first element) stands for, #VALUE! when there is none; # gives the range
// the array anchored at a single cell spills over, #REF! otherwise.
Operand eval_unary_node(EvalState& ctx, formula::UnaryOp op, formula::Node operand);

// A binary operator node. Range gives the box round all areas of both sides
// (one sheet only: else #VALUE!; no areas: #REF!), Union the areas of both
// sides in order, Intersect every overlap of a left and a right area (none:
// #NULL!); an operand that is not a reference gives the first operand error,
// else #VALUE!. The value operators evaluate every operand of the chain left
// to right and combine them with broadcast_binary in the workbook's date
// system.
Operand eval_binary_node(EvalState& ctx, formula::BinaryOp op, formula::Node left,
                         formula::Node right);

}  // namespace calvix::calc
