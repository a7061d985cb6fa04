// functions/stats/descriptive.h — the worksheet functions that summarise one
// list of numbers: means, dispersion, shape, extremes, counts, the median
// and the modes, TRIMMEAN, STANDARDIZE and FREQUENCY.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions::stats {

// Gives the worksheet functions that summarise a list one shared signature: the arguments in an
// Args, the evaluation state by non-const reference, the answer as a single Value. Because the
// signatures are identical, one function-pointer type can hold any of these functions, and
// changing a signature here also means changing its definition and whatever binds to that type.
// There is no separate error channel in the return type, so a worksheet error has to travel inside
// the Value itself, the way Value::error carries one.
Value fn_average(Args args, EvalContext& context);
Value fn_averagea(Args args, EvalContext& context);
Value fn_median(Args args, EvalContext& context);
Value fn_mode_sngl(Args args, EvalContext& context);
Value fn_mode_mult(Args args, EvalContext& context);
Value fn_stdev_s(Args args, EvalContext& context);
Value fn_stdev_p(Args args, EvalContext& context);
Value fn_stdeva(Args args, EvalContext& context);
Value fn_stdevpa(Args args, EvalContext& context);
Value fn_var_s(Args args, EvalContext& context);
Value fn_var_p(Args args, EvalContext& context);
Value fn_vara(Args args, EvalContext& context);
Value fn_varpa(Args args, EvalContext& context);
Value fn_min(Args args, EvalContext& context);
Value fn_mina(Args args, EvalContext& context);
Value fn_max(Args args, EvalContext& context);
Value fn_maxa(Args args, EvalContext& context);
Value fn_devsq(Args args, EvalContext& context);
Value fn_avedev(Args args, EvalContext& context);
Value fn_geomean(Args args, EvalContext& context);
Value fn_harmean(Args args, EvalContext& context);
Value fn_kurt(Args args, EvalContext& context);
Value fn_skew(Args args, EvalContext& context);
Value fn_skew_p(Args args, EvalContext& context);
Value fn_trimmean(Args args, EvalContext& context);
Value fn_standardize(Args args, EvalContext& context);
Value fn_frequency(Args args, EvalContext& context);

// COUNT, COUNTA and COUNTBLANK (counting.cpp).
Value fn_count(Args args, EvalContext& context);
Value fn_counta(Args args, EvalContext& context);
Value fn_countblank(Args args, EvalContext& context);

}  // namespace calvix::functions::stats
