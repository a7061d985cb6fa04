// functions/call.h — call_function, the one routine through which every
// catalogue function is invoked.
//
// It checks the arity, applies the entry's single-cell rule, lifts the
// entry's Scalar positions element by element over array arguments and
// assembles the result. It does not normalise numbers or texts: that is each
// implementation's own last step (finish_result). It keeps no state.
#pragma once

#include <span>

#include "core/value.h"
#include "functions/catalogue_entry.h"
#include "functions/eval_context.h"
#include "functions/function_arg.h"

namespace calvix::functions {

// The call's value; there is no other outcome. A count outside the entry's
// arity or above 255 is #VALUE!, a lifted shape above ten million cells
// #NUM!; neither calls anything.
Value call_function(const FunctionEntry& fn, std::span<const FunctionArg> args,
                    EvalContext& context);

}  // namespace calvix::functions
