// functions/tests/math_matrix_test.cpp — MMULT, MUNIT, MDETERM, MINVERSE.
#include <gtest/gtest.h>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Checks the matrix functions on small matrices whose results can be worked out by hand, and on
// sizes at the edge of what they accept. A helper builds square matrices from a diagonal value and
// a value for the rest, and the results are compared in their shown form, with commas between
// columns and semicolons between rows.
Value square(std::size_t n, double diagonal, double off) {
    std::vector<Value> v;
    // In row order the diagonal elements are n + 1 apart: for n = 3 they are at 0, 4 and 8.
    for (std::size_t i = 0; i < n * n; ++i) v.push_back(num(i % (n + 1) == 0 ? diagonal : off));
    return arr(n, n, std::move(v));
}

TEST(Matrix, Product) {
    // The first element of the product is 1·7 + 2·9 + 3·11 = 58. Multiplying this matrix by itself
    // fails because its three columns do not match its two rows.
    const Value a = arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)});
    const Value b = arr(3, 2, {num(7), num(8), num(9), num(10), num(11), num(12)});
    expect_calls({
        {"MMULT", {written(a), written(b)}, "{58,64;139,154}"},
        {"MMULT", {written(a), written(a)}, "#VALUE!"},
        {"MMULT",
         {written(arr(1, 2, {num(1), txt("x")})), written(arr(2, 1, {num(1), num(1)}))},
         "#VALUE!"},
        // The first argument's element error is reported before the second's.
        {"MMULT",
         {written(arr(1, 2, {err(ErrorKind::NA), num(1)})),
          written(arr(2, 1, {err(ErrorKind::Div0), num(1)}))},
         "#N/A"},
        {"MMULT", {written(num(2)), written(num(3))}, "{6}"},
        {"MMULT", {written(Value()), written(num(3))}, "#VALUE!"},
    });
}

TEST(Matrix, Identity) {
    expect_calls({
        {"MUNIT", {written(num(0.9))}, "#VALUE!"},
        {"MUNIT", {written(num(2.7))}, "{1,0;0,1}"},
        {"MUNIT", {written(num(3163))}, "#NUM!"},
    });
    // The largest accepted size, one below the refused 3163; the result has 3162 · 3162 = 9998244
    // elements, so just its row count is compared.
    const Value big = call_named("MUNIT", {written(num(3162))});
    ASSERT_TRUE(big.is_array());
    EXPECT_EQ(big.as_array().rows, 3162u);
}

TEST(Matrix, DeterminantAndInverse) {
    // A singular matrix is a normal case for MDETERM, which answers 0, but an error for MINVERSE.
    // The 3 by 3 matrix with 2 on the diagonal and 1 elsewhere has determinant (2 - 1)² · (2 + 2)
    // = 4.
    expect_calls({
        {"MDETERM", {written(arr(2, 2, {num(1), num(2), num(3), num(4)}))}, "-2"},
        {"MDETERM", {written(arr(1, 1, {num(7.5)}))}, "7.5"},
        {"MDETERM", {written(arr(2, 2, {num(0), num(2), num(0), num(4)}))}, "0"},
        {"MDETERM",
         {written(arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)}))},
         "#VALUE!"},
        {"MDETERM", {written(square(3, 2, 1))}, "4"},
        {"MINVERSE", {written(arr(2, 2, {num(1), num(2), num(2), num(4)}))}, "#NUM!"},
        {"MINVERSE", {written(arr(2, 2, {num(4), num(7), num(2), num(6)}))}, "{0.6,-0.7;-0.2,0.4}"},
        {"MINVERSE", {written(arr(1, 2, {num(4), num(7)}))}, "#VALUE!"},
        // A pivot in the second row is found by exchanging rows.
        {"MINVERSE", {written(arr(2, 2, {num(0), num(1), num(1), num(0)}))}, "{0,1;1,0}"},
    });
    // An identity matrix has determinant 1 and is its own inverse, so the errors below can come
    // only from its size.
    const Value too_big = square(2001, 1, 0);
    EXPECT_EQ(show(call_named("MDETERM", {written(too_big)})), "#NUM!");
    EXPECT_EQ(show(call_named("MINVERSE", {written(too_big)})), "#NUM!");
}

}  // namespace
}  // namespace calvix::functions
