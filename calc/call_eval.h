// calc/call_eval.h — eval_call: a function call written in a formula, sent to
// the evaluator's own forms by name or to the function catalogue.
#pragma once

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

// The result of an Expr::Func node (its normalised name and arguments).
Operand eval_call(EvalContext& ctx, formula::Node call);

}  // namespace calvix::calc
