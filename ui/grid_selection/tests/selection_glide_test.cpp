// The glide of the selection rectangle between two places.
#include "ui/grid_selection/selection_glide.h"

#include <gtest/gtest.h>

namespace calvix::ui::grid {
namespace {

// The size also caps a glide's offset: 1000 points sideways and 600 up or down.
const ScreenRect kCells{0, 0, 1000, 600};

// The row serves only to make the range differ from the last one; it is not tied to the target
// rectangle.
GlideTarget at(ScreenRect target, std::uint32_t row, double time, std::uint64_t frame) {
    GlideTarget t;
    t.document_id = 1;
    t.sheet_index = 0;
    t.range = RangeRef{CellRef{row, 0}, CellRef{row, 0}};
    t.target = target;
    t.cells = kCells;
    t.time = time;
    t.frame = frame;
    return t;
}

TEST(SelectionGlide, OneStepGlidesAndEasesOut) {
    SelectionGlide g;
    const ScreenRect a{100, 100, 164, 116}, b{100, 116, 164, 132};
    EXPECT_EQ(SelectionGlide::update(g, at(a, 0, 1.0, 1)), a);  // first target: at once
    EXPECT_FALSE(g.animating);
    // No time has passed since the start, so the whole offset of -16 still applies and the result
    // equals the old place.
    EXPECT_EQ(SelectionGlide::update(g, at(b, 1, 2.0, 2)), a);  // starts where it was
    EXPECT_TRUE(g.animating);
    // Half of the 0.12 s gone leaves 0.125 of the offset, so y0 is 116 - 2 = 114.
    const ScreenRect half = SelectionGlide::update(g, at(b, 1, 2.06, 3));
    EXPECT_FLOAT_EQ(half.y0, 116 - 16 * 0.125f);
    EXPECT_FLOAT_EQ(half.x0, 100);
    EXPECT_EQ(SelectionGlide::update(g, at(b, 1, 2.2, 4)), b);
    EXPECT_FALSE(g.animating);
}

TEST(SelectionGlide, FarJumpStartsAtMostOneCellAreaAway) {
    SelectionGlide g;
    SelectionGlide::update(g, at({10, 10, 74, 26}, 0, 1.0, 1));
    // A target far below, still reaching into the cell area's margin.
    const ScreenRect far{10, 620, 74, 636};
    // 620 is within 600 + 48, so the glide is allowed. The offset 10 - 620 = -610 is cut to -600,
    // which starts the rectangle at 20.
    const ScreenRect shown = SelectionGlide::update(g, at(far, 5000, 1.0, 2));
    EXPECT_FLOAT_EQ(shown.y0, 620 - 600);
    EXPECT_FLOAT_EQ(shown.y1, 636 - 600);
    // A target off the cell area by more than 48 points shows at once.
    SelectionGlide h;
    SelectionGlide::update(h, at({10, 10, 74, 26}, 0, 1.0, 1));
    // 5000 is past 648, so no glide starts.
    const ScreenRect gone{10, 5000, 74, 5016};
    EXPECT_EQ(SelectionGlide::update(h, at(gone, 9000, 1.0, 2)), gone);
}

TEST(SelectionGlide, JumpsWithoutAnimation) {
    const ScreenRect a{100, 100, 164, 116}, b{100, 116, 164, 132};
    struct Case {
        const char* what;
        std::uint64_t document, sheet, frame;
        bool animate;
    };
    // Each case breaks one condition of a glide; for the skipped frame, 3 - 1 = 2 is more than the
    // one frame allowed.
    for (const Case& c :
         {Case{"other sheet", 1, 1, 2, true}, Case{"other document", 2, 0, 2, true},
          Case{"a frame skipped", 1, 0, 3, true}, Case{"animations off", 1, 0, 2, false}}) {
        SCOPED_TRACE(c.what);
        SelectionGlide g;
        SelectionGlide::update(g, at(a, 0, 1.0, 1));
        // Just 0.01 s after the first update, so a glide begun by mistake could not pass for one
        // that has already ended.
        GlideTarget t = at(b, 1, 1.01, c.frame);
        t.document_id = c.document;
        t.sheet_index = c.sheet;
        t.animate = c.animate;
        EXPECT_EQ(SelectionGlide::update(g, t), b);
        EXPECT_FALSE(g.animating);
    }
}

TEST(SelectionGlide, TheSameRangeAgainKeepsTheRunningGlide) {
    SelectionGlide g;
    const ScreenRect a{100, 100, 164, 116}, b{100, 116, 164, 132};
    SelectionGlide::update(g, at(a, 0, 1.0, 1));
    SelectionGlide::update(g, at(b, 1, 1.0, 2));
    const double start = g.start_time;
    // Same range, later time: the start time must stay. If each call restarted the glide, the
    // rectangle would not advance with time.
    const ScreenRect mid = SelectionGlide::update(g, at(b, 1, 1.06, 3));
    EXPECT_EQ(g.start_time, start);
    // Strict on both sides, so the rectangle has left its old place and not yet reached the new
    // one.
    EXPECT_GT(mid.y0, 100);
    EXPECT_LT(mid.y0, 116);
}

}  // namespace
}  // namespace calvix::ui::grid
