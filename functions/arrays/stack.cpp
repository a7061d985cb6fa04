// functions/arrays/stack.cpp — VSTACK and HSTACK: arrays placed one below
// the other or side by side, the gaps filled with #N/A. Whole columns that
// end the stack, or stand side by side, keep their rests (one for each
// column where they differ).
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "functions/arrays/row_list.h"
#include "functions/arrays/shape_functions.h"
#include "functions/arrays/stack_parts.h"
#include "functions/arrays/whole_args.h"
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

// An argument that stands for a whole column (or block of them): rest in
// whole rows below its stored ones. Its whole may pass the cap of stored
// wholes: the stack carries the rest as it is, and a reader that must store
// it refuses it as it would refuse the argument.
const Array* rest_rows(const FunctionArg& arg) noexcept {
    if (!arg.value.is_array()) return nullptr;
    const Array& a = arg.value.as_array();
    return a.more_rows != 0 && a.more_cols == 0 && a.data.size() == a.rows * a.cols ? &a : nullptr;
}

// The elements an array stores: its block's, a stack's parts' together.
std::size_t stored_elements(const Array& a) noexcept {
    if (!a.is_stack()) return a.data.size();
    std::size_t n = 0;
    for (const Value& part : a.parts()) n += stored_elements(part.as_array());
    return n;
}

// The elements every argument stores together within the result cap: what
// the stack builds, the rests of the arguments that stand for larger ones
// carried as they are (a whole column block beside a format in the last
// row stands for sixteen million cells and stores a few).
bool wholes_fit(Args args) noexcept {
    std::size_t total = 0;
    for (const FunctionArg& arg : args) {
        total += arg.value.is_array() ? stored_elements(arg.value.as_array()) : 1;
        if (total > kMaxResultCells) return false;
    }
    return true;
}

// VSTACK whose last argument stands for a whole column as wide as the
// result and every other is a value or an array as it is: the last one's
// rest ends the result as its rest. None for any other call.
std::optional<FnResult> vstack_ending_in_rest(Args args) {
    const Array* last = args.empty() ? nullptr : rest_rows(args.back());
    if (last == nullptr) return std::nullopt;
    for (const FunctionArg& arg : args.first(args.size() - 1)) {
        if (arg.value.is_error() || (arg.value.is_array() && arg.value.as_array().has_rest()))
            return std::nullopt;
        const ArrayView array = value_as_array(arg.value);
        if (array.cols() > last->cols) return std::nullopt;
    }
    if (!wholes_fit(args)) return ErrorKind::Num;
    RowList rows;
    for (const FunctionArg& arg : args) {
        const ArrayView array = value_as_array(arg.value);
        for (std::size_t r = 0; r < array.rows(); ++r) {
            rows.start_row();
            push_row(rows, array, r);
        }
    }
    FnResult block = rows_to_value(std::move(rows), Value::error(ErrorKind::NA));
    if (!block.value().is_array()) return block;
    if (!last->uniform_rest())
        return with_column_rests(std::move(block).value(), last->more_rows, last->column_rests());
    return with_rest(std::move(block).value(), last->more_rows, 0, last->rest());
}

// HSTACK of arguments that stand for equally tall whole columns, beside
// values or arrays as they are that are shorter: the rows past every stored
// block hold each whole column's rest, and #N/A under the others. None for
// any other call.
std::optional<FnResult> hstack_of_rests(Args args) {
    const Array* tall = nullptr;
    for (const FunctionArg& arg : args) {
        if (const Array* a = rest_rows(arg)) {
            if (tall != nullptr && a->full_rows() != tall->full_rows()) return std::nullopt;
            tall = a;
        } else if (arg.value.is_error() ||
                   (arg.value.is_array() && arg.value.as_array().has_rest())) {
            return std::nullopt;
        }
    }
    if (tall == nullptr) return std::nullopt;
    std::vector<ArrayView> arrays;
    arrays.reserve(args.size());
    // The whole column each argument stands for, or null.
    std::vector<const Array*> wholes;
    wholes.reserve(args.size());
    std::size_t stored = 0;
    std::size_t width = 0;
    for (const FunctionArg& arg : args) {
        arrays.push_back(value_as_array(arg.value));
        wholes.push_back(rest_rows(arg));
        const ArrayView& array = arrays.back();
        const std::size_t rows = wholes.back() != nullptr ? wholes.back()->rows : array.rows();
        if (wholes.back() == nullptr && rows >= tall->full_rows()) return std::nullopt;
        stored = std::max(stored, rows);
        width += array.cols();
    }
    if (!wholes_fit(args)) return ErrorKind::Num;
    const Value missing = Value::error(ErrorKind::NA);
    // Element (r, c) of argument k, its whole for a whole column.
    const auto element = [&](std::size_t k, std::size_t r, std::size_t c) -> const Value& {
        if (wholes[k] != nullptr) return wholes[k]->element(r, c);
        return r < arrays[k].rows() ? arrays[k].at(r, c) : missing;
    };
    // Each argument's columns in turn, the rows its stored block holds
    // copied straight from it (the element at a time only past them or in a
    // block that breaks its shape): the stack of a thousand formulas is
    // mostly these copies, so the loop that makes them reads nothing but the
    // two blocks.
    std::vector<Value> data(stored * width);
    std::size_t offset = 0;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const Array& a = arrays[k].array();
        const std::size_t cols = a.cols;
        const std::size_t copied = a.data.size() == a.rows * cols ? std::min(a.rows, stored) : 0;
        for (std::size_t c = 0; c < cols; ++c) {
            Value* const to = data.data() + offset + c;
            const Value* const from = a.data.data() + c;
            for (std::size_t r = 0; r < copied; ++r) to[r * width] = from[r * cols];
            for (std::size_t r = copied; r < stored; ++r) to[r * width] = element(k, r, c);
        }
        offset += cols;
    }
    std::vector<Value> rests;
    rests.reserve(width);
    for (std::size_t k = 0; k < args.size(); ++k)
        for (std::size_t c = 0; c < arrays[k].cols(); ++c) rests.push_back(element(k, stored, c));
    FnResult block = make_array(stored, width, std::move(data));
    if (!block.value().is_array()) return block;
    // One rest when every column's is the same.
    return with_column_rests(std::move(block).value(), tall->full_rows() - stored,
                             std::move(rests));
}

}  // namespace

Value fn_vstack(Args given, EvalContext& context) {
    if (context.takes_stack())
        if (std::optional<FnResult> stack = vstack_as_parts(given, wholes_fit(given)))
            return finish_result(std::move(*stack));
    if (std::optional<FnResult> ending = vstack_ending_in_rest(given))
        return finish_result(std::move(*ending));
    const std::vector<FunctionArg> args = stored_whole_args(given);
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

Value fn_hstack(Args given, EvalContext&) {
    if (std::optional<FnResult> side_by_side = hstack_of_rests(given))
        return finish_result(std::move(*side_by_side));
    const std::vector<FunctionArg> args = stored_whole_args(given);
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
