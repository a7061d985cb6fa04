// functions/arrays/sort_array.h — SORT and SORTBY: an array with its rows
// (or columns) reordered by a stable sort of their keys.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// SORT(array, [sort_index], [sort_order], [by_col]): sorted by the listed
// columns (rows when by_col), each index 1 .. width, each order 1 or -1,
// one order or one per index; otherwise #VALUE!.
Value fn_sort(Args args, EvalContext& context);

// SORTBY(array, by_array1, [sort_order1], ...): sorted by the by_arrays, all
// columns as tall as the array (rows sorted) or all rows as wide as it
// (columns sorted); otherwise #VALUE!.
Value fn_sortby(Args args, EvalContext& context);

}  // namespace calvix::functions
