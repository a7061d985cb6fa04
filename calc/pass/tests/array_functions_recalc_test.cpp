// calc/pass/tests/array_functions_recalc_test.cpp — FILTER, SORT, UNIQUE and
// GROUPBY written in cells and recalculated by the driver: their results
// spill, an edit in a source range re-spills them, a blocked spill shows
// #SPILL! and clears when the blocker goes, and GROUPBY takes a LAMBDA or a
// bare function name at its function position.
#include <gtest/gtest.h>

#include <string>

#include "calc/tests/recalc_fixture.h"

namespace calvix::calc {
namespace {

using testing::Document;

// A1:A5 = 1..5, B1:B5 = e, d, c, b, a.
void put_five_rows(Document& doc) {
    const char* letters[] = {"e", "d", "c", "b", "a"};
    for (int i = 0; i < 5; ++i) {
        const std::string row = std::to_string(i + 1);
        doc.put("A" + row, row);
        doc.put("B" + row, letters[i]);
    }
}

TEST(ArrayFunctionsRecalc, FilterReSpillsWhenItsSourceChanges) {
    Document doc;
    put_five_rows(doc);
    doc.put("D1", "=FILTER(B1:B5,A1:A5>3)");
    doc.put("F1", "=COUNTA(D1#)");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("D1"), "D1:D2");
    EXPECT_EQ(doc.shown("D2"), "\"a\"");
    EXPECT_EQ(doc.shown("F1"), "2");

    // A value edited inside the source grows the result.
    doc.edit("A1", "10");
    EXPECT_EQ(doc.spill_of("D1"), "D1:D3");
    EXPECT_EQ(doc.shown("D1"), "\"e\"");
    EXPECT_EQ(doc.shown("D3"), "\"a\"");
    EXPECT_EQ(doc.shown("F1"), "3");

    // A text edited in the kept column shows through.
    doc.edit("B5", "z");
    EXPECT_EQ(doc.shown("D3"), "\"z\"");

    // Nothing kept: #CALC!, and the spill is withdrawn.
    doc.edit("A1", "0");
    doc.edit("A4", "0");
    doc.edit("A5", "0");
    EXPECT_EQ(doc.shown("D1"), "#CALC!");
    EXPECT_EQ(doc.spill_of("D1"), "");
    EXPECT_EQ(doc.shown("D2"), "<empty>");
}

TEST(ArrayFunctionsRecalc, BlockedSpillClearsWhenUnblocked) {
    Document doc;
    put_five_rows(doc);
    doc.put("D1", "=FILTER(B1:B5,A1:A5>3)");
    doc.put("D3", "x");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("D1"), "D1:D2");

    // The result grows into D3, which holds a value.
    doc.edit("A3", "9");
    EXPECT_EQ(doc.shown("D1"), "#SPILL!");
    EXPECT_EQ(doc.spill_of("D1"), "");
    EXPECT_EQ(doc.shown("D2"), "<empty>");

    doc.edit("D3", "");
    EXPECT_EQ(doc.spill_of("D1"), "D1:D3");
    EXPECT_EQ(doc.shown("D1"), "\"c\"");
    EXPECT_EQ(doc.shown("D3"), "\"a\"");
}

TEST(ArrayFunctionsRecalc, SortAndUniqueFollowTheirSources) {
    Document doc;
    put_five_rows(doc);
    doc.put("D1", "=SORT(B1:B5)");
    doc.put("E1", "=UNIQUE(B1:B5)");
    doc.put("F1", "=SORTBY(A1:A5,B1:B5,-1)");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("D1"), "\"a\"");
    EXPECT_EQ(doc.shown("D5"), "\"e\"");
    EXPECT_EQ(doc.spill_of("E1"), "E1:E5");
    EXPECT_EQ(doc.shown("F1"), "1");

    doc.edit("B1", "B");  // now equal to B4 ignoring case
    EXPECT_EQ(doc.shown("D1"), "\"a\"");
    EXPECT_EQ(doc.shown("D2"), "\"B\"");
    EXPECT_EQ(doc.shown("D3"), "\"b\"");
    EXPECT_EQ(doc.spill_of("E1"), "E1:E4");
    EXPECT_EQ(doc.shown("E1"), "\"B\"");
    EXPECT_EQ(doc.shown("F1"), "2");
    EXPECT_EQ(doc.shown("F2"), "3");
}

TEST(ArrayFunctionsRecalc, GroupByWithALambdaOrAFunctionName) {
    Document doc;
    doc.put("A1", "x");
    doc.put("A2", "y");
    doc.put("A3", "x");
    doc.put("B1", "1");
    doc.put("B2", "2");
    doc.put("B3", "3");
    doc.put("D1", "=GROUPBY(A1:A3,B1:B3,LAMBDA(v,COUNT(v)*10))");
    doc.put("G1", "=GROUPBY(A1:A3,B1:B3,SUM)");
    doc.put("J1", "=GROUPBY(A1:A3,B1:B3,LAMBDA(v,w,1))");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("D1"), "D1:E3");
    EXPECT_EQ(doc.shown("E1"), "20");
    EXPECT_EQ(doc.shown("E2"), "10");
    EXPECT_EQ(doc.shown("D3"), "\"Total\"");
    EXPECT_EQ(doc.shown("E3"), "30");
    EXPECT_EQ(doc.shown("H1"), "4");
    EXPECT_EQ(doc.shown("H3"), "6");
    EXPECT_EQ(doc.shown("K1"), "#VALUE!");

    doc.edit("A2", "x");
    EXPECT_EQ(doc.spill_of("G1"), "G1:H2");
    EXPECT_EQ(doc.shown("H1"), "6");
}

TEST(ArrayFunctionsRecalc, PivotByKeepsItsBlankCells) {
    Document doc;
    doc.put("A1", "a");
    doc.put("A2", "b");
    doc.put("B1", "x");
    doc.put("B2", "y");
    doc.put("C1", "1");
    doc.put("C2", "2");
    doc.put("E1", "=PIVOTBY(A1:A2,B1:B2,C1:C2,COUNT,,0,,0)");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("E1"), "E1:G3");
    EXPECT_EQ(doc.shown("E1"), "<empty>");
    EXPECT_EQ(doc.shown("F2"), "1");
    EXPECT_EQ(doc.shown("G2"), "<empty>");
}

}  // namespace
}  // namespace calvix::calc
