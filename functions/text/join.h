// functions/text/join.h — CONCATENATE, CONCAT and TEXTJOIN: texts joined in
// one growing buffer that refuses to pass kMaxJoinBytes.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// Each argument (lifted by the caller, so one value each) read as text and
// appended; the first error is the result.
Value fn_concatenate(Args args, EvalContext& context);
// Every element of every argument, arrays row-major, Empty contributing
// nothing; the first error is the result.
Value fn_concat(Args args, EvalContext& context);
// TEXTJOIN(delimiter, ignore_empty, text1, ...): the items of the arguments
// from the third on, joined with the delimiters taken in turn. Every item is
// checked for errors before anything is joined.
Value fn_textjoin(Args args, EvalContext& context);

}  // namespace calvix::functions
