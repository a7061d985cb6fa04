// calc/eval/tests/whole_lift_test.cpp — functions lifted element by element
// over a whole column, a whole row or a full-height range: the result has
// the range's true shape, the elements past the sheet's used cells computed
// once for the repeated rest, whatever the read is cut to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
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
using testing::same_whole;
using testing::show;
using testing::WholeCase;

// A1:A10 1…10; B1:B5 1, 2, 3, blank, 5. The used cells end at row 10.
void fill(EvalBook& book) {
    for (int r = 0; r < 10; ++r) book.set(std::uint32_t(r), 0, std::to_string(r + 1));
    for (int r : {0, 1, 2, 4}) book.set(std::uint32_t(r), 1, std::to_string(r + 1));
}

class WholeLift : public ::testing::Test {
  protected:
    WholeLift() { fill(book); }
    void expect_all(std::span<const WholeCase> cases) { testing::expect_all(book, cases); }

    EvalBook book;
};

TEST_F(WholeLift, LiftedFunctionsCountThePlacesPastTheUsedCells) {
    const WholeCase cases[] = {
        {"=SUMPRODUCT(--ISBLANK(A:A))", "1048566"},
        {"=SUMPRODUCT((A:A=\"\")*1)", "1048566"},
        {"=SUM(--(LEN(A:A)=0))", "1048566"},
        {"=SUMPRODUCT(ABS(B:B)+1)", "1048587"},
        {"=SUM(ROUND(B:B,0)+1)", "1048587"},
        {"=SUMPRODUCT(NOT(ISNUMBER(B:B))*1)", "1048572"},
        {"=SUMPRODUCT(ISTEXT(B:B)*1)", "0"},
        {"=SUMPRODUCT(ISNONTEXT(B:B)*1)", "1048576"},
        {"=SUMPRODUCT(ISLOGICAL(B:B)*1)", "0"},
        {"=SUMPRODUCT(ISERROR(1/B:B)*1)", "1048572"},
        {"=SUMPRODUCT(ISERR(1/B:B)*1)", "1048572"},
        {"=SUMPRODUCT(ISBLANK(B1:B1048576)*1)", "1048572"},
        {"=SUMPRODUCT(ISBLANK(B5:B1048576)*1)", "1048571"},
        {"=SUMPRODUCT(--ISBLANK(1:1))", "16382"},
        {"=SUMPRODUCT(--ISBLANK(A1:XFD1))", "16382"},
        {"=ROWS(ISBLANK(B:B))", "1048576"},
        {"=ROWS(ABS(B:B))", "1048576"},
        {"=COLUMNS(ISBLANK(1:1))", "16384"},
        {"=ROWS(ISBLANK(A:C))", "1048576"},
        {"=COLUMNS(ISBLANK(A:C))", "3"},
        {"=SUMPRODUCT(--ISBLANK(A:C))", "3145714"},
        // A lifted whole column beside another lifted argument: both
        // whole, two whole columns, a column against a short array (whose
        // places past its end are #N/A), against a row (every column of
        // the result different past the used cells).
        {"=SUMPRODUCT(ROUND(B:B,A:A))", "11"},
        {"=ROWS(ROUND(B:B,A:A))", "1048576"},
        {"=SUMPRODUCT(ISNA(ROUND(B:B,{0;1;2}))*1)", "1048573"},
        {"=SUMPRODUCT(ISBLANK(B:B)*{1,2})", "3145716"},
        {"=SUMPRODUCT(ROUND(B:B,{0,1}))", "22"},
        {"=COLUMNS(ROUND(B:B,{0,1}))", "2"},
        {"=SUMPRODUCT(--ISBLANK(B:B&{\"\",\"x\"}))", "0"},
        // Lifted over an array that stands for a larger one.
        {"=SUMPRODUCT(ISBLANK(B:B*1)*1)", "0"},
        {"=SUMPRODUCT(ABS(-B:B))", "11"},
        {"=ROWS(LEN(B:B&\"\"))", "1048576"},
        // The lifted criteria and lookup values of the walked calls.
        {"=SUMPRODUCT(COUNTIF(A:A,B:B))", "4"},
        {"=ROWS(COUNTIF(A:A,B:B))", "1048576"},
        // A blank finds the blank cells past A10, as VLOOKUP(B4,…) does.
        {"=SUMPRODUCT(--ISNA(VLOOKUP(B:B,A:A,1,FALSE)))", "0"},
        {"=VLOOKUP(B4,A:A,1,FALSE)", "0"},
        {"=ROWS(MATCH(B:B,A:A,0))", "1048576"},
        {"=SUMPRODUCT(SUMIFS(A:A,A:A,B:B))", "11"},
    };
    expect_all(cases);
}

TEST_F(WholeLift, RowAndColumnMatchTheWholeColumnsBesideThem) {
    const WholeCase cases[] = {
        {"=SUMPRODUCT((A:A>5)*ROW(A:A))", "40"},
        {"=SUMPRODUCT(ROW(A:A)*B:B)", "39"},
        {"=SUMPRODUCT(ROW(A:A)*ISBLANK(B:B))", "549756338165"},
        {"=FILTER(ROW(A:A),A:A>5)", "{6;7;8;9;10}"},
        {"=XLOOKUP(5,A:A,ROW(A:A))", "5"},
        {"=ROWS(SORTBY(A:A,ROW(A:A),-1))", "1048576"},
        {"=INDEX(SORTBY(A:A,ROW(A:A),-1),1048576)", "1"},
        {"=ROWS(ROW(A:A))", "1048576"},
        {"=COLUMNS(COLUMN(1:1))", "16384"},
        {"=SUMPRODUCT((1:1=1)*COLUMN(1:1))", "3"},
        {"=ROW(3:5)", "{3;4;5}"},
    };
    expect_all(cases);
}

// Lookups and criteria lifted over a column beside whole-column tables:
// each table is read cut as for one value, one line past the cut or whole
// where an element is a blank that could match there. Lifted over B1:B20
// (blanks among and after the values) the result must be what it is when
// nothing is cut (the far corner cell makes the used cells reach the last
// row); lifted over B:B, the rest past the used cells must be the call of
// one blank on that sheet. (The far corner sheet lifted over B:B itself
// would make a million searches of a million rows.)
TEST(WholeLiftSearch, LiftedSearchesMatchTheUncutSheet) {
    EvalBook cut;
    EvalBook corner;
    for (EvalBook* b : {&cut, &corner}) {
        fill(*b);
        b->set(2, 2, "x");  // C3
        b->set(0, 3, "0");  // D1
    }
    corner.set(1'048'575, 16'383, "1");
    // "@" stands for the lifted values.
    const char* const formulas[] = {
        "MATCH(@,A:A,0)",
        "MATCH(@,C:C,0)",
        "MATCH(@,A:A,1)",
        "XMATCH(@,A:A)",
        "XMATCH(@,C:C)",
        "XMATCH(@,C:C,0,-1)",
        "VLOOKUP(@,A:B,2,FALSE)",
        "VLOOKUP(@,C:D,2,FALSE)",
        "VLOOKUP(@,A:B,2,TRUE)",
        "LOOKUP(@,A:A)",
        "COUNTIF(A:A,@)",
        "COUNTIF(C:C,@&\"\")",
        "COUNTIF(D:D,@)",
        "COUNTIFS(C:C,@&\"\",A:A,\"\")",
        "SUMIF(C:C,@&\"\",A:A)",
        "SUMIFS(A:A,C:C,@&\"\")",
        "XLOOKUP(@,C:C,A:A,\"none\")",
    };
    const auto with = [](std::string f, const char* values) {
        std::string out = "=";
        for (char ch : f) out += ch == '@' ? std::string(values) : std::string(1, ch);
        return out;
    };
    std::string differ;
    const auto check = [&](const std::string& f, const Value& got, const Value& want) {
        if (!same_whole(got, want))
            differ += f + " gives " + brief(got) + ", not " + brief(want) + "\n";
    };
    for (const char* f : formulas) {
        const std::string bounded = with(f, "B1:B20");
        check(bounded, testing::eval_at(cut, bounded, 0, 0, 5),
              testing::eval_at(corner, bounded, 0, 0, 5));
        const std::string rest = "=INDEX(" + with(f, "B:B").substr(1) + ",1048576)";
        check(rest, testing::eval_at(cut, rest, 0, 0, 5),
              testing::eval_at(corner, with(f, "B20"), 0, 0, 5));
    }
    EXPECT_TRUE(differ.empty()) << differ;
}

// The repeated rest stores nothing: the array limit counts the stored
// elements, not the 16 x 1,048,576 of the shape.
TEST_F(WholeLift, TheLimitCountsStoredElements) {
    const WholeCase cases[] = {
        {"=SUM(A:P*1)", "66"},
        {"=SUMPRODUCT(A:P*1)", "66"},
        {"=ROWS(B:Q*2)", "1048576"},
        {"=COLUMNS(B:Q*2)", "16"},
        {"=SUMPRODUCT(--ISBLANK(A:P))", "16777202"},
        {"=COLUMNS(ISBLANK(A:Z))", "26"},
    };
    expect_all(cases);
}

// A volatile function is called at every element: its results differ.
TEST_F(WholeLift, AVolatileFunctionIsCalledAtEveryElement) {
    EXPECT_EQ(show(testing::eval_at(book, "=STDEV(RANDBETWEEN(B:B*0,1E9))>0", 0, 0, 5)), "TRUE");
}

// One element of an array is a value, as one cell of a range is.
TEST(WholeLiftSpill, OneElementOfAnArrayDoesNotSpill) {
    testing::Document doc;
    doc.put("B3", "5");
    doc.put("D1", "=INDEX(B:B*1,3)");
    doc.put("E1", "=TYPE(INDEX(B:B*1,3))");
    doc.put("F1", "=ROW(A:A)");
    doc.put("G2", "=ROW(A:A)");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("D1"), "");
    EXPECT_EQ(doc.shown("D1"), "5");
    EXPECT_EQ(doc.shown("E1"), "1");
    // Every row's number: from row 1 it fills the column, lower down it
    // has no room.
    EXPECT_EQ(doc.spill_of("F1"), "F:F");
    EXPECT_EQ(doc.shown("F1048576"), "1048576");
    EXPECT_EQ(doc.shown("G2"), "#SPILL!");
}

// A column's value against a row's over the same cells in the same order:
// element r of the column is element r of the row, and every element of
// the column past the row's length is the row's last.
bool column_matches_row(const Value& column, const Value& row) {
    if (!column.is_array() || !row.is_array()) return column.eq(row);
    const Array& c = column.as_array();
    const Array& r = row.as_array();
    if (c.full_rows() != 1'048'576 || c.full_cols() != 1 || r.full_rows() != 1 ||
        r.full_cols() != 16'384)
        return false;
    for (std::size_t i = 0; i < 16'384; ++i)
        if (!c.element(i, 0).eq(r.element(0, i))) return false;
    const Value& last = r.element(0, 16'383);
    for (std::size_t i = 16'384; i < c.rows; ++i)
        if (!c.element(i, 0).eq(last)) return false;
    return c.more_rows == 0 || c.rest().eq(last);
}

// Every function, a whole column, a whole row and the same rectangles
// written out in full in each of its lifted places: the result must be
// what it is when nothing is cut, which a cell in the far corner of the
// sheet (outside every argument) forces, the used cells then reaching the
// last row and column.
//
// Column B down and row 3 across hold the same cells in the same order
// (B3 is the third of both, so B2, B3 and C3 agree). A lifted call is the
// function of each cell, so a call over the whole column must give what
// the call over the whole row gives on the corner sheet, element by
// element, and past the row's 16,384 elements what its last (a blank's)
// gives. That costs one pass over 16,384 elements for each call instead
// of a million; the own forms of the evaluator, which may look at the
// reference itself, are compared with the corner sheet's column directly.
TEST(WholeLiftCatalogue, EveryLiftedPlaceSeesTheWholeRange) {
    EvalBook cut;
    EvalBook corner;
    for (EvalBook* b : {&cut, &corner}) {
        const char* const cells[] = {"2", "x", "x", "", "TRUE", "-1.5", "0.25"};
        for (std::uint32_t i = 0; i < std::size(cells); ++i) {
            if (*cells[i] == 0) continue;
            b->set(i, 1, cells[i]);  // B1, B2, …
            b->set(2, i, cells[i]);  // A3, B3, …
        }
    }
    corner.set(1'048'575, 16'383, "1");
    std::vector<std::string> differ;
    std::size_t calls = 0;
    const auto note = [&](const std::string& call, const Value& got, const Value& want, bool same) {
        ++calls;
        if (!same) differ.push_back(call + " gives " + brief(got) + ", not " + brief(want));
    };
    for (const functions::FunctionEntry& fn : functions::function_catalogue_init().entries()) {
        using functions::LazyForm;
        // Volatile calls and those that read the sheet around them differ
        // by their nature.
        if (!fn.listed || fn.is_volatile || fn.volatile_when_collected ||
            fn.lazy_form == LazyForm::NotBuilt)
            continue;
        // Each of the first four places, an optional one after those before
        // it; every other argument 1.
        const std::uint32_t places = std::max<std::uint32_t>(fn.min_args, 1);
        for (std::uint32_t p = 0; p < std::min<std::uint32_t>(fn.max_args, 4); ++p) {
            if (fn.kind_at(p) != functions::ArgKind::Scalar) continue;
            const auto call_with = [&](const char* range) {
                std::string call = "=" + std::string(fn.name) + "(";
                for (std::uint32_t i = 0; i < std::max(places, p + 1); ++i)
                    call += std::string(i ? "," : "") + (i == p ? range : "1");
                return call + ")";
            };
            // A written-out rectangle is the same area as the whole line,
            // so one value of the corner sheet serves both.
            const Value row = testing::eval_at(corner, call_with("3:3"), 0, 0, 5);
            for (const char* range : {"3:3", "A3:XFD3"}) {
                const Value got = testing::eval_at(cut, call_with(range), 0, 0, 5);
                note(call_with(range), got, row, same_whole(got, row));
            }
            // Several whole rows are cut to the used columns too.
            const Value rows = testing::eval_at(corner, call_with("3:4"), 0, 0, 5);
            for (const char* range : {"3:4", "A3:XFD4"}) {
                const Value got = testing::eval_at(cut, call_with(range), 0, 0, 5);
                note(call_with(range), got, rows, same_whole(got, rows));
            }
            const bool own_form = fn.lazy_form != LazyForm::None;
            const Value column =
                own_form ? testing::eval_at(corner, call_with("B:B"), 0, 0, 5) : Value();
            for (const char* range : {"B:B", "B1:B1048576"}) {
                const Value got = testing::eval_at(cut, call_with(range), 0, 0, 5);
                note(call_with(range), got, own_form ? column : row,
                     own_form ? same_whole(got, column) : column_matches_row(got, row));
            }
        }
    }
    EXPECT_GT(calls, 1000u);
    std::string all;
    for (const std::string& d : differ) all += d + "\n";
    EXPECT_TRUE(differ.empty()) << differ.size() << " differ:\n" << all;
}

}  // namespace
}  // namespace calvix::calc
