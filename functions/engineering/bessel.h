// functions/engineering/bessel.h — the Bessel functions of integer order:
// BESSELJ, BESSELY, BESSELI, BESSELK.
//
// Orders run from 0 to 100,000 (truncated toward zero). Every method has a
// bounded amount of work, so no argument can make a call hang: BESSELJ
// integrates over one period with at most 4,000,000 points and switches to
// the asymptotic series beyond; BESSELI's series stops after 1,000,000
// terms; BESSELK's quadrature after 40,000 steps; BESSELY's backward
// recurrence is short and its upward recurrence runs at most n steps.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

FnResult bessel_j(Args args);
FnResult bessel_y(Args args);
FnResult bessel_i(Args args);
FnResult bessel_k(Args args);

Value fn_besselj(Args args, EvalContext& context);
Value fn_bessely(Args args, EvalContext& context);
Value fn_besseli(Args args, EvalContext& context);
Value fn_besselk(Args args, EvalContext& context);

}  // namespace calvix::functions
