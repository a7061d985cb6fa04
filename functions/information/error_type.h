// functions/information/error_type.h — the numbers that identify error
// values (ERROR.TYPE), which also order errors in criteria and sorts.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// #NULL! 1, #DIV/0! 2, #VALUE! 3, #REF! 4, #NAME? 5, #NUM! 6, #N/A 7,
// #GETTING_DATA 8, #SPILL! 9, #CALC! 14, #CIRC! 15.
int error_type_code(ErrorKind kind) noexcept;

// ERROR.TYPE: the code of an error value (an array by its first element);
// #N/A for anything that is no error.
Value fn_error_type(Args args, EvalContext& context);

}  // namespace calvix::functions
