// Pointing with the arrow keys: from the edited cell or the cell pointed
// last, clamped to the grid, stretched from the fixed corner with Shift.
#include "ui/editor/key_pointing.h"

#include <gtest/gtest.h>

#include "ui/editor/cell_editor.h"

namespace calvix::ui {
namespace {

CellEditor formula_at(std::uint32_t row, std::uint32_t col) {
    CellEditor e;
    e.text = "=";
    e.caret = e.anchor = 1;
    e.row = row;
    e.col = col;
    return e;
}

TEST(PointWithArrowKeys, MovesFromTheLastPointedCellAndStaysOnTheGrid) {
    CellEditor e = formula_at(0, 0);
    point_with_arrow_keys(e, -1, -1, false, 0);
    EXPECT_EQ(e.text, "=A1");
    point_with_arrow_keys(e, 1, 2, false, 0);
    EXPECT_EQ(e.text, "=C2");
    CellEditor edge = formula_at(1048575, 16383);
    point_with_arrow_keys(edge, 5, 5, false, 0);
    EXPECT_EQ(edge.text, "=XFD1048576");
}

TEST(PointWithArrowKeys, ShiftStretchesFromTheFixedCorner) {
    CellEditor e = formula_at(4, 1);  // B5
    point_with_arrow_keys(e, 1, 0, false, 0);
    EXPECT_EQ(e.text, "=B6");
    point_with_arrow_keys(e, 1, 0, true, 0);
    EXPECT_EQ(e.text, "=B6:B7");
    point_with_arrow_keys(e, 0, 1, true, 0);
    EXPECT_EQ(e.text, "=B6:C7");
    point_with_arrow_keys(e, -3, 0, true, 0);
    EXPECT_EQ(e.text, "=B4:C6");
}

}  // namespace
}  // namespace calvix::ui
