// functions/arrays/stack_parts.h — VSTACK of whole columns whose rests
// differ kept as a stack of parts (Array::is_stack), for a function that
// reads stacks.
#pragma once

#include <optional>

#include "functions/args.h"
#include "functions/function_arg.h"
#include "functions/results.h"

namespace calvix::functions {

// VSTACK of whole columns (or stacks of them) beside values and arrays as
// they are: each argument a part of the stack, widened to the widest with
// #N/A, so that two whole columns whose rests differ stand for their two
// million rows without storing them; #NUM! unless their wholes `fit` the
// result cap. None when no argument stands for whole columns, or one is an
// error, a row of parts across, or an array with columns of rest right of
// its stored ones.
std::optional<FnResult> vstack_as_parts(Args args, bool fit);

}  // namespace calvix::functions
