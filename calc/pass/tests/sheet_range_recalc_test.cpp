// calc/pass/tests/sheet_range_recalc_test.cpp — ranges written as two
// references joined by the range operator (Data!A1:Data!A6, 'Data'!A1:
// 'Data'!B6, A2:'Data'!B6, three corners), which the parser keeps apart:
// every edit inside the rectangle between them, on its edges, at its corners
// and beside it must leave the values a full recalculation gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/pass/recalc.h"
#include "calc/tests/recalc_fixture.h"
#include "calc/tests/recalc_scenarios.h"
#include "formula/parser.h"
#include "model/cells/formula.h"

// (A namespace of its own: the module's tests are compiled as one unit.)
namespace calvix::calc::sheet_range_test {
namespace {

using testing::at;
using testing::Document;

constexpr std::uint64_t kCalc = 0;
constexpr std::uint64_t kData = 1;

struct Placed {
    std::uint64_t sheet;
    const char* cell;
    const char* formula;
};

// Data!A1:C8 holds numbers; the formulas read parts of it in every spelling
// of a two-sided range, from the other sheet and from Data itself.
void fill(Document& doc) {
    ASSERT_EQ(doc.book.add_sheet("Data"), kData);
    for (std::uint32_t r = 0; r < 8; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
            doc.book.set(kData, r, c, std::to_string(1 + r + 10 * c));
    const Placed formulas[] = {
        {kCalc, "A1", "=SUM(Data!A1:Data!A6)"},
        {kCalc, "A2", "=SUM(Data!A1:Data!B6)"},
        {kCalc, "A3", "=SUM('Data'!A1:'Data'!A6)"},
        {kCalc, "A4", "=SUM(Data!B6:data!A2)"},
        {kCalc, "A5", "=SUMIFS(Data!B1:Data!B6,Data!A1:Data!A6,\">2\")"},
        {kCalc, "A6", "=SUM(Data!A2:Data!A3:Data!B5)"},
        {kCalc, "A7", "=COUNTIF(Data!A1:'Data'!C6,\">15\")"},
        {kCalc, "A8", "=SUM(Data!B2:Data!B2)"},
        {kCalc, "A9", "=SUM(Data!A1:'Sheet1'!B2)"},  // two sheets: #VALUE!
        {kData, "E1", "=SUM(Data!A1:Data!A6)"},
        {kData, "E2", "=SUM(A2:'Data'!B6)"},
        {kData, "E3", "=MAX(Data!C1:Data!B4)*2"},
    };
    for (const Placed& f : formulas) {
        const CellKey k = at(f.cell, f.sheet);
        doc.book.set(f.sheet, k.row, k.col, f.formula);
    }
    // Copied down C1:C8 as a fill copies: one tree, moved row by row.
    const auto first = formula::parse_formula("SUM(Data!$A$1:Data!A1)");
    ASSERT_TRUE(first.has_value());
    for (std::uint32_t r = 0; r < 8; ++r) {
        const std::optional<formula::Expr> moved = first->offset_copy(r, 0);
        ASSERT_TRUE(moved.has_value());
        model::Cell cell;
        cell.formula = model::FormulaPtr::make(model::Formula::from_tree(*moved));
        ASSERT_TRUE(doc.wb().sheet_mut(kCalc).set_cell(r, 2, std::move(cell)));
    }
}

// The values after recalculating a copy of the workbook from nothing.
std::string fully_recalculated(const model::Workbook& wb, const Clock& clock) {
    model::Workbook copy = wb;
    CalcState fresh;
    recalc_all(fresh, copy, clock);
    return testing::dump(copy);
}

TEST(SheetRangeRecalc, EditsAnywhereInTheRectangleReachItsReaders) {
    Document doc;
    fill(doc);
    doc.recalc_all();
    EXPECT_EQ(doc.shown("A1"), "21");
    EXPECT_EQ(doc.shown("A2"), "102");
    EXPECT_EQ(doc.shown("A9"), "#VALUE!");
    EXPECT_EQ(doc.shown("C8"), "36");
    // One cell at a time, over the rectangles, their edges and beyond
    // them, each edit recalculated from the cell it changed.
    int value = 100;
    for (std::uint32_t r = 0; r < 9; ++r) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            const std::string a1 = CellRef{r, c}.to_a1();
            doc.put(a1, std::to_string(value++), kData);
            const std::vector<CellKey> changed = {at(a1, kData)};
            recalc_changed(doc.state, doc.wb(), changed, *doc.clock);
            ASSERT_EQ(testing::dump(doc.wb()), fully_recalculated(doc.wb(), *doc.clock))
                << "after Data!" << a1;
        }
    }
    EXPECT_EQ(doc.shown("A1"), "660");
}

// The bug as met: a cell strictly inside, not a corner.
TEST(SheetRangeRecalc, ACellInsideChangesTheSum) {
    Document doc;
    fill(doc);
    doc.recalc_all();
    doc.put("A3", "100", kData);
    const std::vector<CellKey> changed = {at("A3", kData)};
    recalc_changed(doc.state, doc.wb(), changed, *doc.clock);
    const std::vector<std::string> got = {doc.shown("A1"), doc.shown("A3"), doc.shown("A6"),
                                          doc.shown("E1", kData), doc.shown("C5")};
    EXPECT_EQ(got, (std::vector<std::string>{"118", "118", "165", "118", "112"}));
}

}  // namespace
}  // namespace calvix::calc::sheet_range_test
