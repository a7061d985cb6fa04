// functions/math/round.h — rounding at decimal digits and to multiples
// (ROUND, ROUNDUP, ROUNDDOWN, TRUNC, MROUND, the CEILING and FLOOR forms).
//
// Rounding works on decimal digits, not on the stored binary value: most
// intermediate quotients and results pass through 15-significant-digit
// rounding, so ROUNDUP(0.1 + 0.2, 1) is 0.3, not 0.4.
#pragma once

#include <cstdint>

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// x rounded at `digits` decimal places (negative: left of the point), away
// from zero or toward it, on x's 15-digit form. Zero, infinities and NaN are
// returned unchanged, and so is x when the scaled magnitude reaches 1e17
// (there is nothing left to round).
double round_directed(double x, std::int32_t digits, bool away);

Value fn_round(Args args, EvalContext& context);
Value fn_roundup(Args args, EvalContext& context);
// ROUNDDOWN and TRUNC (whose digits default to 0).
Value fn_rounddown(Args args, EvalContext& context);
Value fn_mround(Args args, EvalContext& context);
Value fn_ceiling(Args args, EvalContext& context);
Value fn_floor(Args args, EvalContext& context);
Value fn_ceiling_math(Args args, EvalContext& context);
Value fn_floor_math(Args args, EvalContext& context);
// CEILING.PRECISE and ISO.CEILING.
Value fn_ceiling_precise(Args args, EvalContext& context);
Value fn_floor_precise(Args args, EvalContext& context);

}  // namespace calvix::functions
