// functions/tests/logical_test.cpp — AND, OR, XOR, NOT, TRUE, FALSE through
// the catalogue, and collect_logicals.
#include "functions/logical/logical.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Exercises the logical functions through the catalogue, then calls collect_logicals directly to
// see the list of truth values it gathers from a set of arguments. The cases turn on where a value
// comes from: text typed as an argument must read as a logical, while text in cells or inside an
// array is skipped.
const Value kNA = err(ErrorKind::NA);

// Skipping can leave nothing to judge, and then the result is #VALUE! rather than a default TRUE
// or FALSE. An error wins over any value: OR(TRUE, #DIV/0!) is #DIV/0!, so evaluation may not stop
// at the first deciding value. XOR counts the true values: {1,0,2} has two and gives FALSE, three
// TRUE arguments give TRUE.
TEST(LogicalFunctions, AndOrXor) {
    expect_calls({
        {"AND", {written(boolean(true)), written(num(2))}, "TRUE"},
        {"AND", {written(boolean(true)), written(num(0))}, "FALSE"},
        {"OR", {written(boolean(false)), written(num(-0.5))}, "TRUE"},
        {"OR", {written(boolean(false)), written(num(0))}, "FALSE"},
        // Written text must read as a logical; written blank is FALSE.
        {"AND", {written(txt("true")), written(num(1))}, "TRUE"},
        {"AND", {written(txt("yes"))}, "#VALUE!"},
        {"OR", {written(Value()), written(txt("FaLsE"))}, "FALSE"},
        {"AND", {written(boolean(true)), written(Value())}, "FALSE"},
        // Text and blanks read from cells are passed over.
        {"AND", {written(boolean(true)), cells(txt("yes"))}, "TRUE"},
        {"AND", {written(boolean(true)), cells(Value())}, "TRUE"},
        {"AND", {written(boolean(true)), cells(arr(2, 1, {txt("a"), txt("FALSE")}))}, "TRUE"},
        {"AND", {cells(arr(1, 3, {txt("a"), Value(), txt("b")}))}, "#VALUE!"},
        {"AND", {cells(txt("yes"))}, "#VALUE!"},
        // Array elements: numbers and logicals only; text inside a written
        // array is skipped too.
        {"AND", {written(arr(1, 3, {num(1), txt("FALSE"), boolean(true)}))}, "TRUE"},
        {"OR", {written(arr(1, 2, {txt("TRUE"), Value()}))}, "#VALUE!"},
        {"XOR", {written(boolean(true)), written(boolean(true)), written(boolean(true))}, "TRUE"},
        {"XOR", {written(arr(1, 3, {num(1), num(0), num(2)}))}, "FALSE"},
        {"XOR", {written(boolean(false)), written(boolean(false))}, "FALSE"},
        // The first error decides, even after a deciding value.
        {"OR", {written(boolean(false)), written(kNA), written(boolean(true))}, "#N/A"},
        {"OR", {written(boolean(true)), written(err(ErrorKind::Div0))}, "#DIV/0!"},
        {"AND",
         {written(boolean(false)), cells(arr(1, 2, {num(1), err(ErrorKind::Ref)}))},
         "#REF!"},
        {"AND", {cells(arr(1, 2, {err(ErrorKind::Num), err(ErrorKind::Ref)}))}, "#NUM!"},
        {"AND", {}, "#VALUE!"},
    });
}

// Unlike AND, NOT does not skip a blank cell but reads it as FALSE, hence TRUE. TRUE and FALSE
// accept no argument, and even a blank one counts toward the arity.
TEST(LogicalFunctions, NotTrueFalse) {
    expect_calls({
        {"NOT", {cells(Value())}, "TRUE"},
        {"NOT", {written(num(0.5))}, "FALSE"},
        {"NOT", {written(num(0))}, "TRUE"},
        {"NOT", {written(txt("abc"))}, "#VALUE!"},
        {"NOT", {written(txt("false"))}, "TRUE"},
        {"NOT", {written(err(ErrorKind::Div0))}, "#DIV/0!"},
        // NOT lifts its one argument.
        {"NOT", {written(arr(1, 3, {boolean(true), num(0), txt("x")}))}, "{FALSE,TRUE,#VALUE!}"},
        {"NOT", {written(boolean(true)), written(boolean(true))}, "#VALUE!"},
        {"TRUE", {}, "TRUE"},
        {"FALSE", {}, "FALSE"},
        {"TRUE", {written(num(1))}, "#VALUE!"},
        {"FALSE", {written(Value())}, "#VALUE!"},
    });
}

// Follows the values through: 0 gives false, 3 gives true, the text and the blank in the range are
// dropped, the logical gives false and the written "TRUE" gives true.
TEST(CollectLogicals, OrderAcrossArgumentsAndArrays) {
    std::vector<FunctionArg> args{written(num(0)),
                                  cells(arr(2, 2, {num(3), txt("x"), Value(), boolean(false)})),
                                  written(txt("TRUE"))};
    calvix::Expected<std::vector<bool>, ErrorKind> got = collect_logicals(args);
    // Must hold before the result is dereferenced, because it may carry an error instead of a
    // list.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace calvix::functions
