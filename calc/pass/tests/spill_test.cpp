// calc/pass/tests/spill_test.cpp — the extent of an array from its anchor,
// whether a new array may spill, and which rectangle an anchor's array covers
// for the spill-reference operator.
#include "calc/pass/spill.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "calc/pass/calc_host.h"
#include "calc/tests/range_fixture.h"
#include "core/limits.h"

namespace calvix::calc {
namespace {

using range_testing::cell;
using range_testing::put;
using range_testing::put_formula;
using range_testing::range;

TEST(SpillExtent, SizesCountAtLeastOneAndSaturate) {
    constexpr std::uint32_t kTop = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(spill_extent(cell("B2"), 3, 2), range("B2:C4"));
    EXPECT_EQ(spill_extent(cell("B2"), 0, 0), range("B2"));
    EXPECT_EQ(spill_extent(CellRef{5, 7}, std::uint64_t{1} << 40,
                           std::numeric_limits<std::uint64_t>::max()),
              (RangeRef{{5, 7}, {kTop, kTop}}));
    EXPECT_EQ(spill_extent(CellRef{kTop, 0}, 2, 1), (RangeRef{{kTop, 0}, {kTop, 0}}));
    EXPECT_FALSE(extent_off_grid(RangeRef{{kLastRow, kLastCol}, {kLastRow, kLastCol}}));
    EXPECT_TRUE(extent_off_grid(spill_extent(CellRef{kLastRow, 0}, 2, 1)));
    EXPECT_TRUE(extent_off_grid(spill_extent(CellRef{0, kLastCol}, 1, 2)));
}

// Sheet1 with a merged range, a table, a styled empty cell and a value; an
// earlier spill of A20 over A20:A22 and one of C20 over C20:D20.
class SpillBlocked : public ::testing::Test {
  protected:
    SpillBlocked() : book(range_testing::book({"Sheet1"})) {
        book.sheet_mut(0).merges.write().push_back(range("H1:I2"));
        range_testing::put_table(book, 0, "T", "K1:L4", true, false, {"A", "B"});
        range_testing::put_style(book, 0, "B5");
        put(book, 0, "C7", 1);
        put_formula(book, 0, "A20", "={1;2;3}");
        range_testing::put_spill_range(book, 0, "A20:A22");
        range_testing::put_spilled(book, 0, "A21", 2);
        range_testing::put_spilled(book, 0, "A22", 3);
        put(book, 0, "C20", 9);  // an anchor whose formula was removed since
        range_testing::put_spill_range(book, 0, "C20:D20");
        range_testing::put_spilled(book, 0, "D20", 4);
    }

    bool blocked(const FormulaMap& formulas, std::string_view anchor, std::uint64_t rows,
                 std::uint64_t cols, std::uint64_t sheet = 0) {
        const CellRef at = cell(anchor);
        return spill_blocked(book, formulas, CellKey{sheet, at.row, at.col}, rows, cols);
    }

    model::Workbook book;
};

TEST_F(SpillBlocked, Cases) {
    const FormulaMap all = collect_formulas(book);
    struct Case {
        const char* anchor;
        std::uint64_t rows, cols;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {"B1", 4, 1, false, "a free extent"},
        {"B1", 5, 1, false, "a styled empty cell is free"},
        {"C1", 7, 1, true, "a stored value"},
        {"C7", 1, 1, false, "the anchor's own cell never blocks"},
        {"G1", 1, 2, true, "a merged range overlaps"},
        {"G3", 1, 2, false, "beside the merged range"},
        {"L3", 1, 1, true, "an anchor inside a table, even 1 x 1"},
        {"M3", 1, 1, false, "beside the table"},
        {"A19", 2, 1, true, "the formula cell A20 is occupied"},
        {"A20", 2, 1, false, "its own earlier spill"},
        {"A20", 4, 2, false, "its own earlier spill, grown into free cells"},
        {"B21", 1, 1, false, "no spilled value under the extent"},
        {"D19", 2, 1, true, "a value spilled by C20, which is not recalculated"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blocked(all, c.anchor, c.rows, c.cols), c.expected) << c.why;
    // The grid's last row: a 2 x 1 array there does not fit.
    const std::uint32_t last = kLastRow;
    EXPECT_TRUE(spill_blocked(book, all, CellKey{0, last, 0}, 2, 1));
    EXPECT_FALSE(spill_blocked(book, all, CellKey{0, last, 0}, 1, 1));
    EXPECT_TRUE(spill_blocked(book, all, CellKey{0, 0, kLastCol}, 1, 2));
    // A sheet index out of range blocks nothing.
    EXPECT_FALSE(blocked(all, "C1", 9, 9, 4));
}

TEST_F(SpillBlocked, EarlierSpillBlocksUnlessItsAnchorIsRecalculated) {
    // Nothing is stored at A21:A22, but A20 spilled values there earlier.
    const FormulaMap all = collect_formulas(book);
    FormulaMap::Builder other_formula;
    other_formula.add(CellKey{0, 0, 25});  // some other formula cell
    const FormulaMap others = std::move(other_formula).build();
    const FormulaMap none;
    const CellKey a21{0, 20, 0};
    EXPECT_FALSE(spill_blocked(book, all, a21, 2, 1))
        << "A20 is recalculated: its array is about to go";
    EXPECT_TRUE(spill_blocked(book, others, a21, 2, 1)) << "A20 keeps its spill";
    EXPECT_TRUE(spill_blocked(book, none, a21, 2, 1))
        << "an evaluate-only call recalculates nothing";
    // An anchor's own earlier spill never blocks it, whatever the map holds.
    EXPECT_FALSE(spill_blocked(book, others, CellKey{0, 19, 0}, 3, 1));
}

TEST(SpillRange, OfFormulaCellsAndStoredSpills) {
    model::Workbook book = range_testing::book({"Sheet1"});
    put_formula(book, 0, "A1", "={1,2;3,4;5,6}");
    put_formula(book, 0, "D1", "=1+1");
    put(book, 0, "F1", 1);
    range_testing::put_spill_range(book, 0, "F1:F4");
    put_formula(book, 0, "H1", "={1;2}");
    put(book, 0, "H2", 5);  // blocks H1's array
    range_testing::Pass pass(book);
    CalcHost& host = pass.host;
    EXPECT_EQ(host.spill_range(0, 0, 0), range("A1:B3"));
    EXPECT_EQ(host.spill_range(0, 0, 3), std::nullopt);
    EXPECT_EQ(host.spill_range(0, 0, 5), range("F1:F4"));
    EXPECT_EQ(host.spill_range(0, 0, 7), std::nullopt);
    EXPECT_EQ(host.spill_range(0, 5, 5), std::nullopt);
    EXPECT_EQ(host.spill_range(4, 0, 5), std::nullopt);
    // Asking evaluated the formula cells of the pass.
    EXPECT_TRUE(host.memo.contains(CellKey{0, 0, 3}));
    EXPECT_EQ(range_testing::value_text(*host.memo.find(CellKey{0, 0, 7})), "#SPILL!");
}

}  // namespace
}  // namespace calvix::calc
