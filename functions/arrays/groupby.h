// functions/arrays/groupby.h — GROUPBY, a table of aggregated groups.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// GROUPBY(row_fields, values, function, [field_headers], [total_depth],
// [sort_order], [filter_array], [field_relationship]): one row per distinct
// key tuple of row_fields (its values aggregated per column), an optional
// header row and total row. field_relationship is never read.
Value fn_groupby(Args args, EvalContext& context);

}  // namespace calvix::functions
