// functions/lookup/index_function.h — INDEX over values: the element, row,
// column or whole of an array picked by 1-based numbers.
//
// A formula's INDEX is the evaluator's own form, which also takes
// references; this one runs when INDEX is called with values through the
// catalogue, so it never returns a reference.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// INDEX(array, row_num, [column_num], [area_num]): row and column numbers
// truncated (0 or omitted keeps every row or column; a negative one is
// #VALUE!, one past the array #REF!); area_num must be 1. With exactly two
// arguments over a one-row array of several columns, the number picks a
// column. A scalar counts as a 1 x 1 array.
Value fn_index(Args args, EvalContext& context);

}  // namespace calvix::functions
