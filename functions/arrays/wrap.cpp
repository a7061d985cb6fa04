// functions/arrays/wrap.cpp — WRAPROWS and WRAPCOLS: a row or column cut
// into rows (or columns) of a given length, the last one padded.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "functions/arrays/row_list.h"
#include "functions/arrays/shape_args.h"
#include "functions/arrays/shape_functions.h"
#include "functions/arrays/whole_args.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// The vector of a whole column or row wrapped: the rows its stored elements
// reach (the rest filling the last of them) stored, every later row the
// rest. None when the last row would be padded with another value.
std::optional<FnResult> wrapped_rest(const Array& vector, std::size_t width, const Value& pad) {
    const bool is_row = vector.full_rows() == 1;
    const std::size_t k = is_row ? vector.full_cols() : vector.full_rows();
    const std::size_t stored = is_row ? vector.cols : vector.rows;
    if (k % width != 0 && !same_bits(pad, vector.rest())) return std::nullopt;
    const std::size_t height = (k + width - 1) / width;
    const std::size_t kept_rows = (stored + width - 1) / width;
    std::vector<Value> data;
    data.reserve(kept_rows * width);
    for (std::size_t i = 0; i < kept_rows * width; ++i)
        data.push_back(i >= k ? pad : is_row ? vector.element(0, i) : vector.element(i, 0));
    FnResult block = make_array(kept_rows, width, std::move(data));
    if (!block.value().is_array()) return block;
    return with_rest(std::move(block).value(), height - kept_rows, 0, vector.rest());
}

// The shared worker: the vector's elements in rows of wrap_count (never more
// than there are elements, so a short vector stays one unpadded row); the
// caller transposes for WRAPCOLS. The vector of a whole column or row keeps
// its rest where the wrapped rows allow.
FnResult wrap_vector(Args given) {
    const std::vector<FunctionArg> args = stored_whole_args(given, 0);
    const calvix::Expected<ArrayView, ErrorKind> vector = table_arg(args, 0);
    if (!vector) return vector.error();
    const Array& whole = vector->array();
    if (whole.full_rows() != 1 && whole.full_cols() != 1) {
        if (whole.has_rest()) return wrap_vector(stored_whole_args(given));
        return ErrorKind::Value;
    }
    const calvix::Expected<double, ErrorKind> count = arg_number(args, 1);
    if (!count) return count.error();
    const double wrap = std::trunc(*count);
    if (!(wrap >= 1) || !std::isfinite(wrap)) return ErrorKind::Num;
    const Value pad = read_pad(args, 2);

    const bool is_row = whole.full_rows() == 1;
    const std::size_t k = is_row ? whole.full_cols() : whole.full_rows();
    const auto width = static_cast<std::size_t>(std::min(wrap, static_cast<double>(k)));
    if (width == 0) return ErrorKind::Calc;  // an array without elements
    const std::size_t height = (k + width - 1) / width;
    if (!result_cells(height, width)) return ErrorKind::Num;
    if (whole.has_rest()) {
        if (std::optional<FnResult> kept = wrapped_rest(whole, width, pad)) return std::move(*kept);
        return wrap_vector(stored_whole_args(given));
    }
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
    return finish_result(transposed_whole(v));
}

}  // namespace calvix::functions
