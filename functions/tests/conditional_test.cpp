// functions/tests/conditional_test.cpp — IF, IFS, IFERROR, IFNA, SWITCH and
// CHOOSE over evaluated values, and apply_selector's lifting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "functions/conditional/selector.h"
#include "functions/conditional/selectors.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Runs the conditional functions by name through expect_calls, which compares each result in its
// printed form, and then calls apply_selector and the selectors directly for what a worksheet call
// does not show alone. The w overloads wrap a value as a written argument, while blank_cell() and
// omitted() give the two kinds of argument that carry no value, which the functions can treat
// differently. In printed results a comma separates columns, a semicolon separates rows and text
// stands in quotes.
FunctionArg w(Value v) {
    return written(std::move(v));
}
// Numbers in the cases are written as 1.0, not 1, because an int converts equally well to double
// and to bool and the call would be ambiguous.
FunctionArg w(double x) {
    return written(num(x));
}
FunctionArg w(bool b) {
    return written(boolean(b));
}
// Without this overload a literal such as "yes" would become a bool, since the built-in conversion
// from pointer to bool wins over a user-defined one to Value.
FunctionArg w(const char* s) {
    return written(txt(s));
}
FunctionArg w(ErrorKind e) {
    return written(err(e));
}
Value row(std::vector<Value> v) {
    // The size is read before the vector is moved: arguments are evaluated in no fixed order, so
    // v.size() inside the call could see an emptied vector.
    const std::size_t n = v.size();
    return arr(1, n, std::move(v));
}
Value col(std::vector<Value> v) {
    const std::size_t n = v.size();
    return arr(n, 1, std::move(v));
}

TEST(ConditionalFunctions, If) {
    // A single TRUE with an omitted branch gives 0, but inside an array the element stays empty.
    // Text conditions match in any case but are not trimmed, so " TRUE" is #VALUE!. With
    // {TRUE,FALSE,TRUE} and {1,2}, the first cell takes 1, the second takes the 0 branch, and the
    // third wants a value the two-wide array lacks, which gives #N/A.
    expect_calls({
        {"IF", {w(true), omitted()}, "0"},
        {"IF", {w(row({boolean(true)})), omitted()}, "{<empty>}"},
        {"IF", {w(false), w(1.0)}, "FALSE"},
        {"IF", {w(true), w(row({num(1), num(2)}))}, "{1,2}"},
        {"IF", {w("true"), w(1.0), w(2.0)}, "1"},
        {"IF", {w("yes"), w(1.0), w(2.0)}, "#VALUE!"},
        {"IF", {w(" TRUE"), w(1.0), w(2.0)}, "#VALUE!"},
        {"IF", {w(ErrorKind::Div0), w(1.0), w(2.0)}, "#DIV/0!"},
        {"IF", {blank_cell(), w(1.0), w(2.0)}, "2"},
        {"IF", {w(0.0), w(1.0), blank_cell()}, "0"},
        {"IF", {w(true), w(ErrorKind::Ref), w(2.0)}, "#REF!"},
        {"IF", {w(row({boolean(true), boolean(false)})), w(1.0), w(2.0)}, "{1,2}"},
        {"IF",
         {w(col({boolean(true), boolean(false)})), w(row({num(1), num(2), num(3)})), w(0.0)},
         "{1,2,3;0,0,0}"},
        {"IF",
         {w(row({boolean(true), boolean(false), boolean(true)})), w(row({num(1), num(2)})), w(0.0)},
         "{1,0,#N/A}"},
        // An element condition that is text or an error decides its own cell.
        {"IF", {w(row({txt("x"), err(ErrorKind::Num), num(0)})), w(1.0)}, "{#VALUE!,#NUM!,FALSE}"},
        {"IF", {w(true)}, "TRUE"},  // one argument: the test itself, as the evaluator gives it
        {"IF", {w(true), w(1.0), w(2.0), w(3.0)}, "#VALUE!"},
    });
}

TEST(ConditionalFunctions, Ifs) {
    // Conditions and values go in pairs, and a leftover condition makes the whole call #N/A even
    // when the first pair already holds. The scan stops at the first true condition or error, so
    // FALSE, #NULL!, TRUE ends as #NULL! and never reaches 3.
    expect_calls({
        {"IFS", {w(false), w(1.0), w(true), w(2.0)}, "2"},
        {"IFS", {w(false), w(1.0)}, "#N/A"},
        {"IFS", {w(true), w(1.0), w(true)}, "#N/A"},
        {"IFS", {w("x"), w(1.0)}, "#VALUE!"},
        {"IFS", {w(false), w(1.0), w(ErrorKind::Null), w(2.0), w(true), w(3.0)}, "#NULL!"},
        {"IFS", {w(true), blank_cell()}, "0"},
        {"IFS", {w(row({boolean(true), boolean(false)})), w(1.0), w(true), w(2.0)}, "{1,2}"},
        // A later condition that is an array also lifts.
        {"IFS", {w(false), w(1.0), w(col({num(0), num(1)})), w(2.0)}, "{#N/A;2}"},
    });
}

TEST(ConditionalFunctions, IfErrorAndIfNa) {
    // IFNA lets every error but #N/A through. An array fallback is read at the position of the
    // failing element, so {1,#DIV/0!} with {8,9} gives {1,9}. A blank fallback becomes 0, while an
    // empty element that is no error stays empty.
    expect_calls({
        {"IFERROR", {w(ErrorKind::NA), w(0.0)}, "0"},
        {"IFERROR", {w(ErrorKind::Calc), w(0.0)}, "0"},
        {"IFERROR", {w(5.0), w(0.0)}, "5"},
        {"IFERROR", {w(ErrorKind::Value), blank_cell()}, "0"},
        {"IFNA", {w(ErrorKind::Div0), w(0.0)}, "#DIV/0!"},
        {"IFNA", {w(ErrorKind::NA), w("none")}, "\"none\""},
        {"IFERROR", {w(row({num(1), err(ErrorKind::Div0)})), w(9.0)}, "{1,9}"},
        {"IFERROR", {w(row({num(1), err(ErrorKind::Div0)})), w(row({num(8), num(9)}))}, "{1,9}"},
        {"IFERROR", {w(ErrorKind::NA), w(row({num(1), num(2)}))}, "{1,2}"},
        {"IFNA",
         {w(row({err(ErrorKind::NA), err(ErrorKind::Ref), Value()})), w(0.0)},
         "{0,#REF!,<empty>}"},
    });
}

TEST(ConditionalFunctions, Switch) {
    // A value left over after the pairs is the default. Types must agree, so 1 matches neither "1"
    // nor TRUE; a blank matches 0, empty text and another blank, but not FALSE. Text ignores case
    // beyond ASCII, yet the sharp s does not equal SS. An error among the candidates ends the
    // search when it is reached, but has no effect after a match.
    expect_calls({
        {"SWITCH", {w(2.0), w(1.0), w(10.0), w(2.0), w(20.0)}, "20"},
        {"SWITCH", {w(3.0), w(1.0), w(10.0), w(2.0), w(20.0)}, "#N/A"},
        {"SWITCH", {w(3.0), w(1.0), w(10.0), w(99.0)}, "99"},
        {"SWITCH", {w("ABC"), w("abc"), w(1.0)}, "1"},
        {"SWITCH",
         {w("Stra\xC3\x9F"
            "e"),
          w("STRASSE"), w(1.0)},
         "#N/A"},
        {"SWITCH", {w("\xC3\x84rger"), w("\xC3\xA4RGER"), w(1.0)}, "1"},
        {"SWITCH", {w(1.0), w("1"), w(10.0)}, "#N/A"},
        {"SWITCH", {w(1.0), w(true), w(10.0)}, "#N/A"},
        {"SWITCH", {w(true), w(true), w(10.0)}, "10"},
        {"SWITCH", {blank_cell(), w(0.0), w(10.0)}, "10"},
        {"SWITCH", {blank_cell(), w(""), w(10.0)}, "10"},
        {"SWITCH", {blank_cell(), blank_cell(), w(10.0)}, "10"},
        {"SWITCH", {w(0.0), blank_cell(), w(10.0)}, "10"},
        {"SWITCH", {w(""), blank_cell(), w(10.0)}, "10"},
        {"SWITCH", {w("a"), blank_cell(), w(10.0)}, "#N/A"},
        {"SWITCH", {blank_cell(), w(false), w(10.0)}, "#N/A"},
        {"SWITCH", {w(false), blank_cell(), w(10.0)}, "#N/A"},
        {"SWITCH", {w(1.0), w(ErrorKind::NA), w(10.0), w(1.0), w(20.0)}, "#N/A"},
        {"SWITCH", {w(1.0), w(1.0), w(10.0), w(ErrorKind::Ref), w(20.0)}, "10"},
        {"SWITCH", {w(ErrorKind::Div0), w(1.0), w(10.0)}, "#DIV/0!"},
        {"SWITCH", {w(1.0), w(1.0), blank_cell()}, "0"},
        {"SWITCH",
         {w(row({num(1), num(2), num(3)})), w(1.0), w(10.0), w(2.0), w(20.0), w(0.0)},
         "{10,20,0}"},
        {"SWITCH", {w(1.0), w(1.0)}, "#VALUE!"},
    });
}

TEST(ConditionalFunctions, Choose) {
    // The index is cut to a whole number, so 2.9 picks the second value and 0.99 becomes 0, which
    // is out of range. 1e300 and NaN have to be refused before any conversion to an integer type,
    // where C++ leaves the result undefined. Unlike a condition of IF, " 2 " is trimmed and read.
    // With index {1,2}, column one reads 10 from the first array and column two reads 40 from the
    // second.
    expect_calls({
        {"CHOOSE", {w(2.9), w(10.0), w(20.0), w(30.0)}, "20"},
        {"CHOOSE", {w(0.0), w(10.0)}, "#VALUE!"},
        {"CHOOSE", {w(-1.0), w(10.0)}, "#VALUE!"},
        {"CHOOSE", {w(0.99), w(10.0)}, "#VALUE!"},
        {"CHOOSE", {w(4.0), w(10.0), w(20.0), w(30.0)}, "#VALUE!"},
        {"CHOOSE", {w(3.0), w(10.0), w(20.0), w(30.0)}, "30"},
        {"CHOOSE", {w(" 2 "), w(10.0), w(20.0)}, "20"},
        {"CHOOSE", {w(true), w(10.0), w(20.0)}, "10"},
        {"CHOOSE", {w("x"), w(10.0), w(20.0)}, "#VALUE!"},
        {"CHOOSE", {w(ErrorKind::Name), w(10.0)}, "#NAME?"},
        {"CHOOSE", {w(1e300), w(10.0)}, "#VALUE!"},
        {"CHOOSE", {w(NAN), w(10.0)}, "#VALUE!"},
        {"CHOOSE", {w(1.0), blank_cell()}, "0"},
        {"CHOOSE", {w(2.0), w(ErrorKind::Div0), w(5.0)}, "5"},
        {"CHOOSE", {w(row({num(1), num(2)})), w(10.0), w(20.0)}, "{10,20}"},
        {"CHOOSE",
         {w(row({num(1), num(2)})), w(row({num(10), num(20)})), w(row({num(30), num(40)}))},
         "{10,40}"},
        {"CHOOSE", {w(col({num(2), num(3), num(1)})), w(10.0), w(20.0)}, "{20;#VALUE!;10}"},
        {"CHOOSE", {w(2.0), w(10.0), w(row({num(1), num(2)}))}, "{1,2}"},
    });
}

// A selector that reports the number of values it saw.
FnResult count_values(std::span<const Value> values) {
    return static_cast<double>(values.size());
}

TEST(ApplySelector, BroadcastShapeCountsEveryArrayArgument) {
    // The deciding array is 1 x 2, the other argument 3 x 1: the shape is
    // 3 x 2, and the tall one repeats across the columns.
    std::vector<FunctionArg> args{w(row({boolean(true), boolean(false)})),
                                  w(col({num(1), num(2), num(3)})), w(0.0)};
    EXPECT_EQ(show(std::move(apply_selector(args, lift_first, select_if)).value()),
              "{1,0;2,0;3,0}");
}

TEST(ApplySelector, ArrayOnlyOutsideTheDecidingPositionsIsTakenWhole) {
    std::vector<FunctionArg> args{w(false), w(1.0), w(true), w(row({num(1), num(2)}))};
    // The deciding positions 0 and 2 hold single values, so nothing is lifted and the chosen array
    // comes back whole.
    EXPECT_EQ(show(std::move(apply_selector(args, lift_even, select_ifs)).value()), "{1,2}");
    // Only position 0 decides here, so the selector runs once and sees all four arguments, the
    // array counting as one; lifting would have given an array of counts.
    EXPECT_EQ(show(std::move(apply_selector(args, lift_first, count_values)).value()), "4");
}

TEST(ApplySelector, ShapeAboveTheCellCapIsNum) {
    // 4,000 x 1 and 1 x 2,501: 10,004,000 cells, refused before any work.
    std::vector<Value> tall(4000, num(1));
    std::vector<Value> wide(2501, num(1));
    std::vector<FunctionArg> args{w(arr(4000, 1, tall)), w(arr(1, 2501, wide))};
    // Each evaluated cell would count two values, so #NUM! can only come from the size check.
    EXPECT_EQ(show(std::move(apply_selector(args, lift_first, count_values)).value()), "#NUM!");
    EXPECT_EQ(show(call_named("IFERROR", args)), "#NUM!");
}

TEST(ApplySelector, SelectorsWithoutValues) {
    // Called directly, the selectors get no argument count check in front of them, so each must
    // answer an empty list without reading a first value. IF falls to its missing second branch,
    // FALSE, and IFS to no condition met, #N/A.
    EXPECT_EQ(show(select_iferror({}).value()), "#VALUE!");
    EXPECT_EQ(show(select_switch({}).value()), "#VALUE!");
    EXPECT_EQ(show(select_if({}).value()), "FALSE");
    EXPECT_EQ(show(select_choose({}).value()), "#VALUE!");
    EXPECT_EQ(show(select_ifs({}).value()), "#N/A");
}

}  // namespace
}  // namespace calvix::functions
