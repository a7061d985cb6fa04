// functions/text/before_after.h — TEXTBEFORE and TEXTAFTER: the text before
// or after a chosen delimiter match.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// (text, delimiter, [instance_num], [match_mode], [match_end],
// [if_not_found]): instance n > 0 counts matches from the start, n < 0 from
// the end (found by a backward scan); match_end adds a match at the text's
// edge; a missing match gives if_not_found, or #N/A.
Value fn_textbefore(Args args, EvalContext& context);
Value fn_textafter(Args args, EvalContext& context);

}  // namespace calvix::functions
