// functions/tests/rest_addition_order_test.cpp — SUM and SUMPRODUCT over
// arrays that stand for larger ones add the whole's elements in row-major
// order, as they add the same array with every element stored: the rest
// right of a stored row comes before the next row, rests that differ by
// column take turns along each row below, and the first error is the first
// in that order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/plain_evaluation.h"
#include "functions/tests/fn_call.h"

namespace calvix::functions {
namespace {

using testing::call_named;
using testing::show;

Value num(double x) {
    return Value::number(x);
}

Value block(std::size_t rows, std::size_t cols, std::vector<Value> values) {
    return Value::from_array(*Array::from_vec(rows, cols, std::move(values)));
}

// The value as a test compares it: a number with every digit it needs to
// read back bit for bit.
std::string exact(const Value& v) {
    if (!v.is_number()) return show(v);
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v.as_number());
    return text;
}

struct OrderCase {
    const char* what;
    const char* function;
    std::vector<FunctionArg> args;
    // What the whole, every element stored, gives; bit for bit.
    const char* expected;
};

TEST(RestAdditionOrder, RestsAddInRowMajorOrderAsTheStoredWholeDoes) {
    const Value ten16 = num(1e16);
    const Value minus16 = num(-1e16);
    // 1:2+0.1 over A1 1E16 and A2 -1E16: two stored rows, the rest 0.1 right
    // of each.
    const Value rows_wide = with_rest(block(2, 1, {ten16, minus16}), 0, 16'383, num(0.1));
    // The same with the far cell in another column (A1 1E16, B2 -1E16).
    const Value rows_skewed =
        with_rest(block(2, 2, {ten16, Value(), Value(), minus16}), 0, 16'382, num(0.1));
    // C:C+0.1 over C1 0: the rest below the one stored row.
    const Value column_tall = with_rest(block(1, 1, {num(0.1)}), 1'048'575, 0, num(0.1));
    // Rests right of the stored rows and below them.
    const Value both = with_rest(block(2, 2, {ten16, num(1), minus16, num(1)}), 5, 3, num(0.1));
    // Rests by column that take turns along every row below.
    const Value turns = with_column_rests(block(1, 2, {num(1), num(1)}), 1000, {num(0.1), ten16});
    // Rests by column of which one alone is read (a blank column beside).
    const Value one_read =
        with_column_rests(block(1, 2, {ten16, minus16}), 1000, {Value(), num(0.1)});
    // The rest right of the first row is an error met before the second
    // row's own.
    const Value error_right = with_rest(block(2, 1, {num(1), Value::error(ErrorKind::NA)}), 0, 3,
                                        Value::error(ErrorKind::Div0));
    const Value ones_wide = with_rest(block(2, 1, {num(1), num(1)}), 0, 16'383, num(1));

    const OrderCase cases[] = {
        {"whole rows", "SUM", {{rows_wide, false}}, "1638.2999999996055"},
        {"whole rows, far cell in another column", "SUM", {{rows_skewed, false}}, nullptr},
        {"whole column", "SUM", {{column_tall, false}}, "104857.60000161563"},
        {"right and below", "SUM", {{both, false}}, nullptr},
        {"after a number", "SUM", {{num(1), false}, {rows_wide, false}}, nullptr},
        {"rests by column", "SUM", {{turns, false}}, nullptr},
        {"one rest by column read", "SUM", {{one_read, false}}, nullptr},
        {"first error", "SUM", {{error_right, false}}, "#DIV/0!"},
        {"whole rows", "SUMPRODUCT", {{rows_wide, false}}, "1638.2999999996055"},
        {"whole rows, far cell in another column", "SUMPRODUCT", {{rows_skewed, false}}, nullptr},
        {"whole column", "SUMPRODUCT", {{column_tall, false}}, "104857.60000161563"},
        {"right and below", "SUMPRODUCT", {{both, false}}, nullptr},
        {"two arrays", "SUMPRODUCT", {{rows_wide, false}, {ones_wide, false}}, nullptr},
        {"first error", "SUMPRODUCT", {{error_right, false}}, "#DIV/0!"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(std::string(c.function) + ": " + c.what);
        Value whole;
        {
            const PlainEvaluation plain;
            whole = call_named(c.function, c.args);
        }
        const Value got = call_named(c.function, c.args);
        EXPECT_EQ(exact(got), exact(whole));
        if (c.expected != nullptr) EXPECT_EQ(exact(got), c.expected);
    }
}

}  // namespace
}  // namespace calvix::functions
