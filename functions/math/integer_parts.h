// functions/math/integer_parts.h — integer parts, remainders and signs
// (INT, MOD, QUOTIENT, ABS, SIGN, EVEN, ODD) as bodies over plain numbers;
// the catalogue wraps them in the frame of math_args.h.
#pragma once

#include "functions/results.h"

namespace calvix::functions {

FnResult int_of(double x);
FnResult mod_of(double n, double d);
FnResult quotient_of(double n, double d);
FnResult abs_of(double x);
FnResult sign_of(double x);
FnResult even_of(double x);
FnResult odd_of(double x);

}  // namespace calvix::functions
