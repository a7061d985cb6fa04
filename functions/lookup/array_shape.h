// functions/lookup/array_shape.h — ROWS and COLUMNS over values: the row or
// column count of an array, 1 for any other value.
//
// A formula's ROWS and COLUMNS are the evaluator's own forms, which also
// count a reference's rows without reading it; these run when the names are
// called with values through the catalogue.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// ROWS(array) and COLUMNS(array); an error argument is itself.
Value fn_rows(Args args, EvalContext& context);
Value fn_columns(Args args, EvalContext& context);

}  // namespace calvix::functions
