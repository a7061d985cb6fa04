// functions/arrays/pivotby.h — PIVOTBY, row groups crossed with column
// groups into a two-way table of aggregates.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// PIVOTBY(row_fields, col_fields, values, function, [field_headers],
// [row_total_depth], [row_sort_order], [col_total_depth], [col_sort_order],
// [filter_array], [relative_to]): one row per row group and one column per
// column group and value column, with grand totals; a cell without records
// stays blank. relative_to is never read.
Value fn_pivotby(Args args, EvalContext& context);

}  // namespace calvix::functions
