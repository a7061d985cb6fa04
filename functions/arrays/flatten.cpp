// functions/arrays/flatten.cpp — TOROW and TOCOL: an array's elements in one
// row or one column, optionally without its blanks, its errors or both.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "functions/arrays/shape_functions.h"
#include "functions/arrays/whole_args.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

enum class Line { Row, Column };

// Whether the scan of `a` (by columns when `by_column`) meets every element
// of its rest after every stored one.
bool rest_scanned_last(const Array& a, bool by_column) noexcept {
    return by_column ? (a.more_rows == 0 || a.full_cols() == 1)
                     : (a.more_cols == 0 || a.full_rows() == 1);
}

// The kept elements as a row or a column, followed by `run` copies of `rest`
// (kept as the result's rest).
FnResult flattened(std::vector<Value> kept, Line line, std::uint64_t run, const Value& rest) {
    if (run != 0 && !result_cells(1, kept.size() + run)) return ErrorKind::Num;
    if (kept.empty()) {
        if (run == 0) return ErrorKind::Calc;
        kept.push_back(rest);
        --run;
    }
    const std::size_t k = kept.size();
    FnResult made =
        line == Line::Row ? make_array(1, k, std::move(kept)) : make_array(k, 1, std::move(kept));
    if (run == 0) return made;
    return with_rest(std::move(made).value(), line == Line::Row ? 0 : run,
                     line == Line::Row ? run : 0, rest);
}

// The shared worker: the kept elements row by row, or column by column when
// scan_by_column is TRUE; ignore 1 drops blanks, 2 errors, 3 both. An empty
// text is never dropped. Over an array that stands for a larger one (a whole
// column), a rest that is dropped or scanned after every stored element is
// read once.
FnResult flatten_array(Args given, Line line, bool takes_stack);

// TOCOL or TOROW of a stack for a function that reads stacks, where the
// scan meets the parts one after the other (row by row, or a stack one
// column wide or one row high): the stack (across, for TOROW) of each
// part's line, the parts that keep nothing left out. None for any other
// call.
std::optional<FnResult> flattened_stack(Args given, Line line, bool takes_stack) {
    const Array& stack = given[0].value.as_array();
    if (!takes_stack) return std::nullopt;
    if (stack.full_cols() != 1 && !stack.is_stack_across() && given.size() >= 3) {
        const calvix::Expected<bool, ErrorKind> by_column = given[2].value.to_scalar().to_bool();
        if (!by_column || *by_column) return std::nullopt;
    }
    std::vector<FunctionArg> args(given.begin(), given.end());
    std::vector<Value> columns;
    for (const Value& part : stack.parts()) {
        args[0].value = part;
        // A row across within the stack is flattened as a stack of its own.
        FnResult column = flatten_array(args, line, true);
        const Value& v = column.value();
        if (v.is_error() && v.as_error() == ErrorKind::Calc) continue;  // nothing kept
        if (v.is_error()) return column;
        columns.push_back(std::move(column).value());
    }
    if (columns.empty()) return ErrorKind::Calc;
    if (line == Line::Row) return FnResult(stack_across(std::move(columns)));
    return FnResult(stack_of_parts(std::move(columns)));
}

FnResult flatten_array(Args given, Line line, bool takes_stack) {
    if (!given.empty() && given[0].value.is_array() && given[0].value.as_array().is_stack()) {
        if (std::optional<FnResult> parts = flattened_stack(given, line, takes_stack))
            return std::move(*parts);
        std::vector<FunctionArg> whole(given.begin(), given.end());
        whole[0].value = stored_whole_value(whole[0].value);
        return flatten_array(whole, line, false);
    }
    std::vector<FunctionArg> args = stored_whole_args(given, 0);
    const calvix::Expected<ArrayView, ErrorKind> array = table_arg(args, 0);
    if (!array) return array.error();
    double ignore = 0;
    if (!arg_omitted(args, 1)) {
        const calvix::Expected<double, ErrorKind> x = arg_number(args, 1);
        if (!x) return x.error();
        ignore = std::trunc(*x);
        if (!(ignore >= 0 && ignore <= 3)) return ErrorKind::Value;
    }
    bool by_column = false;
    if (args.size() >= 3) {
        const calvix::Expected<bool, ErrorKind> flag = args[2].value.to_scalar().to_bool();
        if (!flag) return flag.error();
        by_column = *flag;
    }
    const bool skip_blanks = ignore == 1 || ignore == 3;
    const bool skip_errors = ignore == 2 || ignore == 3;
    const Array& a = array->array();
    const auto dropped = [&](const Value& v) {
        return (skip_blanks && v.is_empty()) || (skip_errors && v.is_error());
    };
    // The rest kept after the stored elements and how many of it: one run
    // when every rest kept is one value met after every stored element.
    bool one_run = rest_scanned_last(a, by_column);
    Value rest = a.rest();
    std::uint64_t run = 0;
    if (!a.uniform_rest()) {
        // Row by row, the rows past the stored ones meet each column's rest.
        for (const Value& r : a.column_rests()) {
            if (dropped(r)) continue;
            if (run != 0 && !same_bits(r, rest)) one_run = false;
            rest = r;
            run += a.more_rows;
        }
    } else if (!dropped(a.rest())) {
        run = a.rest_cells();
    }
    if (run != 0 && !one_run) {
        args[0].value = stored_whole_value(args[0].value);
        return flatten_array(args, line, false);
    }
    const std::size_t rows = array->rows();
    const std::size_t cols = array->cols();
    const std::size_t outer = by_column ? cols : rows;
    const std::size_t inner = by_column ? rows : cols;
    std::vector<Value> kept;
    kept.reserve(rows * cols);
    for (std::size_t i = 0; i < outer; ++i) {
        for (std::size_t j = 0; j < inner; ++j) {
            const Value& v = by_column ? array->at(j, i) : array->at(i, j);
            if (dropped(v)) continue;
            kept.push_back(v);
        }
    }
    return flattened(std::move(kept), line, run, rest);
}

}  // namespace

Value fn_torow(Args args, EvalContext& context) {
    return finish_result(flatten_array(args, Line::Row, context.takes_stack()));
}

Value fn_tocol(Args args, EvalContext& context) {
    return finish_result(flatten_array(args, Line::Column, context.takes_stack()));
}

}  // namespace calvix::functions
