// Fill and move targets, resize texts, heading selections and the edge scroll.
#include "ui/grid_selection/drag_targets.h"

#include <gtest/gtest.h>

#include "core/limits.h"

namespace calvix::ui::grid {
namespace {

// The parse result is dereferenced unchecked, so the texts passed here must be valid ranges.
RangeRef range(std::string_view text) {
    return *parse_range_ref(text);
}
// Runs from row 0 to kLastRow, which is what makes the code under test take it for whole columns.
// The numbers are zero-based: cols(1, 3) is B:D.
RangeRef cols(std::uint32_t a, std::uint32_t b) {
    return RangeRef{CellRef{0, a}, CellRef{kLastRow, b}};
}
RangeRef rows(std::uint32_t a, std::uint32_t b) {
    return RangeRef{CellRef{a, 0}, CellRef{b, kLastCol}};
}

TEST(DragTargets, FillTargetFollowsTheLargerOvershoot) {
    struct Case {
        const char* source;
        std::uint32_t row, col;
        const char* target;
    };
    // Pointer cells are zero-based, so row 9 is the row that A1 notation calls 10. The second case
    // lies 4 rows above its source and 0 columns beside it, so the start moves up and column B
    // stays.
    for (const Case& c : {Case{"A1:A3", 9, 0, "A1:A10"}, Case{"B5:B7", 0, 1, "B1:B7"},
                          Case{"B2:B3", 5, 4, "B2:B6"},     // more rows than columns
                          Case{"B2:B2", 4, 3, "B2:B5"},     // equal overshoot: down
                          Case{"B2:B3", 3, 6, "B2:G3"},     // sideways
                          Case{"C3:D4", 3, 0, "A3:D4"},     // leftwards
                          Case{"A1:C3", 1, 1, "A1:C3"}}) {  // inside: the source
        SCOPED_TRACE(c.source);
        EXPECT_EQ(fill_target(range(c.source), c.row, c.col).to_a1(), c.target);
    }
}

TEST(DragTargets, MoveTargetKeepsTheGrabOffsetOnTheGrid) {
    EXPECT_EQ(move_target(range("B2:C3"), CellRef{2, 2}, 3, 3), (CellRef{2, 2}));
    // The unclamped row and column would be 0 + 1 - 2 = -1, so this checks the lower limit.
    EXPECT_EQ(move_target(range("B2:C3"), CellRef{2, 2}, 0, 0), (CellRef{0, 0}));
    // The grabbed cell is the source's own top-left cell, so the target is simply the cell under
    // the pointer.
    EXPECT_EQ(move_target(range("B2:C3"), CellRef{1, 1}, kLastRow, kLastCol),
              (CellRef{kLastRow, kLastCol}));
}

TEST(DragTargets, ResizeToasts) {
    EXPECT_EQ(column_width_toast(64), "Width: 8.43 (64 pixels)");
    // 12 and 13 sit on either side of the switch between the formulas: 12 / 12 = 1.00 and (13 - 5)
    // / 7 = 1.14.
    EXPECT_EQ(column_width_toast(12), "Width: 1.00 (12 pixels)");
    EXPECT_EQ(column_width_toast(13), "Width: 1.14 (13 pixels)");
    EXPECT_EQ(column_width_toast(0), "Width: 0.00 (0 pixels)");
    EXPECT_EQ(column_width_toast(2000.5f), "Width: 285.07 (2001 pixels)");
    EXPECT_EQ(row_height_toast(20), "Height: 15.00 (20 pixels)");
    // 20.5 × 0.75 = 15.375 is shown with two decimals, while the pixel count is rounded by itself
    // to 21.
    EXPECT_EQ(row_height_toast(20.5f), "Height: 15.38 (21 pixels)");
}

TEST(DragTargets, ResizedLinesFollowWholeLineSelections) {
    const std::vector<RangeRef> whole = {cols(1, 3), cols(5, 5)};
    // Only B:D holds column 3, yet F:F comes along because it is a whole-column range too.
    EXPECT_EQ(resized_columns(whole, 3), "B:D,F:F");
    EXPECT_EQ(resized_columns(whole, 7), "H:H");
    // The range covers column D but not all its rows, so the dragged column goes alone.
    EXPECT_EQ(resized_columns(std::vector<RangeRef>{range("B2:D9")}, 3), "D:D");
    EXPECT_EQ(resized_rows(std::vector<RangeRef>{rows(2, 4), rows(8, 8)}, 3), "3:5,9:9");
    EXPECT_EQ(resized_rows(std::vector<RangeRef>{range("A3:C5")}, 6), "7:7");
}

TEST(DragTargets, HeaderSelectionTogglesAndAppends) {
    struct Case {
        std::vector<RangeRef> ranges;
        RangeRef pressed;
        bool add;
        std::vector<std::string> list;
    };
    // In order: a range toggled out of two, a sole range that stays, an absent one appended, and a
    // plain press that replaces the whole list.
    for (const Case& c : {Case{{cols(1, 1), cols(2, 2)}, cols(2, 2), true, {"B:B"}},
                          Case{{cols(2, 2)}, cols(2, 2), true, {"C:C"}},
                          Case{{range("A1")}, cols(2, 2), true, {"A1", "C:C"}},
                          Case{{range("A1"), cols(4, 4)}, cols(2, 2), false, {"C:C"}}}) {
        EXPECT_EQ(header_selection(c.ranges, c.pressed, c.add), c.list);
    }
}

TEST(DragTargets, EdgeScrollAndFreezeCell) {
    // The margins put the limits at x 112 and 876 and at y 62 and 626. The point (880, 640) is
    // past two of them and scrolls both ways at once.
    const ScreenRect cells{100, 50, 900, 650};
    EXPECT_EQ(edge_scroll_step(cells, 105, 300), (std::pair<float, float>{-30, 0}));
    EXPECT_EQ(edge_scroll_step(cells, 880, 640), (std::pair<float, float>{30, 20}));
    EXPECT_EQ(edge_scroll_step(cells, 500, 55), (std::pair<float, float>{0, -20}));
    EXPECT_EQ(edge_scroll_step(cells, 500, 300), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(freeze_cell(2, 3), "C4");
    EXPECT_EQ(freeze_cell(0, 0), "A1");
}

}  // namespace
}  // namespace calvix::ui::grid
