// calc/operator_eval.h — operator nodes: which operators keep references
// (range, union, intersection, trim, implicit intersection, spill) and which
// turn their operands into values and combine them element by element.
// Chains of value operators down the left side are folded with a list, so a
// sum of thousands of terms does not nest the walk.
#pragma once

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

Operand eval_unary_node(EvalContext& ctx, formula::UnaryOp op, formula::Node operand);

Operand eval_binary_node(EvalContext& ctx, formula::BinaryOp op, formula::Node left, formula::Node right);

}  // namespace calvix::calc
