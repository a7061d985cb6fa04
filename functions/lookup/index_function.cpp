// functions/lookup/index_function.cpp — INDEX over values.
#include "functions/lookup/index_function.h"

#include <cmath>

#include "functions/lookup/lookup_args.h"
#include "functions/lookup/table_slices.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// A row or column number: 0 when absent or omitted.
[[nodiscard]] calvix::Expected<double, ErrorKind> position_arg(Args args, std::size_t pos) {
    if (arg_omitted(args, pos)) return 0.0;
    return arg_number(args, pos);
}

// Arguments are read left to right and the first failure returns, so a bad table error wins over a
// bad row number.
FnResult index_form(Args args) {
    const std::size_t n = args.size();
    if (n == 0) return ErrorKind::Value;
    const calvix::Expected<ArrayView, ErrorKind> table = table_arg(args, 0);
    if (!table) return table.error();
    const calvix::Expected<double, ErrorKind> row_read = position_arg(args, 1);
    if (!row_read) return row_read.error();
    const calvix::Expected<double, ErrorKind> col_read = position_arg(args, 2);
    if (!col_read) return col_read.error();
    if (!arg_omitted(args, 3)) {
        const calvix::Expected<double, ErrorKind> area = args[3].value.to_scalar().to_number(false);
        if (!area) return area.error();
        // Truncation lets 1.9 pass as 1; a NaN compares unequal to 1 and gives #REF!.
        if (std::trunc(*area) != 1) return ErrorKind::Ref;
    }
    // Signs are checked before truncation, so -0.5 is refused; written so
    // that a NaN is refused too.
    if (!(*row_read >= 0) || !(*col_read >= 0)) return ErrorKind::Value;
    double row = std::trunc(*row_read);
    double col = std::trunc(*col_read);

    const std::size_t rows = table->rows();
    const std::size_t cols = table->cols();
    // Must run before the range check: over a 1 x 3 table, the number 2 becomes row 1, column 2
    // instead of failing as row 2 of 1. A 0 becomes row 1, column 0, which returns the whole row.
    // An omitted but present third argument makes n 3, so nothing is swapped.
    if (n == 2 && rows == 1 && cols >= 2) {
        col = row;
        row = 1;
    }
    // Compared as doubles, before the casts below, because converting a huge or infinite double to
    // size_t is undefined.
    if (row > double(rows) || col > double(cols)) return ErrorKind::Ref;

    const Array& a = table->array();
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    if (r >= 1 && c >= 1) return a.at(r - 1, c - 1);
    if (r >= 1) {
        // A one-column table gives the bare element here, not a 1 x 1 array.
        if (cols == 1) return a.at(r - 1, 0);
        return make_array(1, cols, array_row_values(a, r - 1, 0, cols));
    }
    if (c >= 1) {
        if (rows == 1) return a.at(0, c - 1);
        return make_array(rows, 1, array_column_values(a, c - 1, 0, rows));
    }
    // Both numbers are 0 here, so the whole table is copied.
    const ArrayElements all(a);
    return make_array(rows, cols, std::vector<Value>(all.span().begin(), all.span().end()));
}

}  // namespace

Value fn_index(Args args, EvalContext&) {
    return finish_result(index_form(args));
}

}  // namespace calvix::functions
