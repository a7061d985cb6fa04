// functions/lookup/transpose.cpp — TRANSPOSE.
#include "functions/lookup/transpose.h"

#include "functions/results.h"

namespace calvix::functions {

// Checks that there is an argument before reading args[0], answering a Value error when there is
// none, and transposes only arrays.
Value fn_transpose(Args args, EvalContext&) {
    if (args.empty()) return finish_result(ErrorKind::Value);
    const Value& v = args[0].value;
    if (!v.is_array()) return finish_result(v);
    return finish_result(Value::from_array(v.as_array().transpose()));
}

}  // namespace calvix::functions
