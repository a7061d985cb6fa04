// functions/math/powers.h — powers, logarithms and trigonometry as bodies
// over plain numbers: each refuses the inputs outside its domain with the
// function's own error; the frame turns NaN and infinite results into #NUM!.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

FnResult sqrt_of(double x);
FnResult sqrtpi_of(double x);
FnResult power_of(double x, double y);
FnResult exp_of(double x);
FnResult ln_of(double x);
FnResult log10_of(double x);
Value fn_log(Args args, EvalContext& context);
Value fn_pi(Args args, EvalContext& context);

FnResult sin_of(double x);
FnResult cos_of(double x);
FnResult tan_of(double x);
FnResult asin_of(double x);
FnResult acos_of(double x);
FnResult atan_of(double x);
FnResult atan2_of(double x_num, double y_num);
FnResult sinh_of(double x);
FnResult cosh_of(double x);
FnResult tanh_of(double x);
FnResult asinh_of(double x);
FnResult acosh_of(double x);
FnResult atanh_of(double x);
FnResult cot_of(double x);
FnResult coth_of(double x);
FnResult csc_of(double x);
FnResult csch_of(double x);
FnResult sec_of(double x);
FnResult sech_of(double x);
FnResult acot_of(double x);
FnResult acoth_of(double x);
FnResult degrees_of(double x);
FnResult radians_of(double x);

}  // namespace calvix::functions
