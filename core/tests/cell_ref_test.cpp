// core/tests/cell_ref_test.cpp — tests of column letters and the A1 text of
// cells and ranges.
#include "core/cell_ref.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "core/limits.h"

namespace calvix {
namespace {

// The letters have no zero digit: A to Z stand for 1 to 26, so Z is followed by AA. For XFD that
// gives 24 * 676 + 6 * 26 + 4 = 16384, which is index 16383 counted from zero. The last row is the
// largest 32-bit index; its one-based number, 4294967296, no longer fits in 32 bits, so adding one
// in that type would wrap to 0.
TEST(ColumnLettersTest, BijectiveBase26) {
    struct Case {
        std::uint32_t col;
        std::string_view letters;
    };
    const Case cases[] = {
        {0, "A"},
        {25, "Z"},
        {26, "AA"},
        {51, "AZ"},
        {52, "BA"},
        {701, "ZZ"},
        {702, "AAA"},
        {16383, "XFD"},
        {16384, "XFE"},  // past the grid still converts
        {4294967295u, "MWLQKWV"},
    };
    for (const Case& c : cases) EXPECT_EQ(column_letters(c.col), c.letters) << c.col;
}

TEST(ColumnLettersTest, RoundTripsEveryColumnOfTheGrid) {
    for (std::uint32_t col = 0; col < kMaxCols; ++col) {
        // parse_cell_ref refuses bare letters, so a row number is added to make a whole reference.
        const auto cell = parse_cell_ref(column_letters(col) + "1");
        // ASSERT stops at the first bad column instead of reporting thousands, and keeps the next
        // line from reading an empty optional.
        ASSERT_TRUE(cell) << col;
        ASSERT_EQ(cell->col, col);
    }
}

TEST(CellRefTest, ToA1) {
    // CellRef holds the row first and counts both from zero, while the text puts the column first
    // and counts rows from one: {6, 2} is column C, row 7. The parentheses around the braces are
    // needed because the macro would otherwise split its arguments at the inner comma.
    EXPECT_EQ((CellRef{6, 2}).to_a1(), "C7");
    EXPECT_EQ((CellRef{0, 0}).to_a1(), "A1");
    EXPECT_EQ((CellRef{kLastRow, kLastCol}).to_a1(), "XFD1048576");
}

TEST(CellRefTest, ToAbsoluteA1PutsADollarBeforeLettersAndRow) {
    EXPECT_EQ((CellRef{2, 1}).to_absolute_a1(), "$B$3");
    EXPECT_EQ((CellRef{0, 16383}).to_absolute_a1(), "$XFD$1");
}

TEST(CellRefTest, OrdersByRowThenColumn) {
    // The row decides before the column: F1 comes before A2 although its column is further right.
    EXPECT_LT((CellRef{0, 5}), (CellRef{1, 0}));
    EXPECT_LT((CellRef{1, 0}), (CellRef{1, 1}));
    EXPECT_EQ((CellRef{3, 4}), (CellRef{3, 4}));
}

TEST(ParseCellRefTest, ReadsWholeText) {
    struct Case {
        std::string_view text;
        std::optional<CellRef> cell;
    };
    // A reference is one to three letters and one to seven digits, with at most one dollar sign
    // before each part, and nothing may be left over. "A0" fails because rows count from one;
    // "XFE1" and "A1048577" lie one step outside the grid.
    const Case cases[] = {
        {"a1", CellRef{0, 0}},
        {"$B$3", CellRef{2, 1}},
        {"B$3", CellRef{2, 1}},
        {"$B3", CellRef{2, 1}},
        {"XFD1048576", CellRef{kLastRow, kLastCol}},
        {"A007", CellRef{6, 0}},
        {"A0001234", CellRef{1233, 0}},
        {"A00012345", std::nullopt},  // leading zeros count towards the seven digits
        {"XFE1", std::nullopt},
        {"A0", std::nullopt},
        {"A1048577", std::nullopt},
        {"AAAA1", std::nullopt},
        {"A12345678", std::nullopt},
        {"A1 ", std::nullopt},
        {" A1", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"A", std::nullopt},
        {"1", std::nullopt},
        {"A$", std::nullopt},
        {"$$A1", std::nullopt},
        {"A$$1", std::nullopt},
        {"A1:B2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_cell_ref(c.text), c.cell) << c.text;
}

TEST(ParseCellRefTest, PrefixGivesFlagsAndRest) {
    struct Case {
        std::string_view text;
        // The column comes before the row here, the reverse of CellRef: "$C$7" is 2, 6.
        std::uint32_t col, row;
        bool col_abs, row_abs;
        std::string_view rest;
    };
    // Reading ends where the digits end and the remainder is handed back untouched, even when it
    // could not follow a cell in a formula, as in "A1B". The two flags are independent: "c$7"
    // fixes the row only.
    const Case cases[] = {
        {"A1 ", 0, 0, false, false, " "},
        {"$C$7+1", 2, 6, true, true, "+1"},
        {"c$7", 2, 6, false, true, ""},
        {"$XFD1048576:A1", kLastCol, kLastRow, true, false, ":A1"},
        {"A1B", 0, 0, false, false, "B"},
        {"B2.5", 1, 1, false, false, ".5"},
    };
    for (const Case& c : cases) {
        const auto p = parse_cell_ref_prefix(c.text);
        // A missing result must end the test here, since the checks below read through p.
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->col, c.col) << c.text;
        EXPECT_EQ(p->row, c.row) << c.text;
        EXPECT_EQ(p->col_absolute, c.col_abs) << c.text;
        EXPECT_EQ(p->row_absolute, c.row_abs) << c.text;
        EXPECT_EQ(p->rest, c.rest) << c.text;
    }
    // A fourth letter or an eighth digit fails instead of stopping early.
    for (std::string_view text : {"ABCD1", "A12345678", "XFE1x", " A1", "A0x"}) {
        // Grid limits apply to a prefix as well: "XFE1x" is past the last column and "A0x" names
        // row zero, so neither yields a cell with a rest.
        EXPECT_FALSE(parse_cell_ref_prefix(text)) << text;
    }
}

TEST(ParseRangeRefTest, Cases) {
    struct Case {
        std::string_view text;
        std::optional<RangeRef> range;
    };
    // Whole columns have no form of their own: "A:C" is stored as the rectangle from the first row
    // to the last, equal to what "A1:C1048576" describes.
    const RangeRef all_rows_a_to_c{{0, 0}, {kLastRow, 2}};
    // Rows and columns are put in order separately. "A2:B1" has the corners {1, 0} and {0, 1};
    // swapping them whole would leave the columns reversed, while taking the smaller and larger of
    // each gives {0, 0} to {1, 1}. Both ends must be of one sort, so "A1:B" and "A:1" fail, and a
    // lone "A" or "5" needs its colon. 4294967297 is 2^32 + 1: cut to 32 bits it would be 1 and
    // pass as a valid row.
    const Case cases[] = {
        {" B2:A1 ", RangeRef{{0, 0}, {1, 1}}},
        {"A2:B1", RangeRef{{0, 0}, {1, 1}}},  // corners put in order, not just swapped
        {"$A$1:$C$4", RangeRef{{0, 0}, {3, 2}}},
        {"B3", RangeRef{{2, 1}, {2, 1}}},
        {"\t$B$3\xC2\xA0", RangeRef{{2, 1}, {2, 1}}},  // Unicode white space trimmed
        {"C:A", all_rows_a_to_c},
        {"$A:$C", all_rows_a_to_c},
        {"a:c", all_rows_a_to_c},
        {"XFD:XFD", RangeRef{{0, kLastCol}, {kLastRow, kLastCol}}},
        {"$3:$1", RangeRef{{0, 0}, {2, kLastCol}}},
        {"5:5", RangeRef{{4, 0}, {4, kLastCol}}},
        {"1048576:1", RangeRef{{0, 0}, {kLastRow, kLastCol}}},
        {"0001:2", RangeRef{{0, 0}, {1, kLastCol}}},
        {"A:XFE", std::nullopt},
        {"0:5", std::nullopt},
        {"1:1048577", std::nullopt},
        {"1:4294967297", std::nullopt},  // does not fit in 32 bits
        {"A1:B", std::nullopt},
        {"A:1", std::nullopt},
        {"A1:B2:C3", std::nullopt},
        {"A", std::nullopt},
        {"5", std::nullopt},
        {"A1 :B2", std::nullopt},  // nothing inside is trimmed
        {"$$A:B", std::nullopt},
        {":", std::nullopt},
        {"A1:", std::nullopt},
        {"", std::nullopt},
        {"Sheet1!A1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_range_ref(c.text), c.range) << c.text;
}

TEST(RangeRefTest, ToA1) {
    struct Case {
        RangeRef range;
        std::string_view a1;
    };
    // Full height gives letters only and full width gives row numbers only. The whole grid is
    // both, and is written by its corners. A range one column short of full width,
    // "A2:XFC1048576", falls back to corners too. A single cell has no colon, but a single whole
    // column keeps it: "B:B".
    const Case cases[] = {
        {*parse_range_ref("C:A"), "A:C"},
        {RangeRef{{0, 1}, {kLastRow, 1}}, "B:B"},
        {RangeRef{{2, 1}, {2, 1}}, "B3"},
        {RangeRef{{0, 0}, {3, 2}}, "A1:C4"},
        {RangeRef{{4, 0}, {4, kLastCol}}, "5:5"},
        {RangeRef{{1, 0}, {4, kLastCol}}, "2:5"},
        {RangeRef{{0, 0}, {kLastRow, kLastCol}}, "A1:XFD1048576"},
        {RangeRef{{0, 1}, {kLastRow, kLastCol}}, "B:XFD"},
        {RangeRef{{1, 0}, {kLastRow, kLastCol - 1}}, "A2:XFC1048576"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.range.to_a1(), c.a1) << c.a1;
}

TEST(RangeRefTest, TextRoundTrips) {
    // These texts are already in the form to_a1 writes. "C:A" or "$A$1:$C$4" would parse but come
    // back as "A:C" and "A1:C4", so such spellings do not belong in this list.
    for (std::string_view text : {"A1:C4", "B3", "B:D", "2:5", "A1:XFD1048576", "XFD1048576"}) {
        const auto range = parse_range_ref(text);
        ASSERT_TRUE(range) << text;
        EXPECT_EQ(range->to_a1(), text);
    }
}

// Rectangle tests, with edges touching, one cell past an edge, and
// whole-column and whole-row ranges.
TEST(RangeRefTest, ContainsAndIntersects) {
    // Both corners belong to the range: rows 1 to 3 and columns 1 to 3, counted from zero.
    const RangeRef b2_d4{{1, 1}, {3, 3}};
    struct CellCase {
        CellRef cell;
        bool inside;
    };
    // The list type is spelled out because a range-for cannot deduce one from nested braces. The
    // four outside cells leave the range by one step each: above, below, left and right.
    for (const CellCase& c : std::initializer_list<CellCase>{{{1, 1}, true},
                                                             {{3, 3}, true},
                                                             {{2, 3}, true},
                                                             {{0, 1}, false},
                                                             {{4, 2}, false},
                                                             {{2, 0}, false},
                                                             {{2, 4}, false}}) {
        EXPECT_EQ(b2_d4.contains(c.cell), c.inside) << c.cell.to_a1();
        // The overload taking row and column must agree with the one taking a cell; swapped
        // arguments would show at {0, 1}, {4, 2}, {2, 0} or {2, 4} only if the range were not
        // square.
        EXPECT_EQ(b2_d4.contains(c.cell.row, c.cell.col), c.inside) << c.cell.to_a1();
    }
    // A contained range also intersects, so no row pairs true with false in that order.
    struct RangeCase {
        RangeRef other;
        bool contains;
        bool intersects;
    };
    const RangeRef col_c{{0, 2}, {kLastRow, 2}};
    // Index 4 is row 5, one below D4, so this range passes under B2:D4 without touching it.
    const RangeRef row_5{{4, 0}, {4, kLastCol}};
    for (const RangeCase& c : std::initializer_list<RangeCase>{
             {b2_d4, true, true},
             {RangeRef{{2, 2}, {2, 2}}, true, true},
             {RangeRef{{0, 0}, {1, 1}}, false, true},   // shares only the corner B2
             {RangeRef{{3, 3}, {9, 9}}, false, true},   // shares only D4
             {RangeRef{{4, 1}, {6, 3}}, false, false},  // just below
             {RangeRef{{1, 4}, {3, 6}}, false, false},  // just right
             {RangeRef{{0, 0}, {9, 9}}, false, true},   // around it
             {col_c, false, true},
             {row_5, false, false},
         }) {
        EXPECT_EQ(b2_d4.contains(c.other), c.contains) << c.other.to_a1();
        EXPECT_EQ(b2_d4.intersects(c.other), c.intersects) << c.other.to_a1();
        // Intersection does not depend on which range is asked, so it is checked from both sides.
        // Containment does: A1:J10 surrounds B2:D4 but is not contained in it.
        EXPECT_EQ(c.other.intersects(b2_d4), c.intersects) << c.other.to_a1();
    }
    // The last row of the grid is still part of a whole column.
    EXPECT_TRUE(col_c.contains(RangeRef{{kLastRow, 2}, {kLastRow, 2}}));
    // This range begins in column D, directly beside column C, and neighbours share no cell.
    EXPECT_FALSE(col_c.intersects(RangeRef{{0, 3}, {kLastRow, kLastCol}}));
    // A whole column and a whole row cross in one cell, here C5.
    EXPECT_TRUE(col_c.intersects(row_5));
}

}  // namespace
}  // namespace calvix
