// functions/tests/call_test.cpp — call_function: arity, the single-cell rule,
// lifting shapes and how element results are assembled.
#include "functions/call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/limits.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Describes the arguments it was called with: each argument's text, "*" when
// it came from a reference, an array as its shape; e.g. "1,b*,{2x3}".
Value describe(std::span<const FunctionArg> args, EvalContext& context) {
    // The cast is unchecked, so this implementation may be used only with a CountingContext.
    // Counting here, once per call, is what lets the tests tell an element-by-element lift from a
    // single call.
    ++static_cast<CountingContext&>(context).calls;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ",";
        const Value& v = args[i].value;
        if (v.is_array()) {
            // An array is written as its stored shape without its elements, enough to show that a
            // position received the array whole and not one element of it.
            out += "{" + std::to_string(v.as_array().rows) + "x" +
                   std::to_string(v.as_array().cols) + "}";
        } else {
            out += v.display_text();
        }
        if (args[i].from_reference) out += "*";
    }
    return Value::text_from_str(out);
}

// Returns a 2 x 2 array whose first element is its argument's text.
Value array_result(std::span<const FunctionArg> args, EvalContext&) {
    // The first element carries the argument's text, so after a lift the test can see which
    // element each result came from. The other three show up if the array is not reduced.
    return arr(2, 2, {txt("first:" + args[0].value.display_text()), num(2), num(3), num(4)});
}

// Returns an array without elements (built around the array constructor).
Value empty_array_result(std::span<const FunctionArg>, EvalContext&) {
    // With no element to take first, a lift over this implementation has to fall back on
    // something, which the tests expect to be Empty.
    return Value::from_array(Array{});
}

// Builds an entry with just the parts the call rules depend on. The kinds and flags may be shorter
// than the argument list, since their last entry then holds for the positions that follow.
FunctionEntry function_entry_of(std::vector<ArgKind> kinds, std::uint32_t min_args,
                                std::uint32_t max_args, std::vector<std::uint8_t> flags = {},
                                FunctionImpl impl = describe) {
    FunctionEntry s;
    s.name = "TEST";
    s.arg_kinds = std::move(kinds);
    s.single_cell_flags = std::move(flags);
    s.signature = "TEST()";
    s.min_args = min_args;
    s.max_args = max_args;
    s.implementation = impl;
    return s;
}

// A Scalar position is lifted over the elements of an array, and a Whole position receives the
// array as it is.
constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;

// The texts of a result: one for a scalar, the elements row-major for an array.
std::vector<std::string> texts(const Value& v) {
    // A scalar becomes a list of one, which looks the same as a 1 x 1 array. Tests for which that
    // difference matters check is_array() separately.
    if (!v.is_array()) return {v.display_text()};
    std::vector<std::string> out;
    for (const Value& e : v.as_array().data) out.push_back(e.display_text());
    return out;
}

// A call with the shape, the element texts and the number of implementation calls it must lead to.
// A lift makes one call per element of the result, so calls is rows * cols there.
struct LiftCase {
    const char* what;
    FunctionEntry fn;
    std::vector<FunctionArg> args;
    std::size_t rows, cols;  // 0 x 0: a scalar result
    std::vector<std::string> expected;
    int calls;
};

// The parameter is an index into lift_cases(), so a test instance is identified by number and its
// description comes from the trace.
class Lifting : public ::testing::TestWithParam<int> {};

std::vector<LiftCase> lift_cases() {
    // In the 2 x 2 against 3 x 3 case the #N/A is passed to the implementation as an argument, and
    // all nine elements are still called, "#N/A,c" being one result. A nested array is reduced
    // before the call: {5, 6} arrives as 5, and an array without elements as a blank, shown as
    // empty text.
    return {
        {"one scalar position over a 2x3 array",
         function_entry_of({S}, 1, 1),
         {written(arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)}))},
         2,
         3,
         {"1", "2", "3", "4", "5", "6"},
         6},
        {"a row repeats down, a column across",
         function_entry_of({S}, 2, 2),
         {written(arr(1, 3, {txt("a"), txt("b"), txt("c")})), written(arr(2, 1, {num(1), num(2)}))},
         2,
         3,
         {"a,1", "b,1", "c,1", "a,2", "b,2", "c,2"},
         6},
        {"2x2 against 3x3: #N/A outside the smaller",
         function_entry_of({S}, 2, 2),
         {written(arr(2, 2, {num(1), num(2), num(3), num(4)})),
          written(arr(3, 3,
                      {txt("a"), txt("b"), txt("c"), txt("d"), txt("e"), txt("f"), txt("g"),
                       txt("h"), txt("i")}))},
         3,
         3,
         {"1,a", "2,b", "#N/A,c", "3,d", "4,e", "#N/A,f", "#N/A,g", "#N/A,h", "#N/A,i"},
         9},
        {"a lifted 1x1 array gives a scalar",
         function_entry_of({S}, 1, 1),
         {written(arr(1, 1, {num(7)}))},
         0,
         0,
         {"7"},
         1},
        {"positions beyond the kinds take the last kind",
         function_entry_of({S}, 3, 3),
         {written(arr(1, 2, {num(1), num(2)})), written(num(9)),
          written(arr(1, 2, {txt("x"), txt("y")}))},
         1,
         2,
         {"1,9,x", "2,9,y"},
         2},
        {"a whole position keeps its array",
         function_entry_of({S, S, W}, 3, 3),
         {written(arr(1, 2, {num(1), num(2)})), written(num(5)),
          cells(arr(3, 1, {num(7), num(8), num(9)}))},
         1,
         2,
         {"1,5,{3x1}*", "2,5,{3x1}*"},
         2},
        {"elements of a range keep the reference flag",
         function_entry_of({S}, 2, 2),
         {cells(arr(1, 2, {num(1), txt("t")})), written(num(3))},
         1,
         2,
         {"1*,3", "t*,3"},
         2},
        {"a nested array element gives its first element",
         function_entry_of({S}, 1, 1),
         {written(arr(1, 2, {arr(1, 2, {num(5), num(6)}), Value::from_array(Array{})}))},
         1,
         2,
         {"5", ""},
         2},
        {"no array: one call",
         function_entry_of({S}, 0, kUnlimitedArgs),
         {written(num(1)), cells(num(2))},
         0,
         0,
         {"1,2*"},
         1},
        {"no arguments: one call", function_entry_of({S}, 0, 0), {}, 0, 0, {""}, 1},
        {"errors pass to the implementation",
         function_entry_of({S}, 1, 1),
         {written(err(ErrorKind::Div0))},
         0,
         0,
         {"#DIV/0!"},
         1},
    };
}

TEST_P(Lifting, ShapesAndElements) {
    // The list is rebuilt for each instance, so no state passes from one case to another.
    const LiftCase c = lift_cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.what);
    CountingContext ctx;
    Value result = call_function(c.fn, c.args, ctx);
    // Zero rows marks a scalar result, which includes the lifted 1 x 1 array: its text alone would
    // not show that the array was removed.
    if (c.rows == 0) {
        EXPECT_FALSE(result.is_array());
    } else {
        ASSERT_TRUE(result.is_array());
        EXPECT_EQ(result.as_array().rows, c.rows);
        EXPECT_EQ(result.as_array().cols, c.cols);
    }
    EXPECT_EQ(texts(result), c.expected);
    // The count catches a lift that gives the right texts but calls the implementation too often,
    // or more than once where no array was given.
    EXPECT_EQ(ctx.calls, c.calls);
}

// The range follows the size of the list, so a case added to lift_cases() is run without a change
// here.
INSTANTIATE_TEST_SUITE_P(Cases, Lifting,
                         ::testing::Range(0, static_cast<int>(lift_cases().size())));

// The bounds of an entry, the number of arguments given, and whether the call has to be refused.
struct ArityCase {
    std::uint32_t min_args, max_args;
    std::size_t given;
    bool refused;
};

TEST(CallFunction, ArityIsCheckedBeforeAnythingIsCalled) {
    // Each bound is tried on both sides. For the bounds 2 to 3, one and four arguments are refused
    // while two and three pass.
    const ArityCase cases[] = {
        {0, 0, 0, false},
        {0, 0, 1, true},
        {2, 3, 1, true},
        {2, 3, 2, false},
        {2, 3, 3, false},
        {2, 3, 4, true},
        {1, kUnlimitedArgs, 255, false},
        {1, kUnlimitedArgs, 256, true},  // the call limit holds even without a maximum
    };
    for (const ArityCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.given) + " arguments");
        CountingContext ctx;
        // All arguments are plain scalars, so nothing is lifted and an accepted call reaches the
        // implementation exactly once.
        std::vector<FunctionArg> args(c.given, written(num(1)));
        Value result = call_function(function_entry_of({S}, c.min_args, c.max_args), args, ctx);
        if (c.refused) {
            ASSERT_TRUE(result.is_error());
            EXPECT_EQ(result.as_error(), ErrorKind::Value);
            // The count of zero shows that the refusal came before the implementation and not from
            // its result.
            EXPECT_EQ(ctx.calls, 0);
        } else {
            EXPECT_EQ(ctx.calls, 1);
        }
    }
}

TEST(CallFunction, ShapeAboveTheCellCapIsNumAndCallsNothing) {
    CountingContext ctx;
    // 4,000 x 2,501 = 10,004,000 cells, built from a row and a column so the
    // test itself stays small.
    std::vector<Value> column(4000, num(1));
    std::vector<Value> row(2501, num(2));
    // The column repeats across and the row repeats down, so 6,501 given elements ask for a result
    // of over ten million.
    std::vector<FunctionArg> args{written(arr(4000, 1, column)), written(arr(1, 2501, row))};
    Value result = call_function(function_entry_of({S}, 2, 2), args, ctx);
    ASSERT_TRUE(result.is_error());
    EXPECT_EQ(result.as_error(), ErrorKind::Num);
    // The size has to be checked before the first element is computed; a check made while filling
    // the result would leave a count above zero.
    EXPECT_EQ(ctx.calls, 0);
}

TEST(CallFunction, ElementResultsThatAreArraysGiveTheirFirstElement) {
    CountingContext ctx;
    FunctionEntry s = function_entry_of({S}, 1, 1, {}, array_result);
    // Each element call returns a 2 x 2 array, of which the first element is kept, so the result
    // stays 1 x 2 and does not grow or nest.
    Value lifted = call_function(s, std::vector{written(arr(1, 2, {num(1), num(2)}))}, ctx);
    EXPECT_EQ(texts(lifted), (std::vector<std::string>{"first:1", "first:2"}));
    // A 1x1 lift is still an element call: its array result is reduced.
    EXPECT_EQ(texts(call_function(s, std::vector{written(arr(1, 1, {num(3)}))}, ctx)),
              std::vector<std::string>{"first:3"});
    // An array with no elements contributes Empty.
    Value empty = call_function(function_entry_of({S}, 1, 1, {}, empty_array_result),
                                std::vector{written(arr(1, 2, {num(1), num(2)}))}, ctx);
    // The array keeps the shape of the lifted argument even though the element calls give nothing
    // to put in it.
    ASSERT_TRUE(empty.is_array());
    EXPECT_TRUE(empty.as_array().data[0].is_empty());
    // Without lifting the implementation's array is the result, whole.
    Value whole = call_function(s, std::vector{written(num(5))}, ctx);
    // A plain scalar argument causes no lift, so the same implementation's array is not reduced to
    // its first element.
    ASSERT_TRUE(whole.is_array());
    EXPECT_EQ(whole.as_array().rows, 2u);
}

TEST(CallFunction, SingleCellRule) {
    // The expected texts come from describe, so they show what each position received after the
    // rule was applied.
    struct Case {
        const char* what;
        // A set flag refuses a range of several cells in that position. The last flag applies to
        // further positions, so {1, 0} with three arguments reads as 1, 0, 0.
        std::vector<std::uint8_t> flags;
        std::vector<ArgKind> kinds;
        std::vector<FunctionArg> args;
        std::vector<std::string> expected;
    };
    const Value range3 = arr(1, 3, {num(1), num(2), num(3)});
    // The refused range is replaced by #VALUE! and the implementation is still called, once, with
    // the other arguments intact. The error has no "*", so it no longer counts as coming from a
    // reference. The rule is applied before lifting, or the first case would give three results
    // instead of one.
    const Case cases[] = {
        // EDATE: every position flagged and lifted.
        {"a multi-cell range in a flagged position is #VALUE!",
         {1},
         {S},
         {cells(range3), written(num(1))},
         {"#VALUE!,1"}},
        {"the same values written as a constant are lifted",
         {1},
         {S},
         {written(range3), written(num(1))},
         {"1,1", "2,1", "3,1"}},
        {"a one-cell range is not affected",
         {1},
         {S},
         {cells(arr(1, 1, {num(4)})), written(num(1))},
         {"4*,1"}},
        // WORKDAY: flags 1, 1, 0 and kinds 1, 1, 0.
        {"an unflagged position takes its range",
         {1, 1, 0},
         {S, S, W},
         {written(num(1)), written(num(2)), cells(range3)},
         {"1,2,{1x3}*"}},
        {"flags extend by their last entry",
         {1, 0},
         {S, W},
         {written(num(1)), cells(range3), cells(range3)},
         {"1,{1x3}*,{1x3}*"}},
        {"XIRR flags only its third position",
         {0, 0, 1},
         {W},
         {cells(range3), cells(range3), cells(range3)},
         {"{1x3}*,{1x3}*,#VALUE!"}},
        // BITAND: no flags, so a range from cells is lifted.
        {"without flags a range is lifted",
         {},
         {S},
         {cells(range3), written(num(1))},
         {"1*,1", "2*,1", "3*,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingContext ctx;
        // The bounds are zero to unlimited, so the argument count cannot refuse a case and hide
        // the rule under test.
        FunctionEntry s = function_entry_of(c.kinds, 0, kUnlimitedArgs, c.flags);
        EXPECT_EQ(texts(call_function(s, c.args, ctx)), c.expected);
    }
}

}  // namespace
}  // namespace calvix::functions
