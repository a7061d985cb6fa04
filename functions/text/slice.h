// functions/text/slice.h — LEFT, RIGHT, MID and LEN (and their byte
// versions, which count characters all the same).
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// LEFT(text, [num_chars]) and RIGHT: the first (last) count characters,
// count 1 when not given; a negative count is #VALUE!.
Value fn_left(Args args, EvalContext& context);
Value fn_right(Args args, EvalContext& context);
// MID(text, start_num, num_chars): a start below 1 is #VALUE! before the
// count is read; a negative count is #VALUE!.
Value fn_mid(Args args, EvalContext& context);
// LEN(text): the number of characters.
Value fn_len(Args args, EvalContext& context);

}  // namespace calvix::functions
