// calc/eval/lambda_forms.h — the evaluator's LET and LAMBDA forms and the forms
// that apply a LAMBDA (MAP, REDUCE, SCAN, BYROW, BYCOL, MAKEARRAY) and
// ISOMITTED. Each takes the Expr::Func node of the call, arguments
// unevaluated.
#pragma once

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"

namespace calvix::calc {

Operand eval_let(EvalState& ctx, formula::Node call);
Operand eval_lambda(EvalState& ctx, formula::Node call);
Operand eval_isomitted(EvalState& ctx, formula::Node call);
Operand eval_map(EvalState& ctx, formula::Node call);
Operand eval_reduce(EvalState& ctx, formula::Node call);
Operand eval_scan(EvalState& ctx, formula::Node call);
Operand eval_byrow(EvalState& ctx, formula::Node call);
Operand eval_bycol(EvalState& ctx, formula::Node call);
Operand eval_makearray(EvalState& ctx, formula::Node call);

}  // namespace calvix::calc
