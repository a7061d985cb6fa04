// functions/call.h — call_function, the one routine through which every
// catalogue function is invoked.
//
// It checks the arity, applies the entry's single-cell rule, lifts the
// entry's Scalar positions element by element over array arguments and
// assembles the result. It does not normalise numbers or texts: that is each
// implementation's own last step (finish_result). It keeps no state.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/function_ref.h"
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

// What stands for an entry's implementation in call_function_by.
using ElementCall = FunctionRef<Value(std::span<const FunctionArg>, EvalContext&)>;

// call_function with `element` made wherever it would make the entry's
// implementation (once, or once per element of a lifted call): for a caller
// that answers the call itself from what it read apart from the arguments.
Value call_function_by(const FunctionEntry& fn, std::span<const FunctionArg> args,
                       EvalContext& context, ElementCall element);

// The argument list with every stack handed over as its parts, each an
// argument of its own where the stack stood (a row across within it, its
// own parts), as call_function hands it to an implementation that reads its
// arguments as one list; none when no argument is a stack.
std::optional<std::vector<FunctionArg>> split_stacks(std::span<const FunctionArg> args);

}  // namespace calvix::functions
