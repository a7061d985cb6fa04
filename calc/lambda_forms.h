// calc/lambda_forms.h — the evaluator's LET and LAMBDA forms and the forms
// that apply a LAMBDA (MAP, REDUCE, SCAN, BYROW, BYCOL, MAKEARRAY) and
// ISOMITTED. Each takes the Expr::Func node of the call, arguments
// unevaluated.
#pragma once

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

Operand eval_let(EvalContext& ctx, formula::Node call);
Operand eval_lambda(EvalContext& ctx, formula::Node call);
Operand eval_isomitted(EvalContext& ctx, formula::Node call);
Operand eval_map(EvalContext& ctx, formula::Node call);
Operand eval_reduce(EvalContext& ctx, formula::Node call);
Operand eval_scan(EvalContext& ctx, formula::Node call);
Operand eval_byrow(EvalContext& ctx, formula::Node call);
Operand eval_bycol(EvalContext& ctx, formula::Node call);
Operand eval_makearray(EvalContext& ctx, formula::Node call);

}  // namespace calvix::calc
