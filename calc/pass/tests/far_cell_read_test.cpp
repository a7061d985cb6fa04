// calc/pass/tests/far_cell_read_test.cpp — ranges whose area passes the cell
// limit while the cells that hold values do not: a cell of the last row (a
// value, or a format alone) stretches the used area to it, an array fills a
// whole column beside a few constants. Each call gives what the values give,
// with the speed devices on and off, and the same as its bounded twin: the
// book with its far cell brought near, or the call over ranges written small
// enough, so that no read passes the limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calc/pass/tests/far_book.h"
#include "calc/tests/recalc_fixture.h"
#include "core/plain_evaluation.h"
#include "core/value.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::expect_far_book;
using testing::FarFormula;
using testing::put_block;
using testing::put_bold_alone;

// A1:P10 = 1..160 beside a far cell that holds no value for A:P.
std::vector<FarFormula> block_formulas() {
    return {
        {"=COUNTIFS(Sheet1!A:P,\">0\")", "160"},
        {"=SUMIFS(Sheet1!A:P,Sheet1!A:P,\">100\")", "7830"},
        {"=MAXIFS(Sheet1!A:P,Sheet1!A:P,\"<100\")", "99"},
        {"=MINIFS(Sheet1!A:P,Sheet1!A:P,\">100\")", "101"},
        {"=AVERAGEIFS(Sheet1!A:P,Sheet1!A:P,\">100\")", "130.5"},
        {"=COUNTIFS(Sheet1!A:P,\">0\",Sheet1!A:P,\"<=16\")", "16"},
        {"=COUNT(VSTACK(Sheet1!A:P))", "160"},
        {"=ROWS(VSTACK(Sheet1!A:P))", "1048576"},
        {"=COUNTA(Sheet1!A:P)", "160"},
        {"=COUNTIF(Sheet1!A:P,\">0\")", "160"},
        {"=COUNTBLANK(Sheet1!A:P)", "16777056"},
        // The blank cells past the used ones count where a criterion meets
        // them, however the far cell stretches the used area.
        {"=COUNTIF(Sheet1!A:P,\"\")", "16777056"},
        {"=COUNTIF(Sheet1!A:P,\"<>1\")", "16777215"},
        {"=COUNTIFS(Sheet1!A:P,\"\")", "16777056"},
        {"=COUNTIFS(Sheet1!A:P,\"<>1\",Sheet1!A:P,\"<>2\")", "16777214"},
        {"=MAX(Sheet1!A:P)", "160"},
        {"=MIN(Sheet1!A:P)", "1"},
        {"=MEDIAN(Sheet1!A:P)", "80.5"},
        {"=AVERAGEA(Sheet1!A:P)", "80.5"},
        {"=SUM(Sheet1!A:P)", "12880"},
        {"=SUBTOTAL(2,Sheet1!A:P)", "160"},
        {"=SUBTOTAL(9,Sheet1!A:P)", "12880"},
        {"=SUMPRODUCT(Sheet1!A:P)", "12880"},
    };
}

// The block A1:P10 beside a format alone in each of `far_cells` (brought to
// row 20 for the twin), every formula over it.
void expect_block_beside_formats(std::initializer_list<const char*> far_cells,
                                 const std::vector<FarFormula>& formulas) {
    for (const char* far : far_cells) {
        const std::string near = std::string(far).substr(0, far[0] == 'X' ? 3 : 1) + "20";
        expect_far_book({far,
                         [&](testing::Document& doc, bool twin) {
                             put_block(doc, 10, 16);
                             put_bold_alone(doc, twin ? near : far);
                         },
                         formulas});
    }
}

TEST(FarCellRead, BlockBesideAFormatInTheLastRow) {
    expect_block_beside_formats({"XFD1048576", "Q1048576", "A1048576"}, block_formulas());
}

TEST(FarCellRead, BlockBesideAValueInTheLastRow) {
    expect_far_book({"value in XFD1048576",
                     [](testing::Document& doc, bool twin) {
                         put_block(doc, 10, 16);
                         doc.put(twin ? "XFD20" : "XFD1048576", "1");
                     },
                     block_formulas()});
}

TEST(FarCellRead, ThreeNumbersBesideAFormatInTheLastRow) {
    for (const char* far : {"Q1048576", "R1048576", "Q1048000"}) {
        const std::string near = std::string(1, far[0]) + "20";
        expect_far_book({far,
                         [&](testing::Document& doc, bool twin) {
                             put_block(doc, 3, 1);
                             put_bold_alone(doc, twin ? near : far);
                         },
                         {
                             {"=COUNTIFS(Sheet1!A:Q,\">0\")", "3"},
                             {"=SUMIFS(Sheet1!A:Q,Sheet1!A:Q,\">0\")", "6"},
                             {"=MAXIFS(Sheet1!A:Q,Sheet1!A:Q,\">0\")", "3"},
                             {"=MINIFS(Sheet1!A:Q,Sheet1!A:Q,\">0\")", "1"},
                             {"=AVERAGEIFS(Sheet1!A:Q,Sheet1!A:Q,\">0\")", "2"},
                             {"=COUNTA(Sheet1!A:Q)", "3"},
                             {"=MAX(Sheet1!A:Q)", "3"},
                             {"=COUNTBLANK(Sheet1!A:Q)", "17825789"},
                         }});
    }
}

// Two values far apart: the rectangle between them passes the limit, the
// values are two cells.
TEST(FarCellRead, TwoValuesInOppositeCorners) {
    const std::vector<FarFormula> formulas = {
        {"=COUNT(Sheet1!A:P)", "2"},
        {"=SUM(Sheet1!A:P)", "2"},
        {"=AVERAGE(Sheet1!A:P)", "1"},
        {"=COUNTA(Sheet1!A:P)", "2"},
        {"=COUNTIF(Sheet1!A:P,\">0\")", "2"},
        {"=COUNTIF(Sheet1!A:P,1)", "2"},
        {"=MAX(Sheet1!A:P)", "1"},
        {"=MIN(Sheet1!A:P)", "1"},
        {"=MEDIAN(Sheet1!A:P)", "1"},
        {"=AVERAGEA(Sheet1!A:P)", "1"},
        {"=SUBTOTAL(2,Sheet1!A:P)", "2"},
        {"=SUBTOTAL(9,Sheet1!A:P)", "2"},
        {"=COUNTBLANK(Sheet1!A:P)", "16777214",
         "=COUNTBLANK(Sheet1!A1:O1048576)+COUNTBLANK(Sheet1!P1:P1048576)"},
        {"=MAX(Sheet1!A:P,Sheet1!A:P)", "1"},
        // The criteria pair positions: every position where no range holds
        // a value is decided as a blank, without a place kept for it.
        {"=COUNTIFS(Sheet1!A:P,\">0\")", "2"},
        {"=SUMIFS(Sheet1!A:P,Sheet1!A:P,\">0\")", "2"},
        {"=AVERAGEIFS(Sheet1!A:P,Sheet1!A:P,\">0\")", "1"},
        {"=MAXIFS(Sheet1!A:P,Sheet1!A:P,\">0\")", "1"},
        {"=MINIFS(Sheet1!A:P,Sheet1!A:P,\">0\")", "1"},
        {"=COUNTIFS(Sheet1!A:P,\">0\",Sheet1!A:P,\"<2\")", "2"},
        {"=COUNTIFS(Sheet1!A:P,\">0\",Sheet1!Q:AF,\"\")", "2"},
        {"=COUNTIFS(Sheet1!A:P,\">0\",Sheet1!Q:AF,\"<>\")", "0"},
        {"=SUMIFS(Sheet1!A:P,Sheet1!Q:AF,\"\",Sheet1!A:P,\"<>\")", "2"},
        {"=COUNTIFS(Sheet1!A:P,\">0\",Sheet1!A1:P10,\">0\")", "#VALUE!"},
        // A criterion a blank meets counts the blank positions too.
        {"=COUNTIFS(Sheet1!A:P,\"\")", "16777214"},
        {"=COUNTIFS(Sheet1!A:P,\"<>1\",Sheet1!Q:AF,\"\")", "16777214"},
        {"=COUNTIF(Sheet1!A:P,\"\")", "16777214"},
        {"=COUNTIF(Sheet1!A:P,\"<>1\")", "16777214"},
        {"=COUNTIF(Sheet1!A:P,\"<>\")", "2"},
    };
    expect_far_book({"A1 and P1048576",
                     [](testing::Document& doc, bool twin) {
                         doc.put("A1", "1");
                         doc.put(twin ? "P20" : "P1048576", "1");
                     },
                     formulas});
    expect_far_book({"P1 and A1048576",
                     [](testing::Document& doc, bool twin) {
                         doc.put("P1", "1");
                         doc.put(twin ? "A20" : "A1048576", "1");
                     },
                     formulas});
    // A formula's value is read as the pass gives it.
    expect_far_book({"a formula in A1",
                     [](testing::Document& doc, bool twin) {
                         doc.put("A1", "=0.5+0.5");
                         doc.put(twin ? "P20" : "P1048576", "1");
                     },
                     formulas});
}

// Operators over the whole area. With the devices on, the blank cells past
// the stored ones are one rest stepped once; with them off each is stepped
// on its own, and the result is refused no sooner for it: where the elements
// past the stored block come out alike it keeps the same rest form. Where
// they do not (a row stretched down the columns), the whole would be stored
// and is refused both ways.
std::vector<FarFormula> operator_formulas(const char* sum_tenths, const char* count,
                                          const char* sum, const char* max_twice,
                                          const char* over_hundred) {
    return {
        {"=SUM(Sheet1!A:P+0.1)", sum_tenths},
        {"=SUMPRODUCT(--(Sheet1!A:P>0))", count},
        {"=COUNT(1/(Sheet1!A:P))", count},
        {"=SUM((Sheet1!A:P>0)*1)", count},
        {"=MAX(Sheet1!A:P*2)", max_twice},
        {"=SUM(-Sheet1!A:P)", sum},
        {"=SUM(IF(Sheet1!A:P>100,1,0))", over_hundred},
        {"=SUM(Sheet1!A:P+Sheet1!A1:P1)", "#NUM!"},
        // Positions past a smaller array are #N/A made by the broadcast,
        // not elements the whole stands for: refused wherever values lie.
        {"=SUM(Sheet1!A:P*{1,2})", "#NUM!"},
    };
}

TEST(FarCellRead, OperatorsOverTheWholeArea) {
    expect_block_beside_formats(
        {"XFD1048576"}, operator_formulas("1690601.60042557", "160", "-12880", "320", "60"));
    // Two numbers in column A: the stored block one column wide, the rest
    // right of it and below.
    expect_far_book({"A1 and A1048576",
                     [](testing::Document& doc, bool twin) {
                         doc.put("A1", "1");
                         doc.put(twin ? "A20" : "A1048576", "1");
                     },
                     operator_formulas("1677723.6004136", "2", "-2", "2", "0")});
}

// Lifted calls over the whole area, and AVERAGE over an array with a rest:
// with the devices on the blank cells past the stored ones are one call (or
// one rest read), with them off each element is called on its own and the
// result keeps the same rest form where the calls come out alike. (Each
// formula calls sixteen million elements plain: the table is kept short.)
TEST(FarCellRead, LiftedCallsOverTheWholeArea) {
    const char* const average = "=AVERAGE(IF(Sheet1!A:P>9,Sheet1!A:P,0.1))";
    expect_block_beside_formats({"XFD1048576"}, {
                                                    {"=SUM(ABS(Sheet1!A:P))", "12880"},
                                                    {"=SUMPRODUCT(ROUND(Sheet1!A:P,0))", "12880"},
                                                    {"=COUNT(SQRT(Sheet1!A:P))", "16777216"},
                                                    {"=MAX(LEN(Sheet1!A:P))", "3"},
                                                    {average, "0.100764125610919"},
                                                });
    // The stored block one column wide, the rest right of it and below.
    expect_far_book({"A1 and A1048576",
                     [](testing::Document& doc, bool twin) {
                         doc.put("A1", "1");
                         doc.put(twin ? "A20" : "A1048576", "1");
                     },
                     {{"=SUM(ABS(Sheet1!A:P))", "2"}, {average, "0.100000000024653"}}});
}

// A join's text bytes count its rest once, as the devices count them: twenty
// bytes in each element of the whole would pass the limit on array texts.
// (Sixteen million texts made one by one: the one book, without its twin.)
TEST(FarCellRead, AJoinOverTheWholeAreaCountsItsRestOnce) {
    for (const bool plain : {false, true}) {
        const PlainEvaluation switch_(plain);
        testing::Document doc;
        doc.put("A1", "1");
        doc.put("A1048576", "1");
        doc.put("R1", "=COUNTA(A:P&REPT(\"x\",20))");
        doc.recalc_all();
        EXPECT_EQ(doc.shown("R1"), "16777216") << (plain ? "plain" : "with the devices");
    }
}

// A read split into bands of columns hands its values over in the range's
// own order, row by row and left to right, as a read of it whole does: a
// sum of values that do not add exactly comes out the same to the last bit.
TEST(FarCellRead, SplitReadAddsInPositionOrder) {
    struct Placed {
        const char* at;
        const char* text;
        double value;
    };
    // Row-major: A1 P1 A2 H3 I3 A4, then the far cell. Read column by
    // column the sum would be 2.2. Row 2 is hidden.
    const std::vector<Placed> cells = {{"A1", "0.1", 0.1}, {"P1", "0.2", 0.2},
                                       {"A2", "0.3", 0.3}, {"H3", "1E16", 1e16},
                                       {"I3", "1", 1.0},   {"A4", "-1E16", -1e16}};
    double row_major = 0.0;
    for (const Placed& c : cells) row_major += c.value;
    row_major += 1.0;  // the far cell
    ASSERT_EQ(row_major, 1.0);
    const double mean = row_major / 7;
    // Leaving out the hidden A2, the sum is still 1 (0.1 + 0.2 is lost in
    // 1E16), by bands 2.2.
    const double without_a2 = 1.0;
    // AH:AW hold 2^27 and -2^27 in AH5:AH6, 1 in AP1:AP3, -1 in AW1:AW3 and
    // a far 0: the mean is 0 in any order, the squares of the six ones come
    // first in position order and add up to 6 before 2^54 and 2^54 (to 2^55 +
    // 8), and are lost one by one read by bands (2^55).
    const std::vector<std::pair<const char*, const char*>> spread = {
        {"AH5", "134217728"}, {"AH6", "-134217728"}, {"AP1", "1"}, {"AW1", "-1"},
        {"AP2", "1"},         {"AW2", "-1"},         {"AP3", "1"}, {"AW3", "-1"}};
    const double squares = std::ldexp(1.0, 55) + 8;
    const std::vector<std::pair<const char*, double>> formulas = {
        {"=SUM(Sheet1!A:P)", row_major},
        {"=AVERAGE(Sheet1!A:P)", mean},
        {"=SUMIFS(Sheet1!A:P,Sheet1!A:P,\"<>0\")", row_major},
        {"=AVERAGEIFS(Sheet1!A:P,Sheet1!A:P,\"<>0\")", mean},
        {"=SUBTOTAL(9,Sheet1!A:P)", row_major},
        {"=SUBTOTAL(1,Sheet1!A:P)", mean},
        {"=SUBTOTAL(109,Sheet1!A:P)", without_a2},
        // The #N/A in Q2 left out: by bands 1.2.
        {"=AGGREGATE(9,6,Sheet1!A:Q)", row_major},
        {"=AGGREGATE(1,4,Sheet1!A:P)", mean},
        {"=SUBTOTAL(10,Sheet1!AH:AW)", squares / 8},
        {"=AGGREGATE(11,4,Sheet1!AH:AW)", squares / 9},
    };
    for (const bool plain : {false, true})
        for (const bool twin : {false, true}) {
            const PlainEvaluation switch_(plain);
            testing::Document doc;
            doc.book.add_sheet("Sheet2");
            for (const Placed& c : cells) doc.put(c.at, c.text);
            doc.put(twin ? "P20" : "P1048576", "1");
            doc.put("Q2", "=NA()");
            for (const auto& [at, text] : spread) doc.put(at, text);
            doc.put(twin ? "AW20" : "AW1048576", "0");
            doc.wb().sheet_mut(0).rows.write()[1].hidden = true;
            for (std::uint32_t i = 0; i < formulas.size(); ++i)
                doc.book.set(1, i, 0, formulas[i].first);
            doc.recalc_all();
            for (std::uint32_t i = 0; i < formulas.size(); ++i) {
                const Value v = doc.wb().sheet(1).value_at(i, 0);
                ASSERT_TRUE(v.is_number()) << formulas[i].first;
                EXPECT_EQ(v.as_number(), formulas[i].second)
                    << formulas[i].first << (plain ? ", plain" : "") << (twin ? ", twin" : "");
            }
        }
}

// One cell beside an array over a whole column: one cell and one block.
TEST(FarCellRead, OneCellBesideAWholeColumnArray) {
    for (const char* column : {"P", "B", "H"}) {
        const std::string col(column);
        const std::string anchor = col + "1";
        // The twin reads A1 and the array's column apart.
        const auto apart = [&](const char* fn) {
            return "=" + std::string(fn) + "(Sheet1!A1,Sheet1!" + col + ":" + col + ")";
        };
        const std::string count = apart("COUNT"), counta = apart("COUNTA"), sum = apart("SUM"),
                          max = apart("MAX");
        expect_far_book({anchor.c_str(),
                         [&](testing::Document& doc, bool) {
                             doc.put("A1", "1");
                             doc.put(anchor, "=SEQUENCE(1048576)");
                         },
                         {
                             {"=COUNT(Sheet1!A:P)", "1048577", count.c_str()},
                             {"=COUNTA(Sheet1!A:P)", "1048577", counta.c_str()},
                             {"=SUM(Sheet1!A:P)", "549756338177", sum.c_str()},
                             {"=MAX(Sheet1!A:P)", "1048576", max.c_str()},
                             {"=COUNTBLANK(Sheet1!A:P)", "15728639",
                              "=COUNTBLANK(Sheet1!A1:H1048576)+COUNTBLANK(Sheet1!I1:P1048576)"},
                         }});
    }
}

// Ranges of one call that pair no cells are each read as they alone reach:
// the block's columns are not stretched to the array's million rows.
TEST(FarCellRead, RangesOfACallThatPairsNoCellsAreNotCutAlike) {
    for (const char* column : {"AH", "R"}) {
        const std::string col(column);
        const std::string anchor = col + "1";
        const auto with = [&](const char* fn, const char* block) {
            return "=" + std::string(fn) + "(Sheet1!" + block + ",Sheet1!" + col + ":" + col + ")";
        };
        std::vector<std::string> texts;
        for (const char* fn : {"COUNTA", "MAX", "MIN", "MEDIAN", "AVERAGEA", "SUM", "COUNT"}) {
            texts.push_back(with(fn, "A:Q"));
            texts.push_back(with(fn, "A1:Q10"));
        }
        const char* const expected[] = {"1048746",         "1048576",      "1",      "524203.5",
                                        "524203.52755672", "549756352711", "1048746"};
        std::vector<FarFormula> formulas;
        for (std::size_t i = 0; i < std::size(expected); ++i)
            formulas.push_back({texts[2 * i].c_str(), expected[i], texts[2 * i + 1].c_str()});
        // A call that pairs cells still reads its ranges alike.
        const std::string paired = "=SUMPRODUCT((Sheet1!A:A>0)*Sheet1!" + col + ":" + col + ")";
        const std::string paired_twin =
            "=SUMPRODUCT((Sheet1!A1:A1048576>0)*Sheet1!" + col + "1:" + col + "1048576)";
        formulas.push_back({paired.c_str(), "55", paired_twin.c_str()});
        expect_far_book({anchor.c_str(),
                         [&](testing::Document& doc, bool) {
                             put_block(doc, 10, 17);
                             doc.put(anchor, "=SEQUENCE(1048576)");
                         },
                         formulas});
    }
}

}  // namespace
}  // namespace calvix::calc
