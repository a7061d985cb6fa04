// calc/eval/reference_eval.h — reference nodes: A1 references (cells, ranges,
// whole rows and columns, one sheet or a 3-D span) and structured table
// references turned into the areas they cover. Neither reads a cell, so a
// reference to whole columns costs nothing until something reads it.
//
// A1 references live in reference_eval.cpp, structured references in
// structured_ref_eval.cpp (whose header holds the workbook-level form).
#pragma once

#include <cstdint>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "core/expected.h"
#include "formula/expr.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

// The areas of an Expr::Ref node (one per sheet of a span, in sheet order),
// or the error kind (#REF! for an unknown sheet).
[[nodiscard]] calvix::Expected<AreaList, ErrorKind> eval_reference_node(EvalState& ctx,
                                                                        formula::Node ref);

// eval_reference_node against a workbook: a reference without a sheet part
// means `current_sheet`; sheet names are compared ignoring ASCII case.
[[nodiscard]] calvix::Expected<AreaList, ErrorKind> reference_areas(const model::Workbook& book,
                                                                    formula::Node ref,
                                                                    std::uint64_t current_sheet);

// A Ref of one area for an Expr::StructRef node, or an error value.
Operand eval_structured_reference(EvalState& ctx, formula::Node sref);

}  // namespace calvix::calc
