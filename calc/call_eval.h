// calc/call_eval.h — function calls written in a formula: the evaluator's
// own forms and the calls of catalogue functions (eval_call), and applying a
// LAMBDA value to argument expressions (apply_lambda_to_exprs).
#pragma once

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

// The result of an Expr::Func node (its normalised name and arguments).
Operand eval_call(EvalContext& ctx, formula::Node call);

// `lambda` applied to the arguments of an Expr::Call node (arguments
// unevaluated; the LAMBDA binds them).
Operand apply_lambda_to_exprs(EvalContext& ctx, const LambdaValue& lambda, formula::Node call);

}  // namespace calvix::calc
