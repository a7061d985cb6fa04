// functions/tests/arrays_filter_unique_test.cpp — FILTER (direction, flags,
// what an empty result gives) and UNIQUE (which rows are the same, first
// occurrences, exactly_once, by columns), with the key texts behind UNIQUE.
#include <gtest/gtest.h>

#include <vector>

#include "functions/arrays/row_key.h"
#include "functions/tests/arrays_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// {1,'a';2,'b';3,'c'}
FunctionArg three_by_two() {
    return table(3, 2, {num(1), txt("a"), num(2), txt("b"), num(3), txt("c")});
}

TEST(Filter, RowsOrColumnsByTheIncludeShape) {
    expect_calls({
        {"FILTER",
         {three_by_two(), col({boolean(true), boolean(false), num(1)})},
         "{1,\"a\";3,\"c\"}"},
        {"FILTER", {three_by_two(), row({num(0), boolean(true)})}, "{\"a\";\"b\";\"c\"}"},
        // A blank flag is FALSE; a flag read from cells counts the same.
        {"FILTER", {three_by_two(), cells(arr(3, 1, {blank(), num(-2), blank()}))}, "{2,\"b\"}"},
        // A one-cell include on a one-row array selects rows.
        {"FILTER", {row({num(1), num(2), num(3)}), b(true)}, "{1,2,3}"},
        {"FILTER", {n(5), b(true)}, "{5}"},
        // Errors inside the array are kept like any value.
        {"FILTER", {col({err(ErrorKind::NA), num(1)}), col({num(1), num(1)})}, "{#N/A;1}"},
    });
}

TEST(Filter, FlagAndShapeFailures) {
    expect_calls({
        {"FILTER", {three_by_two(), table(2, 2, {num(1), num(1), num(1), num(1)})}, "#VALUE!"},
        {"FILTER", {three_by_two(), col({num(1), num(1)})}, "#VALUE!"},
        {"FILTER", {three_by_two(), col({boolean(true), txt("x"), boolean(true)})}, "#VALUE!"},
        // A text that reads as a logical elsewhere is still a text here.
        {"FILTER", {three_by_two(), col({txt("TRUE"), num(1), num(1)})}, "#VALUE!"},
        // The first failing flag in order decides.
        {"FILTER", {three_by_two(), col({num(1), err(ErrorKind::Div0), txt("x")})}, "#DIV/0!"},
        {"FILTER", {three_by_two(), col({num(1), txt("x"), err(ErrorKind::Div0)})}, "#VALUE!"},
        {"FILTER", {e(ErrorKind::Ref), b(true)}, "#REF!"},
        {"FILTER", {three_by_two(), e(ErrorKind::Name)}, "#NAME?"},
    });
}

TEST(Filter, NothingKept) {
    const FunctionArg none = col({num(0), num(0), num(0)});
    expect_calls({
        {"FILTER", {three_by_two(), none}, "#CALC!"},
        {"FILTER", {three_by_two(), none, t("")}, "\"\""},
        {"FILTER", {three_by_two(), none, blank_cell()}, "<empty>"},
        {"FILTER", {three_by_two(), none, omitted()}, "#CALC!"},
        {"FILTER", {three_by_two(), none, e(ErrorKind::NA)}, "#N/A"},
        {"FILTER", {three_by_two(), none, n(0)}, "0"},
        {"FILTER",
         {three_by_two(), none, row({txt("none"), txt("found")})},
         "{\"none\",\"found\"}"},
        {"FILTER", {row({num(1), num(2)}), row({b(false).value, num(0)})}, "#CALC!"},
    });
}

TEST(Unique, SameRowsByKeyText) {
    const FunctionArg mixed = col({num(1), txt("a"), txt("A"), num(1), blank(), txt("")});
    expect_calls({
        {"UNIQUE", {mixed}, "{1;\"a\";<empty>;\"\"}"},
        {"UNIQUE", {mixed, b(false), b(true)}, "{<empty>;\"\"}"},
        {"UNIQUE", {col({num(1), num(1)}), omitted(), b(true)}, "#CALC!"},
        // The first occurrence stands, with its own letters.
        {"UNIQUE", {col({txt("APPLE"), txt("apple"), txt("Apple")})}, "{\"APPLE\"}"},
        {"UNIQUE", {col({txt("Ärger"), txt("äRGER")})}, "{\"Ärger\"}"},
        // Numbers match only when identical (but -0 is 0); a number never
        // matches its text or a logical; errors match by kind.
        {"UNIQUE",
         {col({num(0.3), num(0.1 + 0.2), num(-0.0), num(0), txt("0"), boolean(false)})},
         "{0.3;0.3;0;\"0\";FALSE}"},
        {"UNIQUE",
         {col({err(ErrorKind::NA), err(ErrorKind::NA), err(ErrorKind::Div0)})},
         "{#N/A;#DIV/0!}"},
        // Whole rows are compared.
        {"UNIQUE",
         {table(4, 2, {num(1), txt("a"), num(1), txt("A"), num(1), txt("b"), num(2), txt("a")})},
         "{1,\"a\";1,\"b\";2,\"a\"}"},
        {"UNIQUE",
         {table(3, 2, {num(1), txt("a"), num(1), txt("A"), num(1), txt("b")}), omitted(), n(1)},
         "{1,\"b\"}"},
    });
}

TEST(Unique, ByColumnsAndArguments) {
    expect_calls({
        {"UNIQUE", {row({num(1), num(2), num(1)}), b(true)}, "{1,2}"},
        {"UNIQUE", {row({num(1), num(2), num(1)})}, "{1,2,1}"},
        {"UNIQUE",
         {table(2, 3, {num(1), num(2), num(1), txt("x"), txt("y"), txt("X")}), b(true)},
         "{1,2;\"x\",\"y\"}"},
        {"UNIQUE",
         {table(2, 3, {num(1), num(2), num(1), txt("x"), txt("y"), txt("X")}), b(true), b(true)},
         "{2;\"y\"}"},
        // by_col is read first, so its error wins.
        {"UNIQUE", {col({num(1)}), e(ErrorKind::NA), t("x")}, "#N/A"},
        {"UNIQUE", {col({num(1)}), b(false), t("x")}, "#VALUE!"},
        {"UNIQUE", {e(ErrorKind::Div0)}, "#DIV/0!"},
        {"UNIQUE", {t("one")}, "{\"one\"}"},
    });
}

TEST(RowKey, PiecesAreLengthPrefixed) {
    EXPECT_EQ(row_key(std::vector<Value>{num(1), txt("Ab"), blank(), boolean(true)}),
              "20:n46071824188000174083:tab1:e5:btrue");
    EXPECT_EQ(row_key(std::vector<Value>{num(-0.0)}), "2:n0");
    EXPECT_EQ(row_key(std::vector<Value>{err(ErrorKind::Calc), err(ErrorKind::Null)}), "3:x142:x1");
    // Full lowercase mapping: the capital I with dot above becomes two code
    // points.
    EXPECT_EQ(row_key(std::vector<Value>{txt("\xC4\xB0")}), "4:ti\xCC\x87");
    // An array stands for its first element.
    EXPECT_EQ(row_key(std::vector<Value>{arr(1, 2, {txt("Q"), num(2)})}), "2:tq");
    // A text holding what looks like a piece boundary cannot fake two values.
    EXPECT_NE(row_key(std::vector<Value>{txt("a1:e")}),
              row_key(std::vector<Value>{txt("a"), blank()}));
}

}  // namespace
}  // namespace calvix::functions
