// functions/arrays/sequence.cpp — SEQUENCE: an array of evenly stepped
// numbers, filled row by row.
#include <cmath>
#include <vector>

#include "functions/arrays/generated_cell.h"
#include "functions/arrays/shape_args.h"
#include "functions/arrays/shape_functions.h"
#include "functions/results.h"

namespace calvix::functions {

// Reads the shape, then start, then step, and returns on the first error, so a bad shape wins over
// a bad step. The cells are then computed in one flat pass, row after row: SEQUENCE(2, 3, 10, 5)
// gives 10, 15, 20 and then 25, 30, 35.
Value fn_sequence(Args args, EvalContext&) {
    const calvix::Expected<Shape, ErrorKind> shape = read_shape(args);
    if (!shape) return finish_result(shape.error());
    const calvix::Expected<double, ErrorKind> start =
        arg_omitted(args, 2) ? 1.0 : arg_number(args, 2);
    if (!start) return finish_result(start.error());
    const calvix::Expected<double, ErrorKind> step =
        arg_omitted(args, 3) ? 1.0 : arg_number(args, 3);
    if (!step) return finish_result(step.error());
    const std::size_t cells = shape->rows * shape->cols;
    std::vector<Value> data;
    data.reserve(cells);
    // Each cell is computed from its index, not from the cell before it, so rounding errors do not
    // build up.
    for (std::size_t i = 0; i < cells; ++i)
        data.push_back(generated_cell(static_cast<double>(i) * *step + *start));
    return finish_result(make_array(shape->rows, shape->cols, std::move(data)));
}

}  // namespace calvix::functions
