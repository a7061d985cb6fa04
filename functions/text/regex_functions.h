// functions/text/regex_functions.h — REGEXTEST, REGEXEXTRACT and
// REGEXREPLACE.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// REGEXTEST(text, pattern, [case_sensitivity]): whether the pattern matches
// anywhere in the text. case_sensitivity 1 ignores case; not 0 or 1 #VALUE!.
Value fn_regextest(Args args, EvalContext& context);
// REGEXEXTRACT(text, pattern, [return_mode], [case_sensitivity]): mode 0
// the first match, 1 a column of every match, 2 the groups of the first
// match as a row (the match itself when the pattern has no group); no match
// #N/A.
Value fn_regexextract(Args args, EvalContext& context);
// REGEXREPLACE(text, pattern, replacement, [occurrence], [case_sensitivity]):
// every match replaced (occurrence 0), or only match n (counted from the end
// when negative).
Value fn_regexreplace(Args args, EvalContext& context);

}  // namespace calvix::functions
