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

FunctionArg n(double x) {
    return written(num(x));
}
FunctionArg t(std::string_view s) {
    return written(txt(s));
}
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
    const std::size_t count = v.size();
    return written(arr(1, count, std::move(v)));
}
FunctionArg column_of(std::vector<Value> v) {
    const std::size_t count = v.size();
    return written(arr(count, 1, std::move(v)));
}

TEST(Vlookup, ApproximateExactAndWildcards) {
    // A table read from cells, with a blank result cell in its second row.
    const FunctionArg with_blank =
        cells(arr(3, 2, {num(1), txt("x"), num(2), Value(), num(3), boolean(true)}));
    expect_calls({
        {"VLOOKUP", {n(2), three_rows(), n(2)}, "\"bb\""},
        {"VLOOKUP", {n(2.5), three_rows(), n(2), written(boolean(false))}, "#N/A"},
        {"VLOOKUP", {n(2.5), three_rows(), n(2), written(boolean(true))}, "\"bb\""},
        {"VLOOKUP", {n(0.5), three_rows(), n(2)}, "#N/A"},
        {"VLOOKUP", {n(9), three_rows(), n(2)}, "\"cc\""},
        {"VLOOKUP", {n(2), three_rows(), n(1.9)}, "2"},
        {"VLOOKUP", {n(3), three_rows(), n(2.9), n(0)}, "\"cc\""},
        {"VLOOKUP",
         {t("B*"), written(arr(2, 2, {txt("abc"), num(1), txt("bcd"), num(2)})), n(2),
          written(boolean(false))},
         "2"},
        {"VLOOKUP", {n(2), with_blank, n(2)}, "0"},
        {"VLOOKUP", {n(3), with_blank, n(2), t("false")}, "TRUE"},
        // An omitted or blank range_lookup reads FALSE.
        {"VLOOKUP", {n(2.5), three_rows(), n(2), omitted()}, "#N/A"},
        {"VLOOKUP", {n(2.5), three_rows(), n(2), blank_cell()}, "#N/A"},
        {"VLOOKUP", {n(2.5), three_rows(), n(2), t("True")}, "\"bb\""},
        // A scalar table is a 1 x 1 table.
        {"VLOOKUP", {t("a"), t("A"), n(1), n(0)}, "\"A\""},
        // The lookup value lifts over an array.
        {"VLOOKUP", {written(arr(1, 2, {num(1), num(3)})), three_rows(), n(2)}, "{\"aa\",\"cc\"}"},
    });
}

TEST(Vlookup, ErrorsInArgumentOrder) {
    expect_calls({
        {"VLOOKUP", {n(2), three_rows(), n(0)}, "#VALUE!"},
        {"VLOOKUP", {n(2), three_rows(), n(0.99)}, "#VALUE!"},
        {"VLOOKUP", {n(2), three_rows(), n(-3)}, "#VALUE!"},
        {"VLOOKUP", {n(9), three_rows(), n(4)}, "#REF!"},
        {"VLOOKUP", {n(2), three_rows(), n(3)}, "#REF!"},
        {"VLOOKUP", {n(2), three_rows(), n(1e300)}, "#REF!"},
        {"VLOOKUP", {n(2), three_rows(), t("two")}, "#VALUE!"},
        {"VLOOKUP", {n(2), three_rows(), t("2")}, "\"bb\""},
        {"VLOOKUP", {e(ErrorKind::Div0), e(ErrorKind::Ref), n(0)}, "#DIV/0!"},
        {"VLOOKUP", {n(2), e(ErrorKind::Ref), n(0)}, "#REF!"},
        {"VLOOKUP", {n(2), three_rows(), e(ErrorKind::Num)}, "#NUM!"},
        // range_lookup is read before the index is checked against the table.
        {"VLOOKUP", {n(2), three_rows(), n(5), t("maybe")}, "#VALUE!"},
        {"VLOOKUP", {n(2), three_rows(), n(5), e(ErrorKind::NA)}, "#N/A"},
        {"VLOOKUP", {n(2), three_rows()}, "#VALUE!"},
        // An error among the keys does not stop an exact search.
        {"VLOOKUP",
         {n(2), written(arr(2, 2, {err(ErrorKind::NA), num(1), num(2), num(7)})), n(2), n(0)},
         "7"},
    });
}

TEST(Hlookup, SearchesTheFirstRow) {
    const FunctionArg table =
        cells(arr(2, 3, {txt("a"), txt("b"), txt("c"), num(1), Value(), num(3)}));
    expect_calls({
        {"HLOOKUP", {t("c"), table, n(2)}, "3"},
        {"HLOOKUP", {t("B"), table, n(2), n(0)}, "0"},
        {"HLOOKUP", {t("bz"), table, n(1)}, "\"b\""},
        {"HLOOKUP", {t("c"), table, n(3)}, "#REF!"},
        {"HLOOKUP", {t("?"), table, n(2), n(0)}, "1"},
        {"HLOOKUP", {t("d"), table, n(2), n(0)}, "#N/A"},
    });
}

TEST(Lookup, ArrayAndVectorForms) {
    expect_calls({
        {"LOOKUP", {n(3), wide()}, "30"},
        {"LOOKUP",
         {n(3), written(arr(3, 2, {num(1), num(10), num(2), num(20), num(3), num(30)}))},
         "30"},
        // A square array is searched down its first column.
        {"LOOKUP", {n(2), written(arr(2, 2, {num(1), num(2), num(3), num(4)}))}, "2"},
        {"LOOKUP",
         {n(0), row_of({num(1), num(2), num(3)}), row_of({num(10), num(20), num(30)})},
         "#N/A"},
        {"LOOKUP", {n(9), row_of({num(1), num(2), num(3)}), row_of({num(10), num(20)})}, "#N/A"},
        {"LOOKUP",
         {n(2.5), row_of({num(1), num(2), num(3)}), column_of({num(10), num(20), num(30)})},
         "20"},
        {"LOOKUP",
         {n(2), column_of({num(1), num(2)}), cells(column_of({num(5), Value()}).value)},
         "0"},
        // A 2-D lookup vector gives its first column as the keys; a 2-D
        // result vector its first column, when tall enough.
        {"LOOKUP", {n(3), wide(), row_of({txt("x"), txt("y")})}, "\"x\""},
        {"LOOKUP",
         {n(2), column_of({num(1), num(2)}), written(arr(2, 2, {num(5), num(6), num(7), num(8)}))},
         "7"},
        {"LOOKUP",
         {n(2), column_of({num(1), num(2), num(3)}),
          written(arr(2, 2, {num(5), num(6), num(7), num(8)}))},
         "#N/A"},
        // The result vector is looked at only after a match.
        {"LOOKUP", {n(0), row_of({num(1), num(2)}), e(ErrorKind::Div0)}, "#N/A"},
        {"LOOKUP", {n(1), row_of({num(1), num(2)}), e(ErrorKind::Div0)}, "#DIV/0!"},
        {"LOOKUP",
         {t("b"), row_of({txt("a"), num(1), txt("c")}), row_of({num(1), num(2), num(3)})},
         "1"},
        {"LOOKUP", {e(ErrorKind::Null), wide()}, "#NULL!"},
        {"LOOKUP", {n(3)}, "#VALUE!"},
    });
}

TEST(Match, TypesAndShapes) {
    const FunctionArg up = row_of({num(10), num(20), num(30)});
    expect_calls({
        {"MATCH", {n(25), up}, "2"},
        {"MATCH", {n(25), row_of({num(30), num(20), num(10)}), n(-1)}, "1"},
        {"MATCH", {n(25), up, n(0)}, "#N/A"},
        {"MATCH", {n(20), up, n(0)}, "2"},
        {"MATCH", {n(2), written(arr(2, 2, {num(1), num(2), num(3), num(4)})), n(0)}, "#N/A"},
        {"MATCH", {n(25), up, n(0.5)}, "2"},
        {"MATCH", {n(25), up, n(-0.5)}, "#N/A"},
        // An omitted or blank match_type reads 0: exact.
        {"MATCH", {n(25), up, omitted()}, "#N/A"},
        {"MATCH", {n(25), up, blank_cell()}, "#N/A"},
        {"MATCH", {t("b?"), column_of({txt("abc"), txt("BC")}), n(0)}, "2"},
        {"MATCH", {n(25), up, t("x")}, "#VALUE!"},
        {"MATCH", {n(25), up, t("1")}, "2"},
        {"MATCH", {n(25), e(ErrorKind::Name)}, "#NAME?"},
        {"MATCH", {n(5), n(5)}, "1"},
        {"MATCH", {written(arr(1, 2, {num(20), num(30)})), up, n(0)}, "{2,3}"},
    });
}

TEST(Xlookup, ResultsAndShapes) {
    const FunctionArg keys = column_of({num(1), num(2), num(3)});
    expect_calls({
        {"XLOOKUP", {n(2), keys, column_of({txt("aa"), txt("bb"), txt("cc")})}, "\"bb\""},
        {"XLOOKUP", {n(2), keys, column_of({txt("aa"), txt("bb")})}, "#VALUE!"},
        {"XLOOKUP",
         {n(2), keys, written(arr(3, 2, {num(1), num(2), num(3), num(4), num(5), num(6)}))},
         "{3,4}"},
        {"XLOOKUP", {n(9), keys, column_of({num(4), num(5), num(6)}), t("none")}, "\"none\""},
        {"XLOOKUP", {n(9), keys, column_of({num(4), num(5), num(6)}), omitted()}, "#N/A"},
        {"XLOOKUP", {n(9), keys, column_of({num(4), num(5), num(6)}), blank_cell()}, "<empty>"},
        {"XLOOKUP",
         {n(9), keys, column_of({num(4), num(5), num(6)}), written(arr(1, 2, {num(0), num(1)}))},
         "{0,1}"},
        {"XLOOKUP", {n(2.5), keys, column_of({num(4), num(5), num(6)}), omitted(), n(-1)}, "5"},
        {"XLOOKUP", {n(2.5), keys, column_of({num(4), num(5), num(6)}), omitted(), n(1)}, "6"},
        {"XLOOKUP",
         {n(2.5), keys, column_of({num(4), num(5), num(6)}), omitted(), n(1), n(0)},
         "#VALUE!"},
        {"XLOOKUP", {n(2), keys, column_of({num(4), num(5), num(6)}), omitted(), n(3)}, "#VALUE!"},
        {"XLOOKUP",
         {n(2), keys, column_of({num(4), num(5), num(6)}), omitted(), n(1e300)},
         "#NUM!"},
        {"XLOOKUP",
         {n(2), keys, column_of({num(4), num(5), num(6)}), omitted(), omitted(), n(2)},
         "5"},
        // Horizontal: the matching column of the return array.
        {"XLOOKUP",
         {n(3), row_of({num(1), num(3)}), written(arr(2, 2, {num(1), num(2), num(3), Value()}))},
         "{2;<empty>}"},
        {"XLOOKUP",
         {n(3), row_of({num(1), num(3)}),
          written(arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)}))},
         "#VALUE!"},
        // One lookup cell: the return array's one row, or else its one column.
        {"XLOOKUP", {n(1), n(1), row_of({num(7), num(8)})}, "{7,8}"},
        {"XLOOKUP", {n(1), n(1), column_of({num(7), num(8)})}, "{7;8}"},
        {"XLOOKUP", {n(1), n(1), written(arr(2, 2, {num(1), num(2), num(3), num(4)}))}, "#VALUE!"},
        {"XLOOKUP", {n(1), n(1), cells(Value())}, "0"},
        {"XLOOKUP",
         {n(1), written(arr(2, 2, {num(1), num(2), num(3), num(4)})), column_of({num(1), num(2)})},
         "#VALUE!"},
        // Errors in argument order.
        {"XLOOKUP", {e(ErrorKind::Ref), keys, e(ErrorKind::Div0), t("none")}, "#REF!"},
        {"XLOOKUP", {n(1), e(ErrorKind::Div0), e(ErrorKind::Num)}, "#DIV/0!"},
        {"XLOOKUP", {n(1), keys, e(ErrorKind::Num)}, "#NUM!"},
        {"XLOOKUP", {n(1), keys}, "#VALUE!"},
        {"XLOOKUP",
         {t("?b"), column_of({txt("a"), txt("ab")}), column_of({num(1), num(2)}), omitted(), n(2)},
         "2"},
    });
}

TEST(Xmatch, ModesAndShapes) {
    const FunctionArg data = row_of({num(1), num(5), num(5), num(7)});
    expect_calls({
        {"XMATCH", {n(5), data, n(0), n(-1)}, "3"},
        {"XMATCH", {n(5), data}, "2"},
        {"XMATCH", {n(6), data, n(1)}, "4"},
        {"XMATCH", {n(6), data, n(-1)}, "2"},
        {"XMATCH", {n(6), data, n(-1), n(-1)}, "3"},
        {"XMATCH", {n(5), data, n(-1), n(2)}, "3"},
        {"XMATCH", {n(5), data, n(1), n(2)}, "2"},
        {"XMATCH", {n(2), written(arr(2, 2, {num(1), num(2), num(3), num(4)}))}, "#VALUE!"},
        {"XMATCH", {n(8), data}, "#N/A"},
        {"XMATCH", {n(5), data, n(-2)}, "#VALUE!"},
        {"XMATCH", {n(5), data, omitted(), n(0)}, "#VALUE!"},
        {"XMATCH", {n(5), data, t("x")}, "#VALUE!"},
        {"XMATCH", {n(5), data, n(0.9), n(1.5)}, "2"},
        {"XMATCH", {t("B"), column_of({txt("a"), txt("b")})}, "2"},
        {"XMATCH", {e(ErrorKind::NA), data}, "#N/A"},
        {"XMATCH", {n(5)}, "#VALUE!"},
    });
}

}  // namespace
}  // namespace calvix::functions
