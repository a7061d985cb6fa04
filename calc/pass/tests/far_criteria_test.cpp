// calc/pass/tests/far_criteria_test.cpp — the criteria functions over ranges
// whose area passes the cell limit while the cells that hold values do not:
// a criterion given as an array (a constant, or read from a range) lifts the
// call, each element answered as the criterion alone would be; and over the
// whole sheet, more than 2^32 positions, the blanks are counted in full.
#include <gtest/gtest.h>

#include <vector>

#include "calc/pass/tests/far_book.h"
#include "calc/tests/recalc_fixture.h"

namespace calvix::calc {
namespace {

using testing::expect_far_book;
using testing::FarFormula;

// Criteria for the ranges read from cells: Sheet2!Z1:Z4, the last blank.
void put_criteria_cells(testing::Document& doc) {
    doc.book.set(1, 0, 25, ">0");
    doc.book.set(1, 1, 25, "<5");
    doc.book.set(1, 2, 25, ">150");
}

// A1:P10 = 1..160 and bold alone on XFD1048576.
TEST(FarCriteria, ArrayCriteriaBesideAFormatInTheLastRow) {
    const std::vector<FarFormula> formulas = {
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,{\">0\",\"<5\"}))", R"("160,4")"},
        {"=SUM(COUNTIFS(Sheet1!A:P,{\">0\",\"<5\"}))", "164"},
        // An element a blank meets counts the blanks; the others do not.
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,{\">0\",\"<5\",\"\"}))", R"("160,4,16777056")"},
        {"=TEXTJOIN(\",\",,COUNTIF(Sheet1!A:P,{\"\",\">0\",\"<>1\"}))",
         R"("16777056,160,16777215")"},
        {"=TEXTJOIN(\",\",,COUNTIF(Sheet1!A:P,{\">0\",\"<5\"}))", R"("160,4")"},
        {"=TEXTJOIN(\",\",,SUMIFS(Sheet1!A:P,Sheet1!A:P,{1,2}))", R"("1,2")"},
        {"=TEXTJOIN(\",\",,SUMIFS(Sheet1!A:P,Sheet1!A:P,{\">100\",\"<=16\"}))", R"("7830,136")"},
        {"=TEXTJOIN(\",\",,AVERAGEIFS(Sheet1!A:P,Sheet1!A:P,{\">100\",\"<3\"}))", R"("130.5,1.5")"},
        {"=TEXTJOIN(\",\",,MAXIFS(Sheet1!A:P,Sheet1!A:P,{\"<100\",\"<5\"}))", R"("99,4")"},
        {"=TEXTJOIN(\",\",,MINIFS(Sheet1!A:P,Sheet1!A:P,{\">100\",\">150\"}))", R"("101,151")"},
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,\">0\",Sheet1!A:P,{\"<5\",\"<=16\"}))", R"("4,16")"},
        // Two arrays broadcast against each other, a row beside a column.
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,{\">0\";\"<5\"},Sheet1!A:P,{\"<3\",\"<100\"}))",
         R"("2,99,2,4")"},
        // Past the shorter array the element's criterion is #N/A, which
        // meets no cell.
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,{\">0\",\">1\",\">2\"},"
         "Sheet1!A:P,{\"<5\",\"<5\"}))",
         R"("4,3,0")"},
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,Sheet2!Z1:Z4))", R"("160,4,10,0")"},
        {"=TEXTJOIN(\",\",,COUNTIF(Sheet1!A:P,Sheet2!Z1:Z4))", R"("160,4,10,0")"},
        {"=TEXTJOIN(\",\",,SUMIFS(Sheet1!A:P,Sheet1!A:P,Sheet2!Z1:Z3))", R"("12880,10,1555")"},
    };
    expect_far_book({"bold XFD1048576",
                     [](testing::Document& doc, bool twin) {
                         testing::put_block(doc, 10, 16);
                         testing::put_bold_alone(doc, twin ? "XFD20" : "XFD1048576");
                         put_criteria_cells(doc);
                     },
                     formulas});
}

// A1 = 1 and P1048576 = 1.
TEST(FarCriteria, ArrayCriteriaOverTwoValuesInOppositeCorners) {
    const std::vector<FarFormula> formulas = {
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,{\">0\",\"\"}))", R"("2,16777214")"},
        {"=TEXTJOIN(\",\",,COUNTIF(Sheet1!A:P,{\"<>1\",1,\"\"}))", R"("16777214,2,16777214")"},
        {"=TEXTJOIN(\",\",,SUMIFS(Sheet1!A:P,Sheet1!A:P,{1,2}))", R"("2,0")"},
        {"=TEXTJOIN(\",\",,IFERROR(AVERAGEIFS(Sheet1!A:P,Sheet1!A:P,{1,2}),\"none\"))",
         R"("1,none")"},
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,{\"<>1\";\">0\"},Sheet1!Q:AF,\"\"))",
         R"("16777214,2")"},
        {"=SUM(COUNTIFS(Sheet1!A:P,{\">0\",\"<5\"}))", "4"},
        // A range that does not pair is the answer of every element.
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:P,{\">0\",\"<5\"},Sheet1!A1:P10,\">0\"))", "#VALUE!"},
    };
    expect_far_book({"A1 and P1048576",
                     [](testing::Document& doc, bool twin) {
                         doc.put("A1", "1");
                         doc.put(twin ? "P20" : "P1048576", "1");
                     },
                     formulas});
}

// A1 = 1 and XFD1048576 = 1: the whole sheet, 2^34 positions, in reach.
TEST(FarCriteria, WholeSheetPastThirtyTwoBits) {
    const std::vector<FarFormula> formulas = {
        {"=COUNTIFS(Sheet1!A:XFD,\">0\")", "2"},
        {"=SUMIFS(Sheet1!A:XFD,Sheet1!A:XFD,\">0\")", "2"},
        {"=AVERAGEIFS(Sheet1!A:XFD,Sheet1!A:XFD,\">0\")", "1"},
        {"=MAXIFS(Sheet1!A:XFD,Sheet1!A:XFD,\">0\")", "1"},
        {"=MINIFS(Sheet1!A:XFD,Sheet1!A:XFD,\">0\")", "1"},
        {"=COUNTIFS(Sheet1!1:1048576,\">0\",Sheet1!A:XFD,\"<2\")", "2"},
        {"=COUNTIF(Sheet1!A:XFD,\">0\")", "2"},
        {"=COUNTIF(Sheet1!1:1048576,\"\")", "17179869182"},
        {"=COUNTIF(Sheet1!A:XFD,\"\")", "17179869182"},
        {"=COUNTIF(Sheet1!A:XFD,\"<>1\")", "17179869182"},
        {"=COUNTIFS(Sheet1!A:XFD,\"\")", "17179869182"},
        {"=COUNTIFS(Sheet1!A:XFD,\"<>1\",Sheet1!A:XFD,\"<>2\")", "17179869182"},
        {"=COUNTBLANK(Sheet1!A:XFD)", "17179869182"},
        {"=COUNTBLANK(Sheet1!1:1048576)", "17179869182"},
        {"=COUNTA(Sheet1!A:XFD)", "2"},
        {"=SUM(Sheet1!A:XFD)", "2"},
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:XFD,{\">0\",\"\"}))", R"("2,17179869182")"},
        {"=TEXTJOIN(\",\",,COUNTIF(Sheet1!A:XFD,{\"<>1\",1}))", R"("17179869182,2")"},
        {"=TEXTJOIN(\",\",,SUMIFS(Sheet1!A:XFD,Sheet1!A:XFD,{1,\"<>1\"}))", R"("2,0")"},
    };
    expect_far_book({"A1 and XFD1048576",
                     [](testing::Document& doc, bool twin) {
                         doc.put("A1", "1");
                         doc.put(twin ? "XFD20" : "XFD1048576", "1");
                     },
                     formulas});
}

// A1:A300 = 1..300 with B3 = #N/A and C7 = "x" beside XFD1048576 = 1: rows
// of 16,384 positions, each met by a cell or two, the rest decided as blanks.
TEST(FarCriteria, ColumnOfValuesAcrossTheWholeSheet) {
    const std::vector<FarFormula> formulas = {
        {"=COUNTIFS(Sheet1!A:XFD,\">0\")", "301"},
        {"=SUMIFS(Sheet1!A:XFD,Sheet1!A:XFD,\">0\")", "45151"},
        {"=AVERAGEIFS(Sheet1!A:XFD,Sheet1!A:XFD,\">150\")", "225.5"},
        {"=MAXIFS(Sheet1!A:XFD,Sheet1!A:XFD,\"<200\")", "199"},
        {"=COUNTIFS(Sheet1!A:XFD,\"<>x\")", "17179869183"},
        {"=COUNTIFS(Sheet1!A:XFD,\"#N/A\")", "1"},
        {"=COUNTIF(Sheet1!A:XFD,\"\")", "17179868881"},
        {"=COUNTBLANK(Sheet1!A:XFD)", "17179868881"},
        // The error is the first selected cell in reading order.
        {"=SUMIFS(Sheet1!A:XFD,Sheet1!A:XFD,\"<>0\")", "#N/A"},
        {"=SUMIFS(Sheet1!A:XFD,Sheet1!A:XFD,\"<>x\",Sheet1!A:XFD,\"<3\")", "4"},
        {"=TEXTJOIN(\",\",,COUNTIFS(Sheet1!A:XFD,{\">299\",\"x\",\"<>1\"}))",
         R"("1,1,17179869182")"},
    };
    expect_far_book({"A1:A300 and XFD1048576",
                     [](testing::Document& doc, bool twin) {
                         testing::put_block(doc, 300, 1);
                         doc.put("B3", "=NA()");
                         doc.put("C7", "x");
                         doc.put(twin ? "XFD20" : "XFD1048576", "1");
                     },
                     formulas});
}

}  // namespace
}  // namespace calvix::calc
