// functions/engineering/error_functions.h — ERF, ERF.PRECISE, ERFC and
// ERFC.PRECISE over the shared error function and incomplete gamma functions.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// ERF(lower_limit, [upper_limit]): erf(lower), or erf(upper) - erf(lower)
// when an upper limit is given (a blank cell read through a reference is a
// given limit of 0; a place left empty between commas is not given).
Value fn_erf(Args args, EvalContext& context);
// ERF.PRECISE(x): erf(x).
Value fn_erf_precise(Args args, EvalContext& context);
// ERFC(x) and ERFC.PRECISE(x): 1 - erf(x), computed so that large x keeps
// its relative precision.
Value fn_erfc(Args args, EvalContext& context);

}  // namespace calvix::functions
