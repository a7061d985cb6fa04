// functions/stats/hypothesis_tests.h — hypothesis tests on data (t, chi-
// squared, F, z), confidence-interval half-widths and the Fisher
// transformation and its inverse.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions::stats {

Value fn_t_test(Args args, EvalContext& context);
Value fn_chisq_test(Args args, EvalContext& context);
Value fn_f_test(Args args, EvalContext& context);
Value fn_z_test(Args args, EvalContext& context);
Value fn_confidence_norm(Args args, EvalContext& context);
Value fn_confidence_t(Args args, EvalContext& context);
Value fn_fisher(Args args, EvalContext& context);
// The inverse Fisher transformation is the hyperbolic tangent.
Value fn_fisherinv(Args args, EvalContext& context);

}  // namespace calvix::functions::stats
