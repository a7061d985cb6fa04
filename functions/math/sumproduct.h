// functions/math/sumproduct.h — SUMPRODUCT: the sum of the products of
// matching elements of equally shaped arrays.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

Value fn_sumproduct(Args args, EvalContext& context);

}  // namespace calvix::functions
