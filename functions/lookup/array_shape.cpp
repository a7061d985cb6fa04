// functions/lookup/array_shape.cpp — ROWS and COLUMNS over values.
#include "functions/lookup/array_shape.h"

#include "functions/results.h"

namespace calvix::functions {

namespace {

// Only the shape is read, so an error inside an array does not matter; an error that is the
// argument itself is returned. A blank, like any other single value, counts as one row and one
// column.
FnResult shape_count(Args args, bool rows) {
    if (args.empty()) return ErrorKind::Value;
    const Value& v = args[0].value;
    if (v.is_error()) return v.as_error();
    if (!v.is_array()) return 1.0;
    return double(rows ? v.as_array().rows : v.as_array().cols);
}

}  // namespace

Value fn_rows(Args args, EvalContext&) {
    return finish_result(shape_count(args, true));
}

Value fn_columns(Args args, EvalContext&) {
    return finish_result(shape_count(args, false));
}

}  // namespace calvix::functions
