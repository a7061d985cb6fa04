// engine/tests/cell_batch_test.cpp — cells written as a batch, band by band,
// end as set_cell one by one would leave them: merges beside stored cells,
// single writes into big bands, blanks that empty a band, other orders,
// non-finite numbers, pictures and positions off the grid.
#include "engine/command_families/edit/cell_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/limits.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {
namespace {

using model::Cell;

// Writes the same cells twice, once with set_cell one at a time and once through a CellBatch, and
// requires the two sheets to end alike. Both start from table_sheet, and cases() supplies the
// lists of writes, chosen for where they fall among the stored cells. The comparison covers cell
// contents, the number of cells, the list of bands and the places of pictures. A copy taken before
// the batch shows that sheets sharing the same bands are not changed along with it.
Cell num(double x, std::uint32_t style = 0) {
    return Cell{Value::number(x), {}, style};
}

model::CellPicturePtr picture() {
    return model::CellPicturePtr::make(model::CellPicture{{}, "image/png", "p"});
}

// A table in A1:J200, a formula, a styled empty cell and two pictures.
model::Sheet table_sheet() {
    model::Sheet sheet("Data");
    // The value r * 10 + c differs for every position, so a cell that lands in the wrong place
    // shows up in the comparison.
    for (std::uint32_t r = 0; r < 200; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) (void)sheet.set_cell(r, c, num(r * 10 + c));
    (void)sheet.set_cell(
        5, 12,
        Cell{Value::number(2), model::FormulaPtr::make(model::Formula::from_text("1+1")), 0});
    (void)sheet.set_cell(70, 11, Cell{Value(), {}, 3});
    (void)sheet.set_cell_picture(63, 11, picture());
    (void)sheet.set_cell_picture(150, 20, picture());
    return sheet;
}

std::vector<CellRef> picture_places(const model::Sheet& sheet) {
    std::vector<CellRef> places;
    // Needs a sheet that has pictures, since cell_pictures is dereferenced unchecked. Only the
    // places are compared, not the pictures themselves.
    for (const auto& [at, p] : *sheet.cell_pictures) places.push_back(at);
    return places;
}

struct Write {
    CellRef at;
    Cell cell;
};

struct Case {
    const char* name;
    std::vector<Write> writes;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    Case beside{"a block beside the table, across bands", {}};
    // Columns 11 to 13 start past the table's last column, 9, but cross the formula at (5, 12),
    // the styled empty cell at (70, 11) and the picture at (63, 11), so old content is met as well
    // as free space.
    for (std::uint32_t r = 0; r < 150; ++r)
        for (std::uint32_t c = 11; c < 14; ++c)
            beside.writes.push_back({{r, c}, num(-double(r * 100 + c), c == 12 ? 2 : 0)});
    out.push_back(std::move(beside));

    Case over{"over the table, blanks among the values", {}};
    for (std::uint32_t r = 60; r < 130; ++r)
        for (std::uint32_t c = 2; c < 6; ++c)
            over.writes.push_back({{r, c}, (r + c) % 3 == 0 ? Cell{} : num(0.5 + r)});
    out.push_back(std::move(over));

    out.push_back(
        {"a few cells into big bands", {{{3, 4}, num(7)}, {{64, 30}, num(8)}, {{199, 9}, Cell{}}}});

    Case emptied{"blanks emptying whole bands", {}};
    for (std::uint32_t r = 128; r < 200; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) emptied.writes.push_back({{r, c}, Cell{}});
    // This place holds just a picture and no value, so the blank meets a position without table
    // data.
    emptied.writes.push_back({{150, 20}, Cell{}});
    // Row 900 lies far below all stored cells, so here a blank is written where there is nothing
    // to remove.
    emptied.writes.push_back({{900, 1}, Cell{}});
    out.push_back(std::move(emptied));

    Case transposed{"column by column, as a transposed paste adds them", {}};
    // With columns outermost, the row falls from 139 back to 40 at each new column, so writes do
    // not arrive in row order.
    for (std::uint32_t c = 0; c < 12; ++c)
        for (std::uint32_t r = 40; r < 140; ++r) transposed.writes.push_back({{r, c}, num(c - r)});
    out.push_back(std::move(transposed));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Case non_finite{"non-finite numbers in a merged band and a single write", {}};
    for (std::uint32_t r = 0; r < 64; ++r)
        for (std::uint32_t c = 0; c < 10; ++c)
            non_finite.writes.push_back({{r, c}, num(c == 3 ? nan : c == 4 ? inf : r)});
    non_finite.writes.push_back({{190, 3}, num(-inf)});
    out.push_back(std::move(non_finite));
    return out;
}

TEST(CellBatchTest, EndsAsCellsSetOneByOne) {
    for (Case& c : cases()) {
        model::Sheet expected = table_sheet();
        // Copies each cell, and must run before the batch loop, which moves the cells out of the
        // same list.
        for (const Write& w : c.writes) ASSERT_TRUE(expected.set_cell(w.at.row, w.at.col, w.cell));
        model::Sheet sheet = table_sheet();
        const model::Sheet before = sheet;  // shares the bands
        CellBatch batch(sheet);
        for (Write& w : c.writes) ASSERT_TRUE(batch.add(w.at, std::move(w.cell))) << c.name;
        // The sheet is compared only after finish(), which ends the batch.
        batch.finish();
        EXPECT_TRUE(model::CellStore::diff(sheet.cells(), expected.cells()).empty()) << c.name;
        EXPECT_EQ(sheet.cells().len(), expected.cells().len()) << c.name;
        // Checked apart from the contents, so that a band left behind with no cells in it would
        // also be noticed.
        EXPECT_EQ(sheet.cells().band_numbers(), expected.cells().band_numbers()) << c.name;
        EXPECT_EQ(picture_places(sheet), picture_places(expected)) << c.name;
        // `before` must still equal a newly built table: writing through the batch may not reach a
        // copy made earlier.
        EXPECT_TRUE(model::CellStore::diff(before.cells(), table_sheet().cells()).empty())
            << c.name;
    }
}

TEST(CellBatchTest, PositionOffTheGridIsRefusedAsSetCellRefusesIt) {
    model::Sheet sheet = table_sheet();
    CellBatch batch(sheet);
    // kLastRow is the last valid row, so one more is the first position off the grid. The error
    // must equal the one set_cell gives for the same place.
    const model::CellWrite refused = batch.add({kLastRow + 1, 0}, num(1));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), sheet.set_cell(kLastRow + 1, 0, num(1)).error());
    EXPECT_FALSE(batch.add({0, kLastCol + 1}, num(1)));
}

}  // namespace
}  // namespace calvix::engine
