// calc/call_eval.h — eval_call: a function call written in a formula, sent to
// the evaluator's own forms by name (calc/own_functions.h), prepared for a
// few catalogue functions (volatile ones, XLOOKUP, GROUPBY, PIVOTBY), or
// handed to the function catalogue (calc/catalogue_call.h).
#pragma once

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

// The result of an Expr::Func node (its normalised name and arguments). An
// own form given a number of arguments it does not accept is #VALUE!, with
// nothing evaluated.
Operand eval_call(EvalContext& ctx, formula::Node call);

}  // namespace calvix::calc
