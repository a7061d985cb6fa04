// functions/arrays/stack.cpp — VSTACK and HSTACK: arrays placed one below
// the other or side by side, the gaps filled with #N/A.
#include <vector>

#include "functions/arrays/row_list.h"
#include "functions/arrays/shape_functions.h"
#include "functions/limits.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Every argument read as an array, in order. An error argument ends the
// reading with its error; so does a running total of more than ten million
// cells (#NUM!), before anything is copied.
[[nodiscard]] calvix::Expected<std::vector<ArrayView>, ErrorKind> read_all(Args args) {
    std::vector<ArrayView> arrays;
    arrays.reserve(args.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        calvix::Expected<ArrayView, ErrorKind> array = table_arg(args, i);
        if (!array) return std::unexpected(array.error());
        const std::optional<std::size_t> cells = result_cells(array->rows(), array->cols());
        if (!cells || (total += *cells) > kMaxResultCells) return std::unexpected(ErrorKind::Num);
        arrays.push_back(std::move(*array));
    }
    return arrays;
}

void push_row(RowList& rows, const ArrayView& array, std::size_t r) {
    for (std::size_t c = 0; c < array.cols(); ++c) rows.push(array.at(r, c));
}

}  // namespace

Value fn_vstack(Args args, EvalContext&) {
    const auto arrays = read_all(args);
    if (!arrays) return finish_result(arrays.error());
    RowList rows;
    for (const ArrayView& array : *arrays) {
        for (std::size_t r = 0; r < array.rows(); ++r) {
            rows.start_row();
            push_row(rows, array, r);
        }
    }
    return finish_result(rows_to_value(std::move(rows), Value::error(ErrorKind::NA)));
}

Value fn_hstack(Args args, EvalContext&) {
    const auto arrays = read_all(args);
    if (!arrays) return finish_result(arrays.error());
    std::size_t height = 0;
    std::size_t width = 0;
    for (const ArrayView& array : *arrays) {
        height = std::max(height, array.rows());
        width += array.cols();
    }
    const std::optional<std::size_t> cells = result_cells(height, width);
    if (!cells) return finish_result(ErrorKind::Num);
    const Value missing = Value::error(ErrorKind::NA);
    RowList rows;
    rows.reserve(height, *cells);
    for (std::size_t r = 0; r < height; ++r) {
        rows.start_row();
        for (const ArrayView& array : *arrays) {
            if (r < array.rows()) {
                push_row(rows, array, r);
            } else {
                for (std::size_t c = 0; c < array.cols(); ++c) rows.push(missing);
            }
        }
    }
    return finish_result(rows_to_value(std::move(rows), missing));
}

}  // namespace calvix::functions
