// functions/tests/lookup_functions_test.cpp — VLOOKUP, HLOOKUP, LOOKUP,
// MATCH, XLOOKUP and XMATCH called through the catalogue: results, argument
// reading, shapes and the order in which errors surface.
#include <gtest/gtest.h>

#include <vector>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Calls six lookup functions by name with arguments made by small helpers and compares the printed
// result, where text appears in quotes and arrays in braces. The helpers build arguments either as
// values written in the formula or as values read from cells, a difference that matters for
// blanks. The tables of calls cover results first and then the order in which bad arguments are
// noticed, since several cases hold more than one error and name the one that must win.
FunctionArg number_arg(double x) {
    return written(num(x));
}
FunctionArg text_arg(std::string_view s) {
    return written(txt(s));
}
// An empty value in the written form stands for an argument left out between commas. It is not the
// same as blank_cell: as if_not_found in XLOOKUP, this one gives #N/A while a blank cell is
// returned as an empty value.
FunctionArg omitted() {
    return written(Value());
}
FunctionArg blank_cell() {
    return cells(Value());
}
FunctionArg e(ErrorKind kind) {
    return written(err(kind));
}

// {1,"aa";2,"bb";3,"cc"}
FunctionArg three_rows() {
    return written(arr(3, 2, {num(1), txt("aa"), num(2), txt("bb"), num(3), txt("cc")}));
}
// {1,2,3,4;10,20,30,40}
FunctionArg wide() {
    return written(arr(2, 4, {num(1), num(2), num(3), num(4), num(10), num(20), num(30), num(40)}));
}
FunctionArg row_of(std::vector<Value> v) {
    // The count is taken before the vector is moved. Reading v.size() inside the call to arr could
    // see an emptied vector, because the order in which arguments are evaluated is not fixed.
    const std::size_t count = v.size();
    return written(arr(1, count, std::move(v)));
}
FunctionArg column_of(std::vector<Value> v) {
    // Taken before the move for the same reason as in row_of.
    const std::size_t count = v.size();
    return written(arr(count, 1, std::move(v)));
}

// With no fourth argument the search is approximate: 2.5 would stop at key 2, 9 stops at the last
// key and 0.5, below the first key, gives #N/A. Passing the argument but leaving it empty switches
// to exact instead.
TEST(Vlookup, ApproximateExactAndWildcards) {
    // A table read from cells, with a blank result cell in its second row.
    const FunctionArg with_blank =
        cells(arr(3, 2, {num(1), txt("x"), num(2), Value(), num(3), boolean(true)}));
    // The column index is cut to a whole number, so 1.9 reads column 1 and returns the key 2,
    // while 2.9 reads column 2 and returns "cc". A blank result cell comes back as 0. The text
    // "false" is accepted as a logical, and exact search matches B* against "bcd" without regard
    // to case.
    expect_calls({
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(2)}, "\"bb\""},
        {"VLOOKUP",
         {number_arg(2.5), three_rows(), number_arg(2), written(boolean(false))},
         "#N/A"},
        {"VLOOKUP",
         {number_arg(2.5), three_rows(), number_arg(2), written(boolean(true))},
         "\"bb\""},
        {"VLOOKUP", {number_arg(0.5), three_rows(), number_arg(2)}, "#N/A"},
        {"VLOOKUP", {number_arg(9), three_rows(), number_arg(2)}, "\"cc\""},
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(1.9)}, "2"},
        {"VLOOKUP", {number_arg(3), three_rows(), number_arg(2.9), number_arg(0)}, "\"cc\""},
        {"VLOOKUP",
         {text_arg("B*"), written(arr(2, 2, {txt("abc"), num(1), txt("bcd"), num(2)})),
          number_arg(2), written(boolean(false))},
         "2"},
        {"VLOOKUP", {number_arg(2), with_blank, number_arg(2)}, "0"},
        {"VLOOKUP", {number_arg(3), with_blank, number_arg(2), text_arg("false")}, "TRUE"},
        // An omitted or blank range_lookup reads FALSE.
        {"VLOOKUP", {number_arg(2.5), three_rows(), number_arg(2), omitted()}, "#N/A"},
        {"VLOOKUP", {number_arg(2.5), three_rows(), number_arg(2), blank_cell()}, "#N/A"},
        {"VLOOKUP", {number_arg(2.5), three_rows(), number_arg(2), text_arg("True")}, "\"bb\""},
        // A scalar table is a 1 x 1 table.
        {"VLOOKUP", {text_arg("a"), text_arg("A"), number_arg(1), number_arg(0)}, "\"A\""},
        // The lookup value lifts over an array.
        {"VLOOKUP",
         {written(arr(1, 2, {num(1), num(3)})), three_rows(), number_arg(2)},
         "{\"aa\",\"cc\"}"},
    });
}

// The index is truncated before its lower bound is tested: 0.99 becomes 0 and gives #VALUE!, the
// same as 0 and -3. An index past the last column gives #REF!, even for 1e300, which fits no
// integer type and so cannot simply be cast.
TEST(Vlookup, ErrorsInArgumentOrder) {
    // Where two arguments are errors the leftmost wins: #DIV/0! in the lookup value hides #REF! in
    // the table, and #REF! in the table hides the index 0 after it. A call with too few arguments
    // gives #VALUE!.
    expect_calls({
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(0)}, "#VALUE!"},
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(0.99)}, "#VALUE!"},
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(-3)}, "#VALUE!"},
        {"VLOOKUP", {number_arg(9), three_rows(), number_arg(4)}, "#REF!"},
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(3)}, "#REF!"},
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(1e300)}, "#REF!"},
        {"VLOOKUP", {number_arg(2), three_rows(), text_arg("two")}, "#VALUE!"},
        {"VLOOKUP", {number_arg(2), three_rows(), text_arg("2")}, "\"bb\""},
        {"VLOOKUP", {e(ErrorKind::Div0), e(ErrorKind::Ref), number_arg(0)}, "#DIV/0!"},
        {"VLOOKUP", {number_arg(2), e(ErrorKind::Ref), number_arg(0)}, "#REF!"},
        {"VLOOKUP", {number_arg(2), three_rows(), e(ErrorKind::Num)}, "#NUM!"},
        // range_lookup is read before the index is checked against the table.
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(5), text_arg("maybe")}, "#VALUE!"},
        {"VLOOKUP", {number_arg(2), three_rows(), number_arg(5), e(ErrorKind::NA)}, "#N/A"},
        {"VLOOKUP", {number_arg(2), three_rows()}, "#VALUE!"},
        // An error among the keys does not stop an exact search.
        {"VLOOKUP",
         {number_arg(2), written(arr(2, 2, {err(ErrorKind::NA), num(1), num(2), num(7)})),
          number_arg(2), number_arg(0)},
         "7"},
    });
}

// The same rules as VLOOKUP turned on their side: keys come from the first row and the index picks
// a row.
TEST(Hlookup, SearchesTheFirstRow) {
    // The blank under "b" checks that an empty result cell reads 0, as the second call expects.
    const FunctionArg table =
        cells(arr(2, 3, {txt("a"), txt("b"), txt("c"), num(1), Value(), num(3)}));
    // Without a fourth argument "bz" falls back to "b", the last key not above it. With 0 the
    // search is exact and takes wildcards, so "?" stops at the first one-letter key, "a", and
    // returns the 1 below it.
    expect_calls({
        {"HLOOKUP", {text_arg("c"), table, number_arg(2)}, "3"},
        {"HLOOKUP", {text_arg("B"), table, number_arg(2), number_arg(0)}, "0"},
        {"HLOOKUP", {text_arg("bz"), table, number_arg(1)}, "\"b\""},
        {"HLOOKUP", {text_arg("c"), table, number_arg(3)}, "#REF!"},
        {"HLOOKUP", {text_arg("?"), table, number_arg(2), number_arg(0)}, "1"},
        {"HLOOKUP", {text_arg("d"), table, number_arg(2), number_arg(0)}, "#N/A"},
    });
}

// With two arguments the shape decides the direction. An array wider than tall, such as wide(), is
// searched along its first row and answers from its last: 3 is in column 3, giving 30. Otherwise
// the first column is searched and the last column answers.
TEST(Lookup, ArrayAndVectorForms) {
    // The square case tells the two directions apart: 2 over {1,2;3,4} searched down the column
    // {1,3} stops at 1 and returns 2, whereas a search along the first row would return 4. With a
    // result vector the position alone counts, so a row of keys may be paired with a column of
    // results. A position past the end, such as 3 in a vector of two, gives #N/A.
    expect_calls({
        {"LOOKUP", {number_arg(3), wide()}, "30"},
        {"LOOKUP",
         {number_arg(3), written(arr(3, 2, {num(1), num(10), num(2), num(20), num(3), num(30)}))},
         "30"},
        // A square array is searched down its first column.
        {"LOOKUP", {number_arg(2), written(arr(2, 2, {num(1), num(2), num(3), num(4)}))}, "2"},
        {"LOOKUP",
         {number_arg(0), row_of({num(1), num(2), num(3)}), row_of({num(10), num(20), num(30)})},
         "#N/A"},
        {"LOOKUP",
         {number_arg(9), row_of({num(1), num(2), num(3)}), row_of({num(10), num(20)})},
         "#N/A"},
        {"LOOKUP",
         {number_arg(2.5), row_of({num(1), num(2), num(3)}),
          column_of({num(10), num(20), num(30)})},
         "20"},
        {"LOOKUP",
         {number_arg(2), column_of({num(1), num(2)}), cells(column_of({num(5), Value()}).value)},
         "0"},
        // A 2-D lookup vector gives its first column as the keys; a 2-D
        // result vector its first column, when tall enough.
        {"LOOKUP", {number_arg(3), wide(), row_of({txt("x"), txt("y")})}, "\"x\""},
        {"LOOKUP",
         {number_arg(2), column_of({num(1), num(2)}),
          written(arr(2, 2, {num(5), num(6), num(7), num(8)}))},
         "7"},
        {"LOOKUP",
         {number_arg(2), column_of({num(1), num(2), num(3)}),
          written(arr(2, 2, {num(5), num(6), num(7), num(8)}))},
         "#N/A"},
        // The result vector is looked at only after a match.
        {"LOOKUP", {number_arg(0), row_of({num(1), num(2)}), e(ErrorKind::Div0)}, "#N/A"},
        {"LOOKUP", {number_arg(1), row_of({num(1), num(2)}), e(ErrorKind::Div0)}, "#DIV/0!"},
        {"LOOKUP",
         {text_arg("b"), row_of({txt("a"), num(1), txt("c")}), row_of({num(1), num(2), num(3)})},
         "1"},
        {"LOOKUP", {e(ErrorKind::Null), wide()}, "#NULL!"},
        {"LOOKUP", {number_arg(3)}, "#VALUE!"},
    });
}

// The sign of match_type chooses the search, not its whole part: 0.5 still searches ascending and
// finds 20 for 25, where truncation to 0 would mean exact and #N/A. A two-dimensional lookup array
// gives #N/A here, while XMATCH answers #VALUE! for the same shape.
TEST(Match, TypesAndShapes) {
    const FunctionArg up = row_of({num(10), num(20), num(30)});
    // The value 25 lies between two keys, which separates the modes: ascending stops at 20 in
    // position 2, descending over {30,20,10} stops at 30 in position 1, and exact finds nothing. A
    // scalar lookup array acts as one element, and an array of lookup values gives one position
    // for each.
    expect_calls({
        {"MATCH", {number_arg(25), up}, "2"},
        {"MATCH", {number_arg(25), row_of({num(30), num(20), num(10)}), number_arg(-1)}, "1"},
        {"MATCH", {number_arg(25), up, number_arg(0)}, "#N/A"},
        {"MATCH", {number_arg(20), up, number_arg(0)}, "2"},
        {"MATCH",
         {number_arg(2), written(arr(2, 2, {num(1), num(2), num(3), num(4)})), number_arg(0)},
         "#N/A"},
        {"MATCH", {number_arg(25), up, number_arg(0.5)}, "2"},
        {"MATCH", {number_arg(25), up, number_arg(-0.5)}, "#N/A"},
        // An omitted or blank match_type reads 0: exact.
        {"MATCH", {number_arg(25), up, omitted()}, "#N/A"},
        {"MATCH", {number_arg(25), up, blank_cell()}, "#N/A"},
        {"MATCH", {text_arg("b?"), column_of({txt("abc"), txt("BC")}), number_arg(0)}, "2"},
        {"MATCH", {number_arg(25), up, text_arg("x")}, "#VALUE!"},
        {"MATCH", {number_arg(25), up, text_arg("1")}, "2"},
        {"MATCH", {number_arg(25), e(ErrorKind::Name)}, "#NAME?"},
        {"MATCH", {number_arg(5), number_arg(5)}, "1"},
        {"MATCH", {written(arr(1, 2, {num(20), num(30)})), up, number_arg(0)}, "{2,3}"},
    });
}

// The return array must match the lookup array in length along the search direction, even when the
// found position would fit: key 2 with only two return values gives #VALUE!, not "bb". Across the
// other direction it may be wider, and the whole matching slice is returned, such as {3,4} for key
// 2.
TEST(Xlookup, ResultsAndShapes) {
    // The keys are ascending because one case below uses search_mode 2, the binary search, which
    // relies on sorted data.
    const FunctionArg keys = column_of({num(1), num(2), num(3)});
    // The fallback replaces only a failed search and may itself be an array. It does not hide an
    // error in an earlier argument, so #REF! as the lookup value wins over "none". For 2.5,
    // match_mode -1 takes key 2 and returns 5, and 1 takes key 3 and returns 6. Unknown modes give
    // #VALUE!, but 1e300 gives #NUM!.
    expect_calls({
        {"XLOOKUP", {number_arg(2), keys, column_of({txt("aa"), txt("bb"), txt("cc")})}, "\"bb\""},
        {"XLOOKUP", {number_arg(2), keys, column_of({txt("aa"), txt("bb")})}, "#VALUE!"},
        {"XLOOKUP",
         {number_arg(2), keys,
          written(arr(3, 2, {num(1), num(2), num(3), num(4), num(5), num(6)}))},
         "{3,4}"},
        {"XLOOKUP",
         {number_arg(9), keys, column_of({num(4), num(5), num(6)}), text_arg("none")},
         "\"none\""},
        {"XLOOKUP", {number_arg(9), keys, column_of({num(4), num(5), num(6)}), omitted()}, "#N/A"},
        {"XLOOKUP",
         {number_arg(9), keys, column_of({num(4), num(5), num(6)}), blank_cell()},
         "<empty>"},
        {"XLOOKUP",
         {number_arg(9), keys, column_of({num(4), num(5), num(6)}),
          written(arr(1, 2, {num(0), num(1)}))},
         "{0,1}"},
        {"XLOOKUP",
         {number_arg(2.5), keys, column_of({num(4), num(5), num(6)}), omitted(), number_arg(-1)},
         "5"},
        {"XLOOKUP",
         {number_arg(2.5), keys, column_of({num(4), num(5), num(6)}), omitted(), number_arg(1)},
         "6"},
        {"XLOOKUP",
         {number_arg(2.5), keys, column_of({num(4), num(5), num(6)}), omitted(), number_arg(1),
          number_arg(0)},
         "#VALUE!"},
        {"XLOOKUP",
         {number_arg(2), keys, column_of({num(4), num(5), num(6)}), omitted(), number_arg(3)},
         "#VALUE!"},
        {"XLOOKUP",
         {number_arg(2), keys, column_of({num(4), num(5), num(6)}), omitted(), number_arg(1e300)},
         "#NUM!"},
        {"XLOOKUP",
         {number_arg(2), keys, column_of({num(4), num(5), num(6)}), omitted(), omitted(),
          number_arg(2)},
         "5"},
        // Horizontal: the matching column of the return array.
        {"XLOOKUP",
         {number_arg(3), row_of({num(1), num(3)}),
          written(arr(2, 2, {num(1), num(2), num(3), Value()}))},
         "{2;<empty>}"},
        {"XLOOKUP",
         {number_arg(3), row_of({num(1), num(3)}),
          written(arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)}))},
         "#VALUE!"},
        // One lookup cell: the return array's one row, or else its one column.
        {"XLOOKUP", {number_arg(1), number_arg(1), row_of({num(7), num(8)})}, "{7,8}"},
        {"XLOOKUP", {number_arg(1), number_arg(1), column_of({num(7), num(8)})}, "{7;8}"},
        {"XLOOKUP",
         {number_arg(1), number_arg(1), written(arr(2, 2, {num(1), num(2), num(3), num(4)}))},
         "#VALUE!"},
        {"XLOOKUP", {number_arg(1), number_arg(1), cells(Value())}, "0"},
        {"XLOOKUP",
         {number_arg(1), written(arr(2, 2, {num(1), num(2), num(3), num(4)})),
          column_of({num(1), num(2)})},
         "#VALUE!"},
        // Errors in argument order.
        {"XLOOKUP", {e(ErrorKind::Ref), keys, e(ErrorKind::Div0), text_arg("none")}, "#REF!"},
        {"XLOOKUP", {number_arg(1), e(ErrorKind::Div0), e(ErrorKind::Num)}, "#DIV/0!"},
        {"XLOOKUP", {number_arg(1), keys, e(ErrorKind::Num)}, "#NUM!"},
        {"XLOOKUP", {number_arg(1), keys}, "#VALUE!"},
        {"XLOOKUP",
         {text_arg("?b"), column_of({txt("a"), txt("ab")}), column_of({num(1), num(2)}), omitted(),
          number_arg(2)},
         "2"},
    });
}

// Unlike MATCH, the search is exact when no mode is given, so 8 gives #N/A. Modes are truncated
// before they are checked: 0.9 and 1.5 act as 0 and 1, while -2 and a search mode of 0 are refused
// with #VALUE!.
TEST(Xmatch, ModesAndShapes) {
    // The pair of equal 5s at positions 2 and 3 shows which end a search settles on.
    const FunctionArg data = row_of({num(1), num(5), num(5), num(7)});
    // A linear search returns the first 5 it meets, so position 2 forwards and 3 backwards, also
    // when 6 falls back to the next smaller value. In the binary search the match mode decides
    // instead: next smaller ends on the last 5, next larger on the first.
    expect_calls({
        {"XMATCH", {number_arg(5), data, number_arg(0), number_arg(-1)}, "3"},
        {"XMATCH", {number_arg(5), data}, "2"},
        {"XMATCH", {number_arg(6), data, number_arg(1)}, "4"},
        {"XMATCH", {number_arg(6), data, number_arg(-1)}, "2"},
        {"XMATCH", {number_arg(6), data, number_arg(-1), number_arg(-1)}, "3"},
        {"XMATCH", {number_arg(5), data, number_arg(-1), number_arg(2)}, "3"},
        {"XMATCH", {number_arg(5), data, number_arg(1), number_arg(2)}, "2"},
        {"XMATCH",
         {number_arg(2), written(arr(2, 2, {num(1), num(2), num(3), num(4)}))},
         "#VALUE!"},
        {"XMATCH", {number_arg(8), data}, "#N/A"},
        {"XMATCH", {number_arg(5), data, number_arg(-2)}, "#VALUE!"},
        {"XMATCH", {number_arg(5), data, omitted(), number_arg(0)}, "#VALUE!"},
        {"XMATCH", {number_arg(5), data, text_arg("x")}, "#VALUE!"},
        {"XMATCH", {number_arg(5), data, number_arg(0.9), number_arg(1.5)}, "2"},
        {"XMATCH", {text_arg("B"), column_of({txt("a"), txt("b")})}, "2"},
        {"XMATCH", {e(ErrorKind::NA), data}, "#N/A"},
        {"XMATCH", {number_arg(5)}, "#VALUE!"},
    });
}

}  // namespace
}  // namespace calvix::functions
