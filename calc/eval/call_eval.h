// calc/eval/call_eval.h — eval_call: a function call written in a formula, run by
// the evaluator's own form its catalogue row names (calc/eval/call_forms.h),
// prepared as its row asks (volatile functions, a function name at a LAMBDA
// position), or handed to the function catalogue (calc/eval/catalogue_call.h).
#pragma once

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"

namespace calvix::calc {

// The result of an Expr::Func node (its normalised name and arguments). An
// own form given a number of arguments it does not accept is #VALUE!, with
// nothing evaluated; a name no row has is called as an unknown name.
Operand eval_call(EvalState& ctx, formula::Node call);

}  // namespace calvix::calc
