// functions/tests/arrays_shape_test.cpp — the array-shaping and generating
// functions through the catalogue: stacking, flattening, wrapping, taking
// and dropping, choosing, expanding, SEQUENCE and RANDARRAY, with their
// errors in argument order and their size limits checked before anything is
// built.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/tests/fixed_random.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

FunctionArg row(std::vector<Value> values) {
    const std::size_t n = values.size();
    return written(arr(1, n, std::move(values)));
}
FunctionArg column(std::vector<Value> values) {
    const std::size_t n = values.size();
    return written(arr(n, 1, std::move(values)));
}
FunctionArg e(ErrorKind kind) {
    return written(err(kind));
}

// An array that claims a shape but holds no values (its cells read as
// blank): a size check that comes too late would try to build a result of
// that shape, so these show the check happens first without the test itself
// allocating millions of cells.
FunctionArg claimed(std::size_t rows, std::size_t cols) {
    Array a;
    a.rows = rows;
    a.cols = cols;
    return written(Value::from_array(std::move(a)));
}

// {1, blank; #DIV/0!, 4}
FunctionArg holes() {
    return written(arr(2, 2, {num(1), Value(), err(ErrorKind::Div0), num(4)}));
}
// {1; 2; 3; 4; 5}
FunctionArg five() {
    return column({num(1), num(2), num(3), num(4), num(5)});
}
// {1, 2, 3; 4, 5, 6; 7, 8, 9}
FunctionArg nine() {
    std::vector<Value> v;
    for (int i = 1; i <= 9; ++i) v.push_back(num(i));
    return written(arr(3, 3, std::move(v)));
}
// {1, 2; 3, 4}
FunctionArg square() {
    return written(arr(2, 2, {num(1), num(2), num(3), num(4)}));
}

TEST(ArrayStacking, Cases) {
    expect_calls({
        {"VSTACK", {row({num(1), num(2)}), n(3)}, "{1,2;3,#N/A}"},
        {"HSTACK", {column({num(1), num(2)}), n(3)}, "{1,3;2,#N/A}"},
        {"VSTACK", {n(1), t("a"), b(true)}, "{1;\"a\";TRUE}"},
        {"HSTACK",
         {n(1), square(), column({num(5), num(6), num(7)})},
         "{1,1,2,5;#N/A,3,4,6;#N/A,#N/A,#N/A,7}"},
        // Errors inside arrays are values; a scalar error argument ends the
        // call, arguments in order.
        {"VSTACK", {row({err(ErrorKind::NA), num(2)})}, "{#N/A,2}"},
        {"VSTACK", {n(1), e(ErrorKind::Div0), e(ErrorKind::Ref)}, "#DIV/0!"},
        {"HSTACK", {blank_cell(), n(2)}, "{<empty>,2}"},
    });
}

// Calls with arrays that claim large shapes, checked one by one: the table
// runner would print every claimed cell in its trace.
TEST(ArrayLimits, RefusedBeforeBuilding) {
    struct Case {
        const char* name;
        std::vector<FunctionArg> args;
        const char* expected;
        const char* why;
    };
    std::vector<Value> ones(611, num(1));
    const std::vector<Case> cases = {
        {"VSTACK",
         {claimed(6'000'000, 1), claimed(6'000'000, 1), e(ErrorKind::Ref)},
         "#NUM!",
         "more than ten million cells read, before a later error"},
        {"HSTACK",
         {claimed(6'000'000, 1), claimed(6'000'000, 1)},
         "#NUM!",
         "the same side by side"},
        {"VSTACK", {e(ErrorKind::Ref), claimed(20'000'000, 1)}, "#REF!", "the error comes first"},
        {"HSTACK", {claimed(4'000'000, 1), claimed(1, 3)}, "#NUM!", "few cells, a large result"},
        {"VSTACK", {claimed(1, 16'384), claimed(1'000, 1)}, "#NUM!", "the padding overflows"},
        {"CHOOSEROWS", {claimed(1, 16'384), row(ones), n(0)}, "#NUM!", "611 picks of 16,384"},
        {"CHOOSECOLS", {claimed(16'384, 1), row(ones)}, "#NUM!", "611 picks of 16,384"},
        {"WRAPROWS", {claimed(1, 10'000'001), n(2)}, "#NUM!", "a result of 5,000,001 x 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.why);
        EXPECT_EQ(show(call_named(c.name, c.args)), c.expected);
    }
}

TEST(ArrayFlattening, Cases) {
    expect_calls({
        {"TOCOL", {holes(), n(3)}, "{1;4}"},
        {"TOCOL", {holes(), n(0), b(true)}, "{1;#DIV/0!;<empty>;4}"},
        {"TOCOL", {holes(), omitted(), b(true)}, "{1;#DIV/0!;<empty>;4}"},
        {"TOROW", {holes()}, "{1,<empty>,#DIV/0!,4}"},
        {"TOROW", {holes(), n(1)}, "{1,#DIV/0!,4}"},
        {"TOROW", {holes(), n(2)}, "{1,<empty>,4}"},
        {"TOROW", {holes(), n(3.9)}, "{1,4}"},
        {"TOCOL", {holes(), n(4)}, "#VALUE!"},
        {"TOCOL", {holes(), n(-1)}, "#VALUE!"},
        {"TOCOL", {holes(), t("x")}, "#VALUE!"},
        // ignore is checked before scan_by_column is read.
        {"TOCOL", {holes(), n(5), e(ErrorKind::NA)}, "#VALUE!"},
        {"TOCOL", {holes(), n(0), e(ErrorKind::NA)}, "#N/A"},
        {"TOCOL", {holes(), n(0), t("yes")}, "#VALUE!"},
        {"TOCOL", {e(ErrorKind::Num), n(9)}, "#NUM!"},
        // An empty text is kept; nothing kept is #CALC!.
        {"TOCOL", {row({Value(), txt("")}), n(1)}, "{\"\"}"},
        {"TOROW", {row({Value(), err(ErrorKind::NA)}), n(3)}, "#CALC!"},
        {"TOROW", {blank_cell(), n(1)}, "#CALC!"},
    });
}

TEST(ArrayWrapping, Cases) {
    const FunctionArg one_to_five = row({num(1), num(2), num(3), num(4), num(5)});
    const FunctionArg one_to_three = row({num(1), num(2), num(3)});
    expect_calls({
        {"WRAPROWS", {one_to_five, n(2)}, "{1,2;3,4;5,#N/A}"},
        {"WRAPROWS", {one_to_three, n(5)}, "{1,2,3}"},
        {"WRAPCOLS", {one_to_three, n(2), n(0)}, "{1,3;2,0}"},
        {"WRAPCOLS", {one_to_five, n(2)}, "{1,3,5;2,4,#N/A}"},
        {"WRAPROWS", {column({num(1), num(2), num(3)}), n(2)}, "{1,2;3,#N/A}"},
        {"WRAPROWS", {one_to_three, n(2.9)}, "{1,2;3,#N/A}"},
        {"WRAPROWS", {one_to_three, n(0.5)}, "#NUM!"},
        {"WRAPROWS", {one_to_three, n(-2)}, "#NUM!"},
        {"WRAPROWS", {one_to_three, t("x")}, "#VALUE!"},
        {"WRAPROWS", {square(), n(2)}, "#VALUE!"},
        {"WRAPROWS", {e(ErrorKind::Ref), n(0)}, "#REF!"},
        {"WRAPROWS", {n(7), n(3)}, "{7}"},
        // The pad: an array gives its first element, an empty place #N/A, a
        // blank cell a blank.
        {"WRAPROWS", {one_to_three, n(2), row({txt("p"), num(9)})}, "{1,2;3,\"p\"}"},
        {"WRAPROWS", {one_to_three, n(2), omitted()}, "{1,2;3,#N/A}"},
        {"WRAPROWS", {one_to_three, n(2), blank_cell()}, "{1,2;3,<empty>}"},
    });
}

TEST(ArrayTakeDrop, Cases) {
    expect_calls({
        {"TAKE", {five(), n(-2)}, "{4;5}"},
        {"TAKE", {five(), n(9)}, "{1;2;3;4;5}"},
        {"TAKE", {five(), n(2.7)}, "{1;2}"},
        {"TAKE", {five(), n(-1e15)}, "{1;2;3;4;5}"},
        {"TAKE", {five(), n(0)}, "#CALC!"},
        {"TAKE", {five(), n(-0.5)}, "#CALC!"},
        {"DROP", {five(), n(5)}, "#CALC!"},
        {"DROP", {five(), n(-5)}, "#CALC!"},
        {"DROP", {five(), n(0)}, "{1;2;3;4;5}"},
        {"DROP", {five(), n(2)}, "{3;4;5}"},
        {"DROP", {five(), n(-2)}, "{1;2;3}"},
        {"TAKE", {nine(), omitted(), n(2)}, "{1,2;4,5;7,8}"},
        {"TAKE", {nine(), n(2), n(-1)}, "{3;6}"},
        {"DROP", {nine(), n(1), n(1)}, "{5,6;8,9}"},
        {"DROP", {nine(), n(-1), n(-2)}, "{1;4}"},
        {"DROP", {nine(), omitted(), n(3)}, "#CALC!"},
        {"TAKE", {nine(), n(1), n(0)}, "#CALC!"},
        {"TAKE", {nine(), blank_cell()}, "#CALC!"},
        // Counts: beyond 1e15 #NUM!, text #VALUE!; the rows decide first.
        {"TAKE", {five(), n(1e16)}, "#NUM!"},
        {"DROP", {five(), n(-2e15)}, "#NUM!"},
        {"TAKE", {five(), t("x")}, "#VALUE!"},
        {"TAKE", {five(), n(0), n(1e16)}, "#CALC!"},
        {"DROP", {five(), e(ErrorKind::NA), t("x")}, "#N/A"},
        {"TAKE", {e(ErrorKind::Div0), n(1)}, "#DIV/0!"},
        {"TAKE", {t("solo"), n(-3)}, "{\"solo\"}"},
    });
}

TEST(ArrayChoosing, Cases) {
    const FunctionArg four = column({txt("a"), txt("b"), txt("c"), txt("d")});
    expect_calls({
        {"CHOOSEROWS", {four, row({num(1), num(-1)}), n(2)}, "{\"a\";\"d\";\"b\"}"},
        {"CHOOSEROWS", {four, n(5)}, "#VALUE!"},
        {"CHOOSEROWS", {four, n(0)}, "#VALUE!"},
        {"CHOOSEROWS", {four, n(-5)}, "#VALUE!"},
        {"CHOOSEROWS", {four, n(-4)}, "{\"a\"}"},
        {"CHOOSEROWS", {four, n(2.9), n(-1.9)}, "{\"b\";\"d\"}"},
        {"CHOOSEROWS", {four, blank_cell()}, "#VALUE!"},
        {"CHOOSEROWS", {four, t("2")}, "{\"b\"}"},
        {"CHOOSEROWS", {four, t("x")}, "#VALUE!"},
        {"CHOOSEROWS", {four, n(1e16)}, "#VALUE!"},
        // Each argument is read whole before its numbers are checked; the
        // first failure in order decides.
        {"CHOOSEROWS", {four, row({num(9), err(ErrorKind::Div0)})}, "#DIV/0!"},
        {"CHOOSEROWS", {four, n(9), e(ErrorKind::NA)}, "#VALUE!"},
        {"CHOOSEROWS", {e(ErrorKind::Ref), n(1)}, "#REF!"},
        {"CHOOSECOLS", {nine(), n(3), n(1), n(3)}, "{3,1,3;6,4,6;9,7,9}"},
        {"CHOOSECOLS", {nine(), n(-1)}, "{3;6;9}"},
        {"CHOOSECOLS", {nine(), n(4)}, "#VALUE!"},
        {"CHOOSECOLS", {four, n(1)}, "{\"a\";\"b\";\"c\";\"d\"}"},
    });
}

TEST(ArrayExpanding, Cases) {
    expect_calls({
        {"EXPAND", {square(), n(3)}, "{1,2;3,4;#N/A,#N/A}"},
        {"EXPAND", {square(), n(1)}, "#VALUE!"},
        {"EXPAND", {square(), n(3), n(2), n(0)}, "{1,2;3,4;0,0}"},
        {"EXPAND", {square(), omitted(), n(3), t("-")}, "{1,2,\"-\";3,4,\"-\"}"},
        {"EXPAND", {square(), n(2), n(3), square()}, "{1,2,1;3,4,1}"},
        {"EXPAND", {square(), n(2), n(2)}, "{1,2;3,4}"},
        {"EXPAND", {square(), n(3), n(1)}, "#VALUE!"},
        // The columns are refused before the rows are compared.
        {"EXPAND", {square(), n(1), n(1)}, "#VALUE!"},
        {"EXPAND", {square(), n(1), n(1e16)}, "#NUM!"},
        {"EXPAND", {square(), n(1e16), n(1)}, "#NUM!"},
        {"EXPAND", {square(), n(-3)}, "#VALUE!"},
        {"EXPAND", {square(), t("x")}, "#VALUE!"},
        {"EXPAND", {e(ErrorKind::NA), n(3)}, "#N/A"},
        // The grid and the cell cap, before anything is built.
        {"EXPAND", {n(1), n(1'048'577)}, "#NUM!"},
        {"EXPAND", {n(1), n(1), n(16'385)}, "#NUM!"},
        {"EXPAND", {n(1), n(1'048'576), n(10)}, "#NUM!"},
        {"EXPAND", {n(1), n(5'000), n(2'001)}, "#NUM!"},
    });
}

TEST(ArraySequence, Cases) {
    expect_calls({
        {"SEQUENCE", {n(2), n(3)}, "{1,2,3;4,5,6}"},
        {"SEQUENCE", {n(3), n(1), n(10), n(-5)}, "{10;5;0}"},
        {"SEQUENCE", {n(0)}, "#CALC!"},
        {"SEQUENCE", {n(-1)}, "#VALUE!"},
        {"SEQUENCE", {n(1'048'577)}, "#NUM!"},
        {"SEQUENCE", {n(1), n(16'385)}, "#NUM!"},
        {"SEQUENCE", {n(5'000), n(2'001)}, "#NUM!"},
        {"SEQUENCE", {n(1'048'576), n(16'384)}, "#NUM!"},
        {"SEQUENCE", {n(2.9), omitted(), n(0.5), n(0.25)}, "{0.5;0.75}"},
        {"SEQUENCE", {omitted(), n(2)}, "{1,2}"},
        {"SEQUENCE", {blank_cell()}, "#CALC!"},
        {"SEQUENCE", {n(2), blank_cell()}, "#CALC!"},
        // Negative before zero, rows before columns.
        {"SEQUENCE", {n(0), n(-1)}, "#VALUE!"},
        {"SEQUENCE", {n(-0.5)}, "#CALC!"},
        {"SEQUENCE", {t("x"), n(0)}, "#VALUE!"},
        {"SEQUENCE", {e(ErrorKind::NA), n(-1)}, "#N/A"},
        {"SEQUENCE", {n(1), n(2), e(ErrorKind::Div0)}, "#DIV/0!"},
        {"SEQUENCE", {n(1), n(2), t("3")}, "{3,4}"},
        // Cells that overflow are #NUM! one by one.
        {"SEQUENCE", {n(1), n(3), n(1e308), n(1e308)}, "{1E+308,#NUM!,#NUM!}"},
    });
}

TEST(ArraySequence, NoNegativeZeroCell) {
    // 0 x -1 + -0 is -0 in double arithmetic.
    const Value got = call_named("SEQUENCE", {n(2), n(1), n(-0.0), n(-1)});
    ASSERT_TRUE(got.is_array());
    const Value& first = got.as_array().at(0, 0);
    ASSERT_TRUE(first.is_number());
    EXPECT_FALSE(std::signbit(first.as_number()));
}

// RANDARRAY's calls with a fixed sequence of draws, and how many each takes.
TEST(ArrayRandom, DrawsOnePerCellAfterValidation) {
    struct Case {
        std::vector<FunctionArg> args;
        std::vector<double> draws;
        std::string expected;
        std::size_t used;
    };
    const std::vector<Case> cases = {
        {{}, {0.25}, "{0.25}", 1},
        {{n(2), n(2), n(1), n(6), b(true)}, {0.0, 0.5, 0.9999999999, 0.2}, "{1,4;6,2}", 4},
        {{n(1), n(2), n(-1), n(1)}, {0.25, 0.75}, "{-0.5,0.5}", 2},
        {{n(1), n(3), n(-3.5), n(3.5), t("TRUE")}, {0.0, 0.5, 0.9999999999}, "{-3,0,3}", 3},
        {{n(1), n(1), n(5), n(5), b(true)}, {0.7}, "{5}", 1},
        {{n(2), n(1), omitted(), n(10), omitted()}, {0.5, 0.1}, "{5;1}", 2},
        // Refused calls draw nothing.
        {{n(1), n(1), n(1.2), n(1.8), b(true)}, {}, "#VALUE!", 0},
        {{n(1), n(1), n(5), n(1)}, {}, "#VALUE!", 0},
        {{n(1), n(1), n(5)}, {}, "#VALUE!", 0},
        {{n(0)}, {}, "#CALC!", 0},
        {{n(-1), n(1), n(5), n(1)}, {}, "#VALUE!", 0},
        {{n(1), n(1), n(0), n(1), e(ErrorKind::NA)}, {}, "#N/A", 0},
        {{n(1), n(1), t("x")}, {}, "#VALUE!", 0},
        {{n(1'048'576), n(16'384)}, {}, "#NUM!", 0},
    };
    const FunctionEntry* fn = find_function("RANDARRAY");
    ASSERT_NE(fn, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        FixedRandom context(c.draws);
        EXPECT_EQ(show(call_function(*fn, c.args, context)), c.expected);
        EXPECT_EQ(context.used(), c.used);
    }
}

// Through the plain context, whose source always draws 0.5: every cell of a
// bounded call lies in its range.
TEST(ArrayRandom, PlainContextGivesTheMiddle) {
    expect_calls({
        {"RANDARRAY", {}, "{0.5}"},
        {"RANDARRAY", {n(1), n(2), n(10), n(20)}, "{15,15}"},
    });
}

}  // namespace
}  // namespace calvix::functions
