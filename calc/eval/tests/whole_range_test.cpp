// calc/eval/tests/whole_range_test.cpp — whole columns and rows on a sheet
// whose cells end early: reads are cut to the used cells for speed, and what
// counts the blanks past them, the arrays element-wise operators make and
// their sizes must still be those of the whole rectangle.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "calc/eval/tests/whole_compare.h"
#include "calc/tests/eval_fixture.h"
#include "calc/tests/recalc_fixture.h"
#include "functions/catalogue.h"

namespace calvix::calc {
namespace {

using testing::brief;
using testing::EvalBook;
using testing::expect_all;
using testing::same_whole;
using testing::show;
using testing::WholeCase;

// Only B3 holds a value (5); the sheet's used cells end at row 3, column B.
class WholeRange : public ::testing::Test {
  protected:
    WholeRange() { book.set(2, 1, "5"); }
    EvalBook book;
};

TEST_F(WholeRange, CountsAndSumsOverTheWholeColumn) {
    const WholeCase cases[] = {
        {"=COUNTBLANK(B:B)", "1048575"},
        {"=COUNTBLANK(B1:B1048576)", "1048575"},
        {"=COUNTBLANK(B:C)", "2097151"},
        {"=COUNTBLANK(3:3)", "16383"},
        {"=COUNTBLANK(B2:B3)", "1"},
        {"=SUMPRODUCT(B:B*0+1)", "1048576"},
        {"=SUMPRODUCT(--(B:B=0))", "1048575"},
        {"=SUMPRODUCT(--(B:B=\"\"))", "1048575"},
        {"=SUMPRODUCT((B:B=5)*1)", "1"},
        {"=SUMPRODUCT(B:B*0+1,C:C*0+2)", "2097152"},
        {"=SUMPRODUCT(B:B,B1:B1048576)", "25"},
        {"=SUMPRODUCT(B1:B1048575*0+1)", "1048575"},
        {"=SUMPRODUCT(3:3*0+1)", "16384"},
        {"=SUM(B:B*0+1)", "1048576"},
        {"=SUM(B:B+1)", "1048581"},
        {"=SUM(3:3*0+1,B:B*0+1)", "1064960"},
        {"=COUNT(B:B*1)", "1048576"},
        {"=COUNTA(B:B&\"\")", "1048576"},
        {"=COUNTA(B:B)", "1"},
        {"=SUM(IF(B:B=5,0,1))", "1048575"},
        {"=SUMPRODUCT(IF(B:B=\"\",2,0))", "2097150"},
        {"=SUM(-B:B+1)", "1048571"},
    };
    expect_all(book, cases);
}

TEST_F(WholeRange, ArraysMadeFromAWholeColumnKeepItsShape) {
    const WholeCase cases[] = {
        {"=ROWS(B:B*2)", "1048576"},
        {"=COLUMNS(B:B*2)", "1"},
        {"=ROWS(B:C*2)", "1048576"},
        {"=COLUMNS(B:C*2)", "2"},
        {"=COLUMNS(3:3&\"\")", "16384"},
        {"=ROWS(-B:B)", "1048576"},
        {"=ROWS(IF(B:B,1,0))", "1048576"},
        // A column against a short array: positions past the array are #N/A.
        {"=ROWS(B:B+{1;2;3;4})", "1048576"},
        {"=SUMPRODUCT(ISNA(B:B+{1;2;3;4})*1)", "1048572"},
        // A column stretched across a row: every column of the result holds
        // what the row gives it, past the used cells too.
        {"=SUMPRODUCT(B:B*0+{1,2,3})", "6291456"},
        {"=ROWS(B:B*0+{1,2,3})", "1048576"},
        // The rest stores nothing: the array limit counts what is stored,
        // not the 16,777,216 elements of the shape.
        {"=ROWS(B:Q*2)", "1048576"},
        {"=COLUMNS(B:Q*2)", "16"},
        {"=SUMPRODUCT(--(B:Q=0))", "16777215"},
        {"=SUM(B:Q*1)", "5"},
        {"=SUMPRODUCT(--(B:O=0))", "14680063"},
        {"=ROWS(-B:Q)", "1048576"},
        {"=ROWS(IF(B:Q,1,0))", "1048576"},
        // Stored whole after all (a row stretched down every row), past the
        // limit: the limit's error, never a smaller array.
        {"=ROWS(B:Q*SEQUENCE(1,16))", "#NUM!"},
    };
    expect_all(book, cases);
}

// Functions that read only stored elements get such an array whole.
TEST_F(WholeRange, OtherFunctionsSeeEveryElement) {
    const WholeCase cases[] = {
        {"=AVERAGE(B:B*0+1)", "1"},
        {"=SUMSQ(B:B*0+2)", "4194304"},
        {"=MAX(B:B*0-1)", "-1"},
        {"=MIN(B:B-1)", "-1"},
        {"=PRODUCT(B:B*0+2)", "#NUM!"},
        {"=MATCH(0,B:B*1,0)", "1"},
        {"=MATCH(7,B:B+2,0)", "3"},
        {"=ROWS(TRANSPOSE(3:3*1))", "16384"},
        {"=COUNTBLANK(B:B&\"\")", "1048575"},
        {"=INDEX(B:B*0+1,1000)", "1"},
        {"=INDEX(B:B+1,3)", "6"},
        {"=TYPE(INDEX(B:B*1,3))", "1"},
        {"=INDEX(B:B*1,1048576)", "0"},
        {"=COLUMNS(INDEX(B:C*1,3,0))", "2"},
        {"=INDEX(INDEX(B:C*1,3,0),2)", "0"},
        {"=ROWS(INDEX(B:C*1,0,2))", "1048576"},
        {"=INDEX(B:B*1,1048577)", "#REF!"},
        {"=SUM(IFERROR(1/(B:B*0+1),0))", "1048576"},
        {"=SUM(IFERROR(1/B:B,0))", "0.2"},
        {"=ROWS(MAP(3:3*1,LAMBDA(x,x)))", "1"},
        {"=COLUMNS(MAP(3:3*1,LAMBDA(x,x)))", "16384"},
        {"=SUBTOTAL(9,B:B*0+1)", "1048576"},
        {"=ROWS(TRIMRANGE(B:B*1))", "1048576"},
        {"=TEXTJOIN(\",\",TRUE,B:B)", "\"5\""},
        {"=TEXTJOIN(\",\",FALSE,B:B)", "#VALUE!"},
        {"=TEXTJOIN(\",\",TRUE,B:B&\"\")", "\"5\""},
    };
    expect_all(book, cases);
}

// Shapes taken from whole columns, and such an array beside a whole-column
// reference: both are the whole column, so they agree.
TEST_F(WholeRange, ShapesAndLookupsOverTheWholeColumn) {
    book.set(0, 2, "7");  // C1
    const WholeCase cases[] = {
        {"=TAKE(B:B,-1)", "{<empty>}"},
        {"=CHOOSEROWS(B:B,-1)", "{<empty>}"},
        {"=ROWS(TOCOL(B:B))", "1048576"},
        {"=ROWS(SORT(B:C))", "1048576"},
        {"=COLUMNS(TRANSPOSE(B:B))", "1048576"},
        {"=ROWS(FILTER(C:C,B:B=\"\"))", "1048575"},
        {"=ROWS(FILTER(C:C,B:B=5))", "1"},
        {"=XLOOKUP(1,(B:B=\"\")*1,C:C)", "7"},
        {"=XLOOKUP(0,B:B*1,C:C&\"r\",\"none\",0,-1)", "\"r\""},
        {"=MATCH(1,(B:B=\"\")*(C:C=\"\"),0)", "2"},
        {"=XMATCH(0,B:B*1,0,-1)", "1048576"},
        {"=INDEX(SORT(B:B,1,-1),1)", "5"},
        {"=SUMPRODUCT(C:C,--(B:B=\"\"))", "7"},
        {"=MMULT(TRANSPOSE(B:B*0+1),B:B*0+1)", "{1048576}"},
    };
    expect_all(book, cases);
}

// ROW and COLUMN of a whole column or row give every number, so they fit
// the whole columns and arrays beside them.
TEST_F(WholeRange, RowAndColumnGiveTheWholeLine) {
    book.set(0, 2, "7");  // C1
    const WholeCase cases[] = {
        {"=ROWS(ROW(B:B))", "1048576"},
        {"=SUM(ROW(B:B))", "549756338176"},
        {"=COLUMNS(COLUMN(3:3))", "16384"},
        {"=ROWS(B:B)", "1048576"},
        {"=SUMPRODUCT((B:B>1)*ROW(B:B))", "3"},
        {"=SUMPRODUCT(ROW(B:B)*B:B)", "15"},
        {"=SUMPRODUCT(ROW(B:B)*(B:B=\"\"))", "549756338173"},
        {"=XLOOKUP(5,B:B,ROW(B:B))", "3"},
        {"=FILTER(ROW(B:B),B:B>1)", "{3}"},
        {"=INDEX(SORTBY(C:C,ROW(C:C),-1),1048576)", "7"},
        {"=SUMPRODUCT(COLUMN(3:3)*(3:3=5))", "2"},
        {"=ROWS(ROW(B:B)+B:B)", "1048576"},
    };
    expect_all(book, cases);
}

// A union of whole columns and rows: each area counts every one of its
// cells, and the blanks past the cut keep their places among the values.
TEST_F(WholeRange, UnionsCountEveryCellOfEachArea) {
    const WholeCase cases[] = {
        {"=COUNTBLANK((B:B,C:C))", "2097151"},
        {"=COUNTBLANK((B:B,3:3))", "1064958"},
        {"=COUNTBLANK((B2:B6,B:B))", "1048579"},
        {"=COUNTBLANK((B:C,B3))", "2097151"},
        {"=COUNTBLANK((H:H,J:J))", "2097152"},
        {"=COUNTA((B:B,C:C))", "1"},
        {"=COUNTIF((B:B,C:C),\"\")", "2097151"},
        {"=COUNTIFS((B:B,C:C),\"\")", "2097151"},
        {"=COUNTIF((B:B,C1:C3),\"<>5\")", "1048578"},
        {"=COUNTIF((B:B,C:C),\">1\")", "1"},
        {"=SUM((B:B,C:C))", "5"},
        {"=SUM((B:B,3:3,B3))", "15"},
        {"=COLUMNS(TOROW((B:B,B3)))", "1048577"},
        {"=INDEX(TOROW((B:B,B3)),1048577)", "5"},
        {"=INDEX(TOROW((B:B,B3)),1048576)", "<empty>"},
        {"=INDEX(TOROW((2:3,B3)),32769)", "5"},
        {"=INDEX(TOROW((2:3,B3)),16386)", "5"},
        {"=TEXTJOIN(\",\",TRUE,(B:B,3:3))", "\"5,5\""},
        // Blanks that would have to be stored between values past the limit.
        {"=COLUMNS(TOROW((A:XFD,B3)))", "#NUM!"},
        {"=COUNTBLANK((B3,A:XFD))", "17179869183"},
    };
    expect_all(book, cases);
    // Used cells down to row 2000: the blanks right of them in every row
    // of A:XFD would have to be stored, past the limit, before the last.
    book.set(1999, 1, "1");
    EXPECT_EQ(show(testing::eval_at(book, "=COLUMNS(TOROW((B1,A:XFD)))", 0, 0, 5)), "#NUM!");
}

// Every function that takes a range, called with a whole column, a whole row
// and an array made from a whole column in each of its range places: the
// result must be what it is when nothing is cut, which a cell in the far
// corner of the sheet (outside every argument) forces, the used cells then
// reaching the last row and column.
TEST_F(WholeRange, EveryFunctionTakingARangeSeesTheWholeOfIt) {
    EvalBook corner;
    corner.set(2, 1, "5");
    corner.set(1'048'575, 16'383, "1");
    std::vector<std::string> differ;
    for (const functions::FunctionEntry& fn : functions::function_catalogue_init().entries()) {
        using functions::LazyForm;
        // ROW and COLUMN keep the used extent by design; volatile calls and
        // those that read the sheet around them differ by their nature.
        if (!fn.listed || fn.is_volatile || fn.volatile_when_collected ||
            fn.lazy_form == LazyForm::Row || fn.lazy_form == LazyForm::Column ||
            fn.lazy_form == LazyForm::NotBuilt)
            continue;
        const std::uint32_t places = std::max<std::uint32_t>(fn.min_args, 1);
        for (std::uint32_t p = 0; p < std::min<std::uint32_t>(places, 4); ++p) {
            if (fn.kind_at(p) != functions::ArgKind::Whole) continue;
            for (const char* range : {"B:B", "3:3", "(3:3*1)"}) {
                std::string call = "=" + std::string(fn.name) + "(";
                for (std::uint32_t i = 0; i < std::max(places, p + 1); ++i)
                    call += std::string(i ? "," : "") + (i == p ? range : "1");
                call += ")";
                const Value cut = testing::eval_at(book, call, 0, 0, 5);
                const Value whole = testing::eval_at(corner, call, 0, 0, 5);
                if (!same_whole(cut, whole))
                    differ.push_back(call + " gives " + brief(cut) + ", not " + brief(whole));
            }
        }
    }
    std::string all;
    for (const std::string& d : differ) all += d + "\n";
    EXPECT_TRUE(differ.empty()) << all;
}

// Searches and criteria that can match a blank find the first blank past
// the used cells, or count the blanks there, as they do when nothing is cut
// (the corner cell again makes the used cells reach the last row).
TEST_F(WholeRange, SearchesThatCanMatchABlank) {
    EvalBook filled;
    EvalBook corner;
    for (EvalBook* b : {&filled, &corner}) {
        b->set(0, 1, "1");
        b->set(1, 1, "2");
        b->set(2, 1, "3");
        b->set(0, 2, "10");
        b->set(1, 2, "20");
        b->set(2, 2, "30");
    }
    corner.set(1'048'575, 16'383, "1");
    const char* const formulas[] = {
        "=MATCH(\"\",B:B,0)",
        "=MATCH(0,B:B,0)",
        "=MATCH(F5,B:B,0)",
        "=XMATCH(\"\",B:B)",
        "=XMATCH(F5,B:B)",
        "=XMATCH(F5,B:B,0,-1)",
        "=XLOOKUP(\"\",B:B,C:C,\"none\")",
        "=XLOOKUP(F5,B:B,C:C,\"none\")",
        "=XLOOKUP(F5,B:B,C:C,\"none\",0,-1)",
        "=VLOOKUP(\"\",B:C,2,FALSE)",
        "=VLOOKUP(F5,B:C,2,FALSE)",
        "=HLOOKUP(F5,3:4,2,FALSE)",
        "=VLOOKUP(F5,B:C,2,TRUE)",
        "=VLOOKUP(2,B:E,4,FALSE)",
        "=VLOOKUP(2,B:E,4)",
        "=HLOOKUP(1,1:5,5,FALSE)",
        "=HLOOKUP(F5,1:2,2,FALSE)",
        "=MATCH(F5,B:B,-1)",
        "=MATCH(F5,1:1,0)",
        "=XLOOKUP(F5,1:1,2:2,\"none\")",
        "=LOOKUP(9,B:B)",
        "=MATCH(9,B:B,1)",
        "=COUNTIF(B:B,\"\")",
        "=COUNTIF(B:B,\"=\")",
        "=COUNTIF(B:B,\"<>\")",
        "=COUNTIFS(B:B,\"\",C:C,\"\")",
        "=SUMIF(B:B,\"\",C:C)",
        "=COUNTIF(3:3,\"\")",
        "=SUMPRODUCT((B:B=\"\")*1)",
    };
    std::string differ;
    for (const char* f : formulas) {
        const Value cut = testing::eval_at(filled, f, 0, 0, 5);
        const Value whole = testing::eval_at(corner, f, 0, 0, 5);
        if (!same_whole(cut, whole))
            differ += std::string(f) + " gives " + brief(cut) + ", not " + brief(whole) + "\n";
    }
    EXPECT_TRUE(differ.empty()) << differ;
}

// A range whose corners each name the sheet, whole columns and rows among
// them, in every spelling: typed and given to INDIRECT as text, it is the
// rectangle spanning both corners. On Data, A1:A6 hold 1 to 6 and B5 100.
TEST(WholeRangeTwoSided, EverySpellingIsTheSpanningRectangle) {
    EvalBook book;
    const std::uint64_t data = book.add_sheet("Data");
    for (std::uint32_t r = 0; r < 6; ++r) book.set(data, r, 0, std::to_string(r + 1));
    book.set(data, 4, 1, "100");
    struct Case {
        const char* range;
        const char* sum;
        const char* blanks;
    };
    const Case cases[] = {
        {"Data!A:A:Data!B:B", "121", "2097145"},
        {"'Data'!A:A:'Data'!B:B", "121", "2097145"},
        {"Data!A:A:'Data'!B:B", "121", "2097145"},
        {"'Data'!A:A:Data!B:B", "121", "2097145"},
        {"Data!$A:$A:data!$B:$B", "121", "2097145"},
        {"Data!B:B:Data!A:A", "121", "2097145"},
        {"Data!A:A:Data!B5", "121", "2097145"},
        {"Data!B5:Data!A:A", "121", "2097145"},
        {"Data!A:A:Data!A1", "21", "1048570"},
        {"Data!1:1:Data!5:5", "115", "81914"},
        {"Data!5:5:Data!1:1", "115", "81914"},
        {"Data!$1:$1:Data!$5:$5", "115", "81914"},
        {"Data!1:1:Data!B5", "115", "81914"},
        {"Data!A1:Data!A6", "21", "0"},
        {"Data!A6:Data!A1", "21", "0"},
        {"Data!A1:A6:Data!B1", "121", "5"},
    };
    for (const Case& c : cases) {
        const std::string range = c.range;
        const std::string text = "\"" + range + "\"";
        for (const std::string& ref : {range, "INDIRECT(" + text + ")"}) {
            EXPECT_EQ(show(testing::eval_at(book, "=SUM(" + ref + ")")), c.sum) << ref;
            EXPECT_EQ(show(testing::eval_at(book, "=COUNTBLANK(" + ref + ")")), c.blanks) << ref;
        }
    }
}

// LOOKUP over a whole range takes its orientation and its last row or
// column from the whole shape; over an array made from a whole column it
// searches the whole line the array stands for and answers from the whole
// result range: each formula gives what it gives when nothing is cut (a
// cell in the sheet's far corner), and the value shown.
class WholeRangeLookup : public ::testing::Test {
  protected:
    void set(std::uint32_t row, std::uint32_t col, const char* text) {
        filled.set(row, col, text);
        corner.set(row, col, text);
    }
    void expect_all(std::span<const WholeCase> cases) {
        corner.set(1'048'575, 16'383, "1");
        for (const WholeCase& c : cases) {
            const Value cut = testing::eval_at(filled, c.formula, 0, 4, 7);
            EXPECT_EQ(show(cut), c.expected) << c.formula;
            EXPECT_TRUE(same_whole(cut, testing::eval_at(corner, c.formula, 0, 4, 7))) << c.formula;
        }
    }
    EvalBook filled;
    EvalBook corner;
};

// Only A1:C1 hold values: the used cells are one row, the ranges are tall.
TEST_F(WholeRangeLookup, TheWholeShapeDecides) {
    set(0, 0, "1");
    set(0, 1, "2");
    set(0, 2, "3");
    const WholeCase cases[] = {
        {"=LOOKUP(2,A:C)", "3"},         {"=LOOKUP(2,A:E)", "0"},       {"=LOOKUP(2,1:3)", "0"},
        {"=LOOKUP(2,1:1)", "2"},         {"=LOOKUP(2,A:C*1)", "0"},     {"=LOOKUP(H5,A:C)", "#N/A"},
        {"=LOOKUP(2,A1:C1)", "2"},       {"=MATCH(2,A:C,0)", "#N/A"},   {"=MATCH(2,1:1,0)", "2"},
        {"=HLOOKUP(2,1:3,3,TRUE)", "0"}, {"=XMATCH(2,A:C)", "#VALUE!"}, {"=XMATCH(2,1:1)", "2"},
    };
    expect_all(cases);
}

// E1:E3 hold 5, 1, 9 (not sorted) and F1:F3 50, 10, 90: a sorted search
// over a whole column, or an array made from it, probes the whole line,
// the blanks or the rest past the used cells included.
TEST_F(WholeRangeLookup, TheWholeLineIsSearched) {
    const char* const keys[] = {"5", "1", "9"};
    const char* const results[] = {"50", "10", "90"};
    for (std::uint32_t r = 0; r < 3; ++r) {
        set(r, 4, keys[r]);
        set(r, 5, results[r]);
    }
    const WholeCase cases[] = {
        {"=LOOKUP(2,IF(E:E=\"\",\"\",E:E))", "#N/A"},
        {"=LOOKUP(2,IF(E:E=\"\",\"\",E:E),F:F)", "#N/A"},
        {"=LOOKUP(2,E:E*1)", "0"},
        {"=LOOKUP(2,E:E)", "#N/A"},
        {"=LOOKUP(2,E:E,F:F)", "#N/A"},
        {"=MATCH(2,E:E,1)", "#N/A"},
        {"=MATCH(2,E:E)", "#N/A"},
        {"=VLOOKUP(2,E:F,2,TRUE)", "#N/A"},
        {"=VLOOKUP(2,E:F,2)", "#N/A"},
        {"=MATCH(6,E:E,1)", "2"},
        {"=XMATCH(100,E:E,1,2)", "4"},
        {"=XMATCH(6,E:E,-1,2)", "2"},
        {"=XMATCH(100,E:E,1,-2)", "#N/A"},
        {"=XLOOKUP(100,E:E,F:F,\"none\",1,2)", "<empty>"},
        {"=LOOKUP(2,E:E*1,F:F)", "0"},
        {"=LOOKUP(2,E1:E3,F1:F3)", "10"},
        {"=LOOKUP(6,E:F)", "10"},
        {"=LOOKUP(H5,E:E,F:F)", "#N/A"},
        {"=LOOKUP(2,1/(E:E<>\"\"),F:F)", "90"},
        {"=LOOKUP(2,1/(E:E=\"\"),F:F)", "0"},
        {"=LOOKUP(2,E:E*0+1,E:E)", "0"},
    };
    expect_all(cases);
}

// A formula whose array stands for a whole column spills the whole of it.
TEST(WholeRangeSpill, TheWholeColumnSpills) {
    testing::Document doc;
    doc.put("B3", "5");
    doc.put("D1", "=B:B*0+1");
    doc.put("E1", "=ROWS(B:B&\"\")");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("D1"), "D:D");
    EXPECT_EQ(doc.shown("D1048576"), "1");
    EXPECT_EQ(doc.shown("E1"), "1048576");
}

}  // namespace
}  // namespace calvix::calc
