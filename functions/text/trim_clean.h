// functions/text/trim_clean.h — TRIM (runs of U+0020 spaces) and CLEAN
// (control characters U+0000 to U+001F).
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// Leading and trailing spaces removed, inner runs cut to one; only U+0020
// counts as a space.
Value fn_trim(Args args, EvalContext& context);
// Every character below U+0020 removed; DEL and the C1 controls are kept.
Value fn_clean(Args args, EvalContext& context);

}  // namespace calvix::functions
