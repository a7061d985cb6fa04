// functions/engineering/complex/complex_functions.h — COMPLEX and the 25 IM
// functions over the text form of complex numbers.
//
// Each reads its arguments with parse_complex (or the number readers),
// computes on pairs of doubles and writes a complex result with
// format_complex, or gives a plain number (IMREAL, IMAGINARY, IMABS,
// IMARGUMENT). IMSUM and IMPRODUCT take their arguments whole, so ranges and
// arrays reach them as they are; every other position is lifted.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// Building and taking apart.
Value fn_complex(Args args, EvalContext& context);
Value fn_imreal(Args args, EvalContext& context);
Value fn_imaginary(Args args, EvalContext& context);
Value fn_imabs(Args args, EvalContext& context);
Value fn_imargument(Args args, EvalContext& context);
Value fn_imconjugate(Args args, EvalContext& context);

// Arithmetic.
Value fn_imsum(Args args, EvalContext& context);
Value fn_improduct(Args args, EvalContext& context);
Value fn_imsub(Args args, EvalContext& context);
Value fn_imdiv(Args args, EvalContext& context);
Value fn_impower(Args args, EvalContext& context);

// Elementary functions of one complex argument.
Value fn_imsqrt(Args args, EvalContext& context);
Value fn_imexp(Args args, EvalContext& context);
Value fn_imln(Args args, EvalContext& context);
Value fn_imlog10(Args args, EvalContext& context);
Value fn_imlog2(Args args, EvalContext& context);
Value fn_imsin(Args args, EvalContext& context);
Value fn_imcos(Args args, EvalContext& context);
Value fn_imtan(Args args, EvalContext& context);
Value fn_imcot(Args args, EvalContext& context);
Value fn_imsec(Args args, EvalContext& context);
Value fn_imcsc(Args args, EvalContext& context);
Value fn_imsinh(Args args, EvalContext& context);
Value fn_imcosh(Args args, EvalContext& context);
Value fn_imsech(Args args, EvalContext& context);
Value fn_imcsch(Args args, EvalContext& context);

}  // namespace calvix::functions
