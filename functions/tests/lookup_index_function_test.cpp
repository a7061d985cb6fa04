// functions/tests/lookup_index_function_test.cpp — INDEX called with values
// through the catalogue: elements, whole rows and columns, the one-index
// form over a row, bounds, area numbers and the order errors surface in.
#include <gtest/gtest.h>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// {1,2;3,4}, {10,20,30} and {10;20;30}.
FunctionArg square() {
    return written(arr(2, 2, {num(1), num(2), num(3), num(4)}));
}
FunctionArg across() {
    return written(arr(1, 3, {num(10), num(20), num(30)}));
}
FunctionArg down() {
    return written(arr(3, 1, {num(10), num(20), num(30)}));
}
FunctionArg error_arg(ErrorKind e) {
    return written(err(e));
}

TEST(IndexFunction, Picks) {
    expect_calls({
        {"INDEX", {square(), n(2), n(1)}, "3"},
        {"INDEX", {square(), n(0), n(2)}, "{2;4}"},
        {"INDEX", {square(), n(1)}, "{1,2}"},
        {"INDEX", {square(), n(0), n(0)}, "{1,2;3,4}"},
        {"INDEX", {square(), omitted(), n(2)}, "{2;4}"},
        {"INDEX", {square(), n(1.9), n(2.9)}, "2"},
        {"INDEX", {square(), t(" 2 "), b(true)}, "3"},
        {"INDEX", {square(), blank_cell(), n(1)}, "{1;3}"},
        // One index over a row picks a column; over a column a row.
        {"INDEX", {across(), n(2)}, "20"},
        {"INDEX", {across(), n(0)}, "{10,20,30}"},
        {"INDEX", {down(), n(2)}, "20"},
        {"INDEX", {across(), n(2), omitted()}, "#REF!"},  // three arguments: row 2 of 1
        {"INDEX", {across(), n(1), n(3)}, "30"},
        {"INDEX", {down(), n(0), n(1)}, "{10;20;30}"},
        {"INDEX", {down(), n(2), n(0)}, "20"},    // a row of one column is its value
        {"INDEX", {across(), n(0), n(3)}, "30"},  // a column of one row likewise
        // A blank element is blank; a scalar is a 1 x 1 array.
        {"INDEX", {written(arr(1, 2, {Value(), num(1)})), n(1), n(1)}, "<empty>"},
        {"INDEX", {n(5), n(1), n(1)}, "5"},
        {"INDEX", {n(5), n(0), n(0)}, "{5}"},
        {"INDEX", {t("x"), n(1)}, "\"x\""},
        {"INDEX", {square(), n(2), n(2), n(1)}, "4"},
        {"INDEX", {square(), n(2), n(2), n(1.7)}, "4"},
        {"INDEX", {square(), n(2), n(2), omitted()}, "4"},
        // Row and column numbers are lifted over arrays.
        {"INDEX", {square(), written(arr(1, 2, {num(1), num(2)})), n(2)}, "{2,4}"},
    });
}

TEST(IndexFunction, Failures) {
    expect_calls({
        {"INDEX", {down(), n(4)}, "#REF!"},
        {"INDEX", {square(), n(3), n(1)}, "#REF!"},
        {"INDEX", {square(), n(1), n(3)}, "#REF!"},
        {"INDEX", {across(), n(4)}, "#REF!"},
        {"INDEX", {square(), n(-1), n(1)}, "#VALUE!"},
        {"INDEX", {square(), n(1), n(-0.5)}, "#VALUE!"},
        {"INDEX", {square(), t("x"), n(1)}, "#VALUE!"},
        {"INDEX", {square(), n(1), n(1), n(2)}, "#REF!"},
        {"INDEX", {square(), n(1), n(1), n(0)}, "#REF!"},
        {"INDEX", {square(), n(1), n(1), t("x")}, "#VALUE!"},
        {"INDEX", {error_arg(ErrorKind::NA), n(1)}, "#N/A"},
        {"INDEX", {}, "#VALUE!"},
        // Errors in argument order: array, row, column, area; then signs and
        // bounds.
        {"INDEX", {error_arg(ErrorKind::NA), error_arg(ErrorKind::Div0)}, "#N/A"},
        {"INDEX", {square(), error_arg(ErrorKind::Div0), error_arg(ErrorKind::NA)}, "#DIV/0!"},
        {"INDEX", {square(), n(-1), error_arg(ErrorKind::NA)}, "#N/A"},
        {"INDEX", {square(), n(-1), n(1), error_arg(ErrorKind::Num)}, "#NUM!"},
        {"INDEX", {square(), n(-1), n(1), n(2)}, "#REF!"},
        {"INDEX", {square(), n(9), n(1), n(1)}, "#REF!"},
    });
}

}  // namespace
}  // namespace calvix::functions
