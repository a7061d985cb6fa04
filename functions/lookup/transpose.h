// functions/lookup/transpose.h — TRANSPOSE, an array with its rows and
// columns exchanged.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// TRANSPOSE(array): an array of C rows x R columns, element (i, j) becoming
// (j, i); any other value, an error included, comes back unchanged.
Value fn_transpose(Args args, EvalContext& context);

}  // namespace calvix::functions
