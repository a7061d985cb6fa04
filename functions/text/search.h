// functions/text/search.h — FIND and SEARCH (and their byte versions):
// the 1-based character position of one text in another.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// FIND(find_text, within_text, [start_num]): exact, case-sensitive.
Value fn_find(Args args, EvalContext& context);
// SEARCH(find_text, within_text, [start_num]): case ignored, wildcards.
Value fn_search(Args args, EvalContext& context);

}  // namespace calvix::functions
