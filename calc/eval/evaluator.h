// calc/eval/evaluator.h — the expression walk: eval_expr over a parsed formula
// tree in an EvalState, eval_value, the evaluation of bare names, and
// materialise_area, where a rectangle of cells becomes a value.
//
// The walk (calc/eval/expr_walk.cpp) dispatches each node kind to the code
// that owns it; that code reaches back into the walk through this header
// alone, so no part of the evaluator includes the dispatch:
//   - Expr::Ref and Expr::StructRef  → calc/eval/reference_eval.h
//     (eval_reference_node, eval_structured_reference; reference_eval.cpp)
//   - Expr::Unary and Expr::Binary   → calc/eval/operator_eval.h
//     (eval_unary_node, eval_binary_node; operator_eval.cpp)
//   - Expr::Func                     → calc/eval/call_eval.h (eval_call)
//   - applying a LAMBDA value (Expr::Call) → calc/eval/lambda_apply.h
//     (apply_lambda_to_exprs)
//
// Two guards keep any formula from exhausting the machine stack: at most
// kMaxExprDepth nested eval_expr activations, and at most kStackGuardBytes of
// stack counted from the host's stack_base (or the outermost activation);
// either gives #NUM!. Chains of one operator (1+2+…+n) are folded with a list
// by eval_binary_node and do not nest. Failures are error values inside the
// Operand; nothing is thrown.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"

namespace calvix::calc {

// The operand that `node` yields at the context's cell.
Operand eval_expr(EvalState& ctx, formula::Node node);

// eval_expr followed by Operand::to_value.
Value eval_value(EvalState& ctx, formula::Node node);

// The one area eval_expr makes of a reference to a rectangle of the
// context's own sheet, the commonest argument, without making the operand;
// none for any other node, and where eval_expr would answer #NUM! (the
// stack or the nesting spent), which the caller then asks it for.
std::optional<Area> own_sheet_area(EvalState& ctx, formula::Node node);

// A bare name: a scope variable (innermost first), else a defined name (the
// one scoped to the lookup sheet, else the workbook-wide one; relative
// references in it follow the context's cell), else a table's data rows,
// else #NAME?. "Sheet2!Rate" looks the name up for Sheet2.
Operand resolve_name(EvalState& ctx, std::string_view name);

// The value of one rectangle: a single cell's value, or an Array of the
// rectangle row-major. Areas that reach the grid's far edge or are large are
// clipped to the sheet's used range first, and one still past kMaxRangeCells
// cells to as far as its cells can hold a value (read_extent); #NUM! when
// even those pass the limit.
Value materialise_area(EvalState& ctx, const Area& area);
// materialise_area keeping the area's true shape: when the read was cut to
// the used cells, the array stands for the whole area, its cells past the
// cut as Empty (Array::more_rows, more_cols), so what element-wise
// operators, sizes and counts make of it is what the whole area gives.
Value materialise_whole(EvalState& ctx, const Area& area);
// The rectangle materialise_area reads for an area of several cells: the
// area itself, or clipped to the used range when it reaches the grid's far
// edge or is large, and past kMaxRangeCells cells pulled in to the cells
// that can hold a value (clip_to_used_extent); the cells cut off are blank.
Area read_extent(EvalState& ctx, const Area& area);
// The array a read of `extent` (an area read_extent gave, within the
// cell limit) gives, without asking the pass for a shared one.
Value read_area_afresh(EvalState& ctx, const Area& extent);

// The current stack position (an address, in bytes), for the stack guard and
// its origin: the frame of the function this is inlined into. The frame
// address is the machine stack even where a sanitizer moves locals elsewhere.
[[gnu::always_inline]] inline std::uintptr_t current_stack_position() noexcept {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace calvix::calc
