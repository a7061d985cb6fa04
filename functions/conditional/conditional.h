// functions/conditional/conditional.h — the catalogue implementations of IF,
// IFS, IFERROR, IFNA, SWITCH and CHOOSE.
//
// A formula reaches these only through a CHOOSE whose index is an array: the
// evaluator handles every other call of these names as a lazy form of its
// own. Any other caller of call_function gets the behaviour here.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

Value fn_if(Args args, EvalContext& context);
// An odd number of arguments is #N/A before anything is looked at.
Value fn_ifs(Args args, EvalContext& context);
Value fn_iferror(Args args, EvalContext& context);
Value fn_ifna(Args args, EvalContext& context);
Value fn_switch(Args args, EvalContext& context);
Value fn_choose(Args args, EvalContext& context);

}  // namespace calvix::functions
