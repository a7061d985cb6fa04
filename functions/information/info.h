// functions/information/info.h — INFO, fixed facts about the environment.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The keyword is read as text and matched in lower case, untrimmed:
// "directory" "/", "numfile" 1, "origin" "$A:$A$1", "osversion" "Tessary",
// "recalc" "Automatic", "release" "16.0", "system" "pcdos"; any other
// keyword #VALUE!.
Value fn_info(Args args, EvalContext& context);

}  // namespace calvix::functions
