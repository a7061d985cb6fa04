// functions/information/is_functions.h — the functions that inspect one value:
// ISBLANK through ISLOGICAL, TYPE, N and NA, and the first-element rule they
// share with the other information functions.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The value an array stands for where one value is wanted: its first element,
// looked into again while that is an array; an array without elements is
// Empty. Any other value is itself.
Value first_element(const Value& value);

// The IS functions judge their argument's first element and never fail.
Value fn_isblank(Args args, EvalContext& context);
Value fn_iserr(Args args, EvalContext& context);
Value fn_iserror(Args args, EvalContext& context);
Value fn_isna(Args args, EvalContext& context);
Value fn_isnumber(Args args, EvalContext& context);
Value fn_istext(Args args, EvalContext& context);
Value fn_isnontext(Args args, EvalContext& context);
Value fn_islogical(Args args, EvalContext& context);

// TYPE: 1 number or blank, 2 text, 4 logical, 16 error, 64 array; a
// one-cell array read from a reference is typed by its cell.
Value fn_type(Args args, EvalContext& context);
// N: numbers stay, TRUE 1, errors pass, everything else 0; a written array
// gives an array of the same shape, one read from cells N of its first cell.
Value fn_n(Args args, EvalContext& context);
// NA: the #N/A error.
Value fn_na(Args args, EvalContext& context);

}  // namespace calvix::functions
