// functions/stats/ranks.h — LARGE, SMALL, RANK, the PERCENTILE, QUARTILE and
// PERCENTRANK families.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions::stats {

// LARGE and SMALL use the context to look for an extreme already kept by the pass before they
// select from the array. The rank, percentile, quartile and percent rank entries ignore theirs and
// work from the arguments alone.
Value fn_large(Args args, EvalContext& context);
Value fn_small(Args args, EvalContext& context);
Value fn_rank_eq(Args args, EvalContext& context);
Value fn_rank_avg(Args args, EvalContext& context);
Value fn_percentile_inc(Args args, EvalContext& context);
Value fn_percentile_exc(Args args, EvalContext& context);
Value fn_quartile_inc(Args args, EvalContext& context);
Value fn_quartile_exc(Args args, EvalContext& context);
Value fn_percentrank_inc(Args args, EvalContext& context);
Value fn_percentrank_exc(Args args, EvalContext& context);

}  // namespace calvix::functions::stats
