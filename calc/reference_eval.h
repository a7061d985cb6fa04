// calc/reference_eval.h — reference nodes: A1 references (cells, ranges,
// whole rows and columns, one sheet or a 3-D span) and structured table
// references turned into the areas they cover. Neither reads a cell.
#pragma once

#include <expected>

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

// The areas of an Expr::Ref node (one per sheet of a span, in sheet order),
// or the error kind (#REF! for an unknown sheet).
std::expected<AreaList, ErrorKind> eval_reference_node(EvalContext& ctx, formula::Node ref);

// A Ref of one area for an Expr::StructRef node, or an error value.
Operand eval_structured_reference(EvalContext& ctx, formula::Node sref);

}  // namespace calvix::calc
