// functions/tests/lookup_array_shape_test.cpp — ROWS and COLUMNS called with
// values through the catalogue.
#include <gtest/gtest.h>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Calls ROWS and COLUMNS with ready values and checks that the count comes from the array's shape,
// that a scalar or single blank cell counts as 1 x 1, and that an error argument comes back as
// itself.
TEST(ArrayShape, RowsAndColumns) {
    const FunctionArg row_of_three = written(arr(1, 3, {num(1), num(2), num(3)}));
    // The last element is blank, yet the expected counts stay 2 and 3.
    const FunctionArg two_by_three =
        written(arr(2, 3, {num(1), num(2), num(3), num(4), num(5), Value()}));
    expect_calls({
        {"ROWS", {row_of_three}, "1"},
        {"COLUMNS", {row_of_three}, "3"},
        {"ROWS", {two_by_three}, "2"},
        {"COLUMNS", {two_by_three}, "3"},
        {"ROWS", {n(7)}, "1"},
        {"COLUMNS", {t("abc")}, "1"},
        {"ROWS", {blank_cell()}, "1"},
        {"COLUMNS", {b(false)}, "1"},
        {"ROWS", {written(err(ErrorKind::Div0))}, "#DIV/0!"},
        {"COLUMNS", {written(err(ErrorKind::NA))}, "#N/A"},
        {"ROWS", {}, "#VALUE!"},
    });
}

}  // namespace
}  // namespace calvix::functions
