// functions/arrays/shape_functions.h — the functions that reshape arrays
// (VSTACK, HSTACK, TOROW, TOCOL, WRAPROWS, WRAPCOLS, TAKE, DROP, CHOOSEROWS,
// CHOOSECOLS, EXPAND) and build new ones (SEQUENCE, RANDARRAY).
//
// Every position is taken whole, so arrays arrive unchanged; the reshaping
// functions read an array that stands for a larger one (a whole column:
// its used block and one repeated rest) themselves, keeping the rest where
// the result has one and storing the whole where it must. Each function
// reads its arguments in order, stops at the first failure, checks a result's
// size before building it (nothing beyond ten million cells is ever
// allocated), and returns through finish_result. None keeps state; RANDARRAY
// draws from the call's EvalContext.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

Value fn_vstack(Args args, EvalContext& context);
Value fn_hstack(Args args, EvalContext& context);
Value fn_torow(Args args, EvalContext& context);
Value fn_tocol(Args args, EvalContext& context);
Value fn_wraprows(Args args, EvalContext& context);
Value fn_wrapcols(Args args, EvalContext& context);
Value fn_take(Args args, EvalContext& context);
Value fn_drop(Args args, EvalContext& context);
Value fn_chooserows(Args args, EvalContext& context);
Value fn_choosecols(Args args, EvalContext& context);
Value fn_expand(Args args, EvalContext& context);
Value fn_sequence(Args args, EvalContext& context);
Value fn_randarray(Args args, EvalContext& context);

}  // namespace calvix::functions
