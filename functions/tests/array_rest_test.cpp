// functions/tests/array_rest_test.cpp — arrays that stand for larger ones
// (Array::rest) as the functions that read them count them, and as every
// other function receives them: whole.
#include <gtest/gtest.h>

#include <string>

#include "functions/tests/fn_call.h"

namespace calvix::functions {
namespace {

using testing::call_named;
using testing::show;

// A column {1;2} standing for 1,000,000 rows whose other elements are `rest`.
Value tall(Value rest) {
    return with_rest(Value::from_array(Array::column_of({Value::number(1), Value::number(2)})),
                     999'998, 0, std::move(rest));
}

struct RestCase {
    const char* function;
    std::vector<FunctionArg> args;
    const char* expected;
};

TEST(ArrayRest, CountedOnceForEachPlaceItStandsFor) {
    const Value empty_rest = tall(Value());
    const Value one_rest = tall(Value::number(1));
    const Value text_rest = tall(Value::text_from_str(""));
    const Value error_rest = tall(Value::error(ErrorKind::Div0));
    const RestCase cases[] = {
        {"SUM", {{one_rest, false}}, "1000001"},
        {"SUM", {{empty_rest, true}, {Value::number(4), false}}, "7"},
        {"SUM", {{error_rest, false}}, "#DIV/0!"},
        {"COUNT", {{one_rest, false}}, "1000000"},
        {"COUNT", {{empty_rest, true}}, "2"},
        {"COUNTA", {{empty_rest, true}}, "2"},
        {"COUNTA", {{text_rest, false}}, "1000000"},
        {"COUNTBLANK", {{empty_rest, true}}, "999998"},
        {"COUNTBLANK", {{text_rest, false}}, "999998"},
        {"SUMPRODUCT", {{one_rest, false}, {one_rest, false}}, "1000003"},
        {"SUMPRODUCT", {{one_rest, false}, {empty_rest, true}}, "5"},
        {"SUMPRODUCT", {{error_rest, false}}, "#DIV/0!"},
        // Shapes compare as the wholes.
        {"SUMPRODUCT",
         {{one_rest, false},
          {Value::from_array(Array::column_of({Value::number(1), Value::number(2)})), false}},
         "#VALUE!"},
        {"TEXTJOIN",
         {{Value::text_from_str("-"), false}, {Value::boolean(true), false}, {empty_rest, true}},
         "\"1-2\""},
        {"TEXTJOIN",
         {{Value::text_from_str("-"), false}, {Value::boolean(false), false}, {empty_rest, true}},
         "#VALUE!"},
        // Functions that read stored elements only get the whole.
        {"SUMSQ", {{one_rest, false}}, "1000003"},
        {"MIN", {{tall(Value::number(-1)), false}}, "-1"},
        {"ROWS", {{one_rest, false}}, "1000000"},
        {"MATCH",
         {{Value::number(1), false}, {tall(Value::number(7)), false}, {Value::number(0), false}},
         "1"},
        {"MATCH",
         {{Value::number(7), false}, {tall(Value::number(7)), false}, {Value::number(0), false}},
         "3"},
    };
    for (const RestCase& c : cases)
        EXPECT_EQ(show(call_named(c.function, c.args)), c.expected) << c.function;
}

// Stored whole, an array past the limit of a range read from cells is the
// limit's error, not the block it stores.
TEST(ArrayRest, PastTheLimitWholeIsNum) {
    const Value huge = with_rest(Value::from_array(Array::single(Value::number(1))), 1'048'575, 16,
                                 Value::number(1));
    EXPECT_EQ(show(call_named("SUMSQ", {{huge, false}})), "#NUM!");
    EXPECT_EQ(show(call_named("SUM", {{huge, false}})), "17825792");
}

// An array as "full_rows x full_cols, stored rows x cols, rest R", or the
// value as show() writes it.
std::string shape_of(const Value& v) {
    if (!v.is_array()) return show(v);
    const Array& a = v.as_array();
    std::string s = std::to_string(a.full_rows()) + "x" + std::to_string(a.full_cols()) +
                    ", stored " + std::to_string(a.rows) + "x" + std::to_string(a.cols);
    return a.has_rest() ? s + ", rest " + show(a.rest()) : s;
}

Value numbers(std::size_t rows, std::size_t cols) {
    std::vector<Value> values;
    for (std::size_t i = 0; i < rows * cols; ++i) values.push_back(Value::number(double(i)));
    return Value::from_array(*Array::from_vec(rows, cols, std::move(values)));
}

// A lifted place takes an array that stands for a larger one as the whole:
// the stored block element by element, the rest once, where every lifted
// array reads one value past the block; else every element is computed.
TEST(ArrayRest, LiftingKeepsTheWholeShape) {
    const Value blank_rest = tall(Value());
    const Value wide = with_rest(Value::from_array(Array::single(Value::number(-2))), 1'048'575,
                                 16'383, Value::number(-3));
    const RestCase cases[] = {
        {"ABS", {{tall(Value::number(-3)), false}}, "1000000x1, stored 2x1, rest 3"},
        {"ISBLANK", {{blank_rest, true}}, "1000000x1, stored 2x1, rest TRUE"},
        {"ABS", {{wide, false}}, "1048576x16384, stored 1x1, rest 3"},
        // A short array beside it reads #N/A past its end.
        {"ROUND", {{blank_rest, true}, {numbers(3, 1), false}}, "1000000x1, stored 3x1, rest #N/A"},
        {"ROUND", {{blank_rest, true}, {blank_rest, true}}, "1000000x1, stored 2x1, rest 0"},
        {"ROUND", {{blank_rest, true}, {Value::number(1), false}}, "1000000x1, stored 2x1, rest 0"},
        // A row stretched down the whole column differs column by column
        // past the stored rows: every element is stored.
        {"ROUND", {{blank_rest, true}, {numbers(1, 2), false}}, "1000000x2, stored 1000000x2"},
        // Past the ten million elements of a result, stored: #NUM!.
        {"ROUND", {{blank_rest, true}, {numbers(1, 11), false}}, "#NUM!"},
        // A volatile function is called at every element.
        {"RANDBETWEEN",
         {{tall(Value::number(1)), false}, {Value::number(9), false}},
         "1000000x1, stored 1000000x1"},
    };
    for (const RestCase& c : cases)
        EXPECT_EQ(shape_of(call_named(c.function, c.args)), c.expected) << c.function;
}

// The rest stands for every element past the block: one call gives it.
TEST(ArrayRest, LiftedElementsAndRest) {
    const Value v = call_named("LEN", {{tall(Value::text_from_str("abc")), false}});
    ASSERT_TRUE(v.is_array());
    const Array& a = v.as_array();
    EXPECT_EQ(show(a.element(0, 0)), "1");
    EXPECT_EQ(show(a.element(1, 0)), "1");
    EXPECT_EQ(show(a.element(999'999, 0)), "3");
}

// Whole columns side by side whose rests differ (a blank column read from
// cells, a computed one of zeros) store their used rows, not every row.
TEST(ArrayRest, SideBySideRestsStoreTheUsedRows) {
    const Value v = call_named("HSTACK", {{tall(Value()), true}, {tall(Value::number(0)), false}});
    ASSERT_TRUE(v.is_array());
    const Array& a = v.as_array();
    EXPECT_EQ(a.data.size(), 4u);
    EXPECT_EQ(a.full_rows(), 1'000'000u);
    EXPECT_EQ(a.full_cols(), 2u);
    EXPECT_TRUE(a.element(999'999, 0).is_empty());
    EXPECT_EQ(show(a.element(999'999, 1)), "0");
    EXPECT_EQ(show(call_named("COUNTBLANK", {{v, false}})), "999998");
    EXPECT_EQ(show(call_named("COUNT", {{v, false}})), "1000002");
}

}  // namespace
}  // namespace calvix::functions
