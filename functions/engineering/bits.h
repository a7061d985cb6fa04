// functions/engineering/bits.h — the bit operations on non-negative whole
// numbers below 2^48 (BITAND, BITOR, BITXOR, BITLSHIFT, BITRSHIFT) and the
// two comparison steps DELTA and GESTEP.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

Value fn_bitand(Args args, EvalContext& context);
Value fn_bitor(Args args, EvalContext& context);
Value fn_bitxor(Args args, EvalContext& context);
Value fn_bitlshift(Args args, EvalContext& context);
Value fn_bitrshift(Args args, EvalContext& context);
Value fn_delta(Args args, EvalContext& context);
Value fn_gestep(Args args, EvalContext& context);

}  // namespace calvix::functions
