// functions/text/split.h — TEXTSPLIT, a text cut into a grid at column and
// row delimiters.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty],
// [match_mode], [pad_with]): rows split at the row delimiters, each row at
// the column delimiters; short rows are padded (with #N/A by default).
Value fn_textsplit(Args args, EvalContext& context);

}  // namespace calvix::functions
