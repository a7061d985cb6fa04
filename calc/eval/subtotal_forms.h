// calc/eval/subtotal_forms.h — SUBTOTAL and AGGREGATE, the aggregates that walk
// their references themselves.
//
// Both see their data arguments as references so that they can leave cells
// out before aggregating: rows hidden by hand or by a filter, cells whose
// formula is itself a subtotal, and (AGGREGATE) error values. What remains
// goes, in argument order and row by row within each area, to the
// catalogue's aggregate worker (functions/stats/aggregate.h), which applies
// the operation the function number names.
#pragma once

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"

namespace calvix::calc {

// SUBTOTAL(function_num, ref1, …): operations 1–11; 101–111 also leave out
// every hidden row, 1–11 only the rows a filter hides. Nested subtotals are
// always left out.
Operand eval_subtotal(EvalState& ctx, formula::Node call);

// AGGREGATE(function_num, options, ref1, …): operations 1–19; the options
// choose what is left out (hidden rows, nested subtotals, errors). For 14–19
// a second data argument is k.
Operand eval_aggregate(EvalState& ctx, formula::Node call);

}  // namespace calvix::calc
