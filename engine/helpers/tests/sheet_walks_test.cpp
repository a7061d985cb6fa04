// Walks over cells, ranges and names.
#include "engine/helpers/sheet_walks.h"

#include <gtest/gtest.h>

#include "model/workbook.h"

namespace calvix::engine {
namespace {

using model::Cell;
using model::Formula;
using model::FormulaPtr;

// The value is left empty and the style is 0, so a cell built here is found by its formula alone.
Cell formula(std::string_view text) {
    return Cell{Value(), FormulaPtr::make(Formula::from_text(text)), 0};
}

TEST(SheetWalks, FormulaCellsAndStoredCellsInRowMajorOrder) {
    model::Sheet sheet("S");
    // A3 is stored before B2 on purpose: the order expected below comes from the positions, not
    // from the order of insertion.
    ASSERT_TRUE(sheet.set_cell(2, 0, formula("=1")));                  // A3
    ASSERT_TRUE(sheet.set_cell(1, 1, formula("=2")));                  // B2
    ASSERT_TRUE(sheet.set_cell(1, 0, Cell{Value::number(1), {}, 0}));  // value only
    ASSERT_TRUE(sheet.set_cell(200, 3, Cell{Value(), {}, 4}));         // style only
    const auto formulas = formula_cells(sheet);
    ASSERT_EQ(formulas.size(), 2u);
    EXPECT_EQ(formulas[0].first, (CellRef{1, 1}));
    EXPECT_EQ(formulas[1].first, (CellRef{2, 0}));
    // Comparing the pointers shows that the list refers to the sheet's own formula object and not
    // to an equal copy.
    EXPECT_EQ(formulas[0].second.get(), sheet.cells().get(1, 1)->formula.get());  // shared

    // All four kinds of entry count as stored, the style-only cell in row 201 included, whereas
    // formula_cells passes over the last two.
    EXPECT_EQ(stored_cells_in_range(sheet, RangeRef{{0, 0}, {300, 5}}),
              (std::vector<CellRef>{{1, 0}, {1, 1}, {2, 0}, {200, 3}}));
    EXPECT_TRUE(stored_cells_in_range(sheet, RangeRef{{1000, 0}, {2000, 5}}).empty());
    EXPECT_TRUE(formula_cells(model::Sheet("empty")).empty());
}

TEST(SheetWalks, RangeValuesIncludeSpillsAndEmpties) {
    model::Sheet sheet("S");
    ASSERT_TRUE(sheet.set_cell(1, 1, Cell{Value::number(5), {}, 0}));
    // No cell is stored at C3, so its 7 can come only from the spill map.
    sheet.spill_values.write()[CellRef{2, 2}] = Value::number(7);
    const auto values = range_values(sheet, RangeRef{{1, 1}, {2, 2}});
    // One value per position, row by row, with empties filling the gaps: B2, C2, B3, C3. A caller
    // can therefore find a value by its offset in the range.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].as_number(), 5);
    EXPECT_TRUE(values[1].is_empty());
    EXPECT_TRUE(values[2].is_empty());
    EXPECT_EQ(values[3].as_number(), 7);
}

TEST(SheetWalks, RangeLists) {
    const RangeRef r{{5, 5}, {9, 9}};
    const std::vector<RangeRef> ranges = {
        RangeRef{{0, 0}, {5, 5}},    // corner cell shared
        RangeRef{{0, 0}, {4, 20}},   // ends on the row above
        RangeRef{{10, 5}, {12, 9}},  // starts below
        RangeRef{{6, 9}, {6, 30}},
    };
    // Bounds are inclusive. The first range shares only the cell {5, 5} and the last only column 9
    // of row 6; ranges ending on row 4 or starting on row 10 just miss rows 5 to 9.
    EXPECT_EQ(ranges_intersecting(ranges, r), (std::vector<RangeRef>{ranges[0], ranges[3]}));
    const std::vector<RangeRef> merges = {RangeRef{{3, 0}, {3, 0}}, RangeRef{{2, 0}, {4, 1}},
                                          RangeRef{{3, 2}, {3, 4}}, RangeRef{{4, 0}, {6, 0}}};
    // The first entry lies on row 3 but covers a single cell, so it is left out. The second spans
    // rows 2 to 4 and is found although it starts above; the last starts on row 4.
    EXPECT_EQ(merges_on_row(merges, 3), (std::vector<RangeRef>{merges[1], merges[2]}));
}

TEST(SheetWalks, RowNeedsMeasuring) {
    model::StyleTable styles = model::StyleTable::default_table();
    model::Style big, wrap, small;
    big.font.size = 11.5f;
    wrap.align.wrap = true;
    small.font.size = 11.0f;
    // Bold at size 11 must not trigger measuring, while 11.5 or wrapping does.
    small.font.bold = true;
    const auto b = styles.intern(big), w = styles.intern(wrap), s = styles.intern(small);
    model::Sheet sheet("S");
    ASSERT_TRUE(sheet.set_cell(0, 3, Cell{Value::number(1), {}, s}));
    // This cell has no value, yet its large font alone makes row 1 need measuring.
    ASSERT_TRUE(sheet.set_cell(1, 3, Cell{Value(), {}, b}));
    ASSERT_TRUE(sheet.set_cell(2, 9, Cell{Value::number(1), {}, w}));
    ASSERT_TRUE(sheet.set_cell(3, 0, Cell{Value::number(1), {}, 99}));  // past the end: style 0
    EXPECT_FALSE(row_needs_measuring(sheet, 0, styles));
    EXPECT_TRUE(row_needs_measuring(sheet, 1, styles));
    EXPECT_TRUE(row_needs_measuring(sheet, 2, styles));
    EXPECT_FALSE(row_needs_measuring(sheet, 3, styles));
    // Row 4 holds no cells at all, so there is nothing to measure.
    EXPECT_FALSE(row_needs_measuring(sheet, 4, styles));
    styles.styles[0].font.size = 14;  // the first style judges the index past the end
    EXPECT_TRUE(row_needs_measuring(sheet, 3, styles));
}

TEST(SheetWalks, WorkbookLists) {
    model::Workbook wb;
    ASSERT_TRUE(wb.add_sheet("Two"));
    ASSERT_TRUE(wb.sheet_mut(1).set_cell(0, 0, Cell{Value::number(3), {}, 0}));
    // Results follow the order of this list, not that of the sheets. The workbook has sheets 0 and
    // 1 only, so index 2 names no sheet and gives an empty value instead of failing.
    const SheetCell cells[] = {{1, {0, 0}}, {0, {0, 0}}, {2, {0, 0}}};
    const auto values = values_at_cells(wb, cells);
    EXPECT_EQ(values[0].as_number(), 3);
    EXPECT_TRUE(values[1].is_empty());
    EXPECT_TRUE(values[2].is_empty());
    EXPECT_EQ(sheet_names(wb), (std::vector<std::string>{"Sheet1", "Two"}));

    model::Table with, without, reversed;
    with.range = RangeRef{{1, 1}, {5, 3}};
    with.header_row = true;
    without.range = RangeRef{{1, 5}, {5, 6}};
    // The corners are stored with their columns swapped, 4 before 2; the header range must still
    // come out as columns 2 to 4 of row 7, the top row.
    reversed.range = RangeRef{{7, 4}, {9, 2}};
    reversed.header_row = true;
    wb.sheet_mut(1).tables.write() = {with, without, reversed};
    // One entry for each table with a header row, in table order. The second table has header_row
    // unset and adds nothing.
    EXPECT_EQ(table_header_rows(wb), (std::vector<SheetRange>{{1, RangeRef{{1, 1}, {1, 3}}},
                                                              {1, RangeRef{{7, 2}, {7, 4}}}}));
}

}  // namespace
}  // namespace calvix::engine
