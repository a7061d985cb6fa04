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

}  // namespace
}  // namespace calvix::functions
