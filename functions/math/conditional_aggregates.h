// functions/math/conditional_aggregates.h — SUMIF, SUMIFS, COUNTIF,
// COUNTIFS, AVERAGEIF, AVERAGEIFS, MAXIFS and MINIFS: the criteria workers
// select, these entries reduce.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

Value fn_sumif(Args args, EvalContext& context);
Value fn_sumifs(Args args, EvalContext& context);
Value fn_countif(Args args, EvalContext& context);
Value fn_countifs(Args args, EvalContext& context);
Value fn_averageif(Args args, EvalContext& context);
Value fn_averageifs(Args args, EvalContext& context);
Value fn_maxifs(Args args, EvalContext& context);
Value fn_minifs(Args args, EvalContext& context);

}  // namespace calvix::functions
