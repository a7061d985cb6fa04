// functions/arrays/flatten.cpp — TOROW and TOCOL: an array's elements in one
// row or one column, optionally without its blanks, its errors or both.
#include <cmath>
#include <vector>

#include "functions/arrays/shape_functions.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

enum class Line { Row, Column };

// The shared worker: the kept elements row by row, or column by column when
// scan_by_column is TRUE; ignore 1 drops blanks, 2 errors, 3 both. An empty
// text is never dropped.
FnResult flatten_array(Args args, Line line) {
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
    const std::size_t rows = array->rows();
    const std::size_t cols = array->cols();
    const std::size_t outer = by_column ? cols : rows;
    const std::size_t inner = by_column ? rows : cols;
    std::vector<Value> kept;
    kept.reserve(rows * cols);
    for (std::size_t i = 0; i < outer; ++i) {
        for (std::size_t j = 0; j < inner; ++j) {
            const Value& v = by_column ? array->at(j, i) : array->at(i, j);
            if ((skip_blanks && v.is_empty()) || (skip_errors && v.is_error())) continue;
            kept.push_back(v);
        }
    }
    if (kept.empty()) return ErrorKind::Calc;
    const std::size_t k = kept.size();
    return line == Line::Row ? make_array(1, k, std::move(kept))
                             : make_array(k, 1, std::move(kept));
}

}  // namespace

Value fn_torow(Args args, EvalContext&) {
    return finish_result(flatten_array(args, Line::Row));
}

Value fn_tocol(Args args, EvalContext&) {
    return finish_result(flatten_array(args, Line::Column));
}

}  // namespace calvix::functions
