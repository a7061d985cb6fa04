// functions/arrays/randarray.cpp — RANDARRAY: an array of random numbers in
// a range, optionally whole, drawn from the calculation's random source.
#include <algorithm>
#include <cmath>
#include <vector>

#include "functions/arrays/generated_cell.h"
#include "functions/arrays/shape_args.h"
#include "functions/arrays/shape_functions.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// The number at `pos`, or `fallback` when absent or omitted.
[[nodiscard]] calvix::Expected<double, ErrorKind> bound_at(Args args, std::size_t pos,
                                                           double fallback) {
    return arg_omitted(args, pos) ? fallback : arg_number(args, pos);
}

FnResult randarray(Args args, EvalContext& context) {
    const calvix::Expected<Shape, ErrorKind> shape = read_shape(args);
    if (!shape) return shape.error();
    const calvix::Expected<double, ErrorKind> min = bound_at(args, 2, 0.0);
    if (!min) return min.error();
    const calvix::Expected<double, ErrorKind> max = bound_at(args, 3, 1.0);
    if (!max) return max.error();
    bool whole = false;
    if (args.size() == 5 && !arg_omitted(args, 4)) {
        const calvix::Expected<bool, ErrorKind> flag = arg_bool(args, 4);
        if (!flag) return flag.error();
        whole = *flag;
    }
    if (*min > *max) return ErrorKind::Value;
    const double lo = std::ceil(*min);
    const double hi = std::floor(*max);
    if (whole && lo > hi) return ErrorKind::Value;
    // Validation is over: only a call that builds its array draws, one
    // number per cell in row-major order.
    const std::size_t cells = shape->rows * shape->cols;
    std::vector<Value> data;
    data.reserve(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        const double u = context.random_number();
        const double x =
            whole ? std::min(std::floor(u * (hi - lo + 1)) + lo, hi) : u * (*max - *min) + *min;
        data.push_back(generated_cell(x));
    }
    return make_array(shape->rows, shape->cols, std::move(data));
}

}  // namespace

Value fn_randarray(Args args, EvalContext& context) {
    return finish_result(randarray(args, context));
}

}  // namespace calvix::functions
