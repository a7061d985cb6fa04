// functions/stats/regression.h — LINEST, LOGEST, TREND and GROWTH: least
// squares fits of y (or ln y) on one or more regressors.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions::stats {

Value fn_linest(Args args, EvalContext& context);
Value fn_logest(Args args, EvalContext& context);
Value fn_trend(Args args, EvalContext& context);
Value fn_growth(Args args, EvalContext& context);

}  // namespace calvix::functions::stats
