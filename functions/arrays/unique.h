// functions/arrays/unique.h — UNIQUE, the distinct rows (or columns) of an
// array.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// UNIQUE(array, [by_col], [exactly_once]): each distinct row at the place of
// its first occurrence, with that occurrence's values; with exactly_once
// only the rows that occur once. Rows are the same when their key texts
// (row_key.h) are. Nothing left: #CALC!.
Value fn_unique(Args args, EvalContext& context);

}  // namespace calvix::functions
