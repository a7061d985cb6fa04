// functions/text/replace.h — REPLACE (by position) and SUBSTITUTE (by
// content).
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// REPLACE(old_text, start_num, num_chars, new_text): the characters from
// start_num on, num_chars of them, replaced by new_text.
Value fn_replace(Args args, EvalContext& context);
// SUBSTITUTE(text, old_text, new_text, [instance_num]): every match, or only
// match number instance_num, of old_text replaced (case-sensitive, matches
// not overlapping).
Value fn_substitute(Args args, EvalContext& context);

}  // namespace calvix::functions
