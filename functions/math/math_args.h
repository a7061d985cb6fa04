// functions/math/math_args.h — the frame of the math functions over plain
// numbers: arguments read as numbers left to right (the first error is the
// result), the body computes, the result is finished.
#pragma once

#include "core/expected.h"
#include "functions/args.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

using UnaryMath = FnResult (*)(double);
using BinaryMath = FnResult (*)(double, double);

// An entry over one number.
template <UnaryMath F>
Value unary_math(Args args, EvalContext&) {
    const calvix::Expected<double, ErrorKind> x = arg_number(args, 0);
    if (!x) return Value::error(x.error());
    return finish_result(F(*x));
}

// An entry over two numbers, both read before the body tests either.
template <BinaryMath F>
Value binary_math(Args args, EvalContext&) {
    const calvix::Expected<double, ErrorKind> x = arg_number(args, 0);
    if (!x) return Value::error(x.error());
    const calvix::Expected<double, ErrorKind> y = arg_number(args, 1);
    if (!y) return Value::error(y.error());
    return finish_result(F(*x, *y));
}

}  // namespace calvix::functions
