// functions/arrays/wrap.cpp — WRAPROWS and WRAPCOLS: a row or column cut
// into rows (or columns) of a given length, the last one padded.
#include <algorithm>
#include <cmath>

#include "functions/arrays/row_list.h"
#include "functions/arrays/shape_args.h"
#include "functions/arrays/shape_functions.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// The shared worker: the vector's elements in rows of wrap_count (never more
// than there are elements, so a short vector stays one unpadded row); the
// caller transposes for WRAPCOLS.
FnResult wrap_vector(Args args) {
    const calvix::Expected<ArrayView, ErrorKind> vector = table_arg(args, 0);
    if (!vector) return vector.error();
    if (vector->rows() != 1 && vector->cols() != 1) return ErrorKind::Value;
    const calvix::Expected<double, ErrorKind> count = arg_number(args, 1);
    if (!count) return count.error();
    const double wrap = std::trunc(*count);
    if (!(wrap >= 1) || !std::isfinite(wrap)) return ErrorKind::Num;
    const Value pad = read_pad(args, 2);

    const bool is_row = vector->rows() == 1;
    const std::size_t k = is_row ? vector->cols() : vector->rows();
    const auto width = static_cast<std::size_t>(std::min(wrap, static_cast<double>(k)));
    if (width == 0) return ErrorKind::Calc;  // an array without elements
    const std::size_t height = (k + width - 1) / width;
    if (!result_cells(height, width)) return ErrorKind::Num;
    RowList rows;
    rows.reserve(height, height * width);
    for (std::size_t i = 0; i < k; ++i) {
        if (i % width == 0) rows.start_row();
        rows.push(is_row ? vector->at(0, i) : vector->at(i, 0));
    }
    return rows_to_value(std::move(rows), pad);
}

}  // namespace

Value fn_wraprows(Args args, EvalContext&) {
    return finish_result(wrap_vector(args));
}

Value fn_wrapcols(Args args, EvalContext&) {
    FnResult wrapped = wrap_vector(args);
    const Value& v = wrapped.value();
    if (!v.is_array()) return finish_result(std::move(wrapped));
    return finish_result(Value::from_array(v.as_array().transpose()));
}

}  // namespace calvix::functions
