// The selection overlay: tint bands, the frame and its cut, the fill
// handle, reference boxes and the fill preview, read back from the frame's
// draw data at known points.
#include "ui/grid/interact/selection_overlay.h"

#include <gtest/gtest.h>

#include "pointer_fixture.h"
#include "ui/grid/tests/draw_probe.h"

namespace calvix::ui::grid::test {
namespace {

constexpr unsigned kGreen = 0x107C41;
constexpr unsigned kWhite = 0xFFFFFF;

TEST(SelectionOverlay, FillBandsLeaveTheActiveAreaClear) {
    const ScreenRect block{0, 0, 300, 100};
    // Active cell in the middle: four bands.
    auto bands = selection_fill_rects(std::vector<ScreenRect>{block}, ScreenRect{100, 40, 200, 60});
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[0], (ScreenRect{0, 0, 300, 40}));
    EXPECT_EQ(bands[1], (ScreenRect{0, 60, 300, 100}));
    EXPECT_EQ(bands[2], (ScreenRect{0, 40, 100, 60}));
    EXPECT_EQ(bands[3], (ScreenRect{200, 40, 300, 60}));
    // At a corner: two.
    bands = selection_fill_rects(std::vector<ScreenRect>{block}, ScreenRect{0, 0, 100, 20});
    EXPECT_EQ(bands.size(), 2u);
    // Apart: the whole rectangle; overlapping ranges are tinted twice.
    bands =
        selection_fill_rects(std::vector<ScreenRect>{block, block}, ScreenRect{400, 0, 450, 20});
    EXPECT_EQ(bands.size(), 2u);
}

TEST(SelectionOverlay, FrameBarsAreCutFourPointsOutsideTheClip) {
    const auto bars = frame_bars(ScreenRect{100, 100, 500, 300}, ScreenRect{0, 0, 200, 1000});
    ASSERT_EQ(bars.size(), 3u);  // the right bar lies beyond the clip
    for (const ScreenRect& b : bars) EXPECT_LE(b.x1, 204);
    EXPECT_TRUE(frame_bars(ScreenRect{0, 0, INFINITY, 1}, ScreenRect{0, 0, 9, 9}).empty());
}

TEST(SelectionOverlay, SingleCellHasFrameAndHandleButNoTint) {
    PointerFixture f;
    f.select("B2");
    f.frames(2);
    const ScreenRect b2 = f.rect("B2");
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(b2.x0, (b2.y0 + b2.y1) / 2)), kGreen);
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(b2.x1 + 2.5f, b2.y1 + 2.5f)), kGreen);
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(b2.x0 + 10, b2.y0 + 5)), kWhite);
    // While a cell is edited, no fill handle.
    f.app.begin_cell_edit(std::string("x"), false);
    f.frames(2);
    EXPECT_NE(rgb_at(f.last_draw, ImVec2(b2.x1 + 2.5f, b2.y1 + 2.5f)), kGreen);
}

TEST(SelectionOverlay, TwoRangesOutlineTheActiveCell) {
    PointerFixture f;
    f.run("selection.set", Json{{"range", "B2:C3,E5:F6"}, {"active", "B2"}});
    f.frames(2);
    const ScreenRect b2 = f.rect("B2"), f6 = f.rect("F6");
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(b2.x0 + 0.5f, (b2.y0 + b2.y1) / 2)), kGreen);
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(f6.x1, (f6.y0 + f6.y1) / 2)), kGreen);
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(f6.x1 + 2.5f, f6.y1 + 2.5f)), kGreen);
}

TEST(SelectionOverlay, ReferenceBoxesOfTheEditedFormula) {
    PointerFixture f;
    f.select("A1");
    f.app.begin_cell_edit(std::string("=C4+Other!C6"), false);
    f.frames(2);
    const ScreenRect c4 = f.rect("C4"), c6 = f.rect("C6");
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(c4.x0 + 0.75f, (c4.y0 + c4.y1) / 2)), 0x2E6FD8u);
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(c4.x0 + 0.5f, c4.y0 + 0.5f)), 0x2E6FD8u);
    // The other sheet's reference is not drawn here.
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(c6.x0 + 0.75f, (c6.y0 + c6.y1) / 2)), 0xFFFFFFu);
}

TEST(SelectionOverlay, FillPreviewIsDashedGrey) {
    PointerFixture f;
    f.select("B2");
    f.frame();
    const ScreenRect b2 = f.rect("B2");
    f.press(ImVec2(b2.x1, b2.y1));
    for (int i = 1; i <= 4; ++i) f.frame({PointerMoved{b2.x1, b2.y1 + i * 20.0f}});
    const auto* d = std::get_if<FillHandleDrag>(&f.app.grid_drag.state);
    ASSERT_TRUE(d && d->has_target);
    const ScreenRect t = f.geometry().range_rect(f.sheet(), d->target);
    // Down the right edge, below the selection frame: the pattern of 4
    // points on and 3 off runs on from the top-left corner.
    const auto at_distance = [&](float k) {
        const float along = t.width() + b2.height() + 7 * k;
        return ImVec2(t.x1, t.y0 + (along - t.width()));
    };
    const float base = t.width() + b2.height();
    const float shift = 7 - std::fmod(base, 7.0f);  // to the start of a dash
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(t.x1, at_distance(1).y + shift + 2)), 0x5A5A5Au);
    EXPECT_NE(rgb_at(f.last_draw, ImVec2(t.x1, at_distance(1).y + shift + 5.5f)), 0x5A5A5Au);
    f.release(ImVec2(b2.x1, b2.y1 + 80));
}

// A whole column copied: the marquee is dashed down the column as far as
// the pane shows it and no further (dashed all the way down, a frame held
// millions of vertices and took seconds).
TEST(SelectionOverlay, AWholeColumnsMarqueeIsDashedOnlyWhereItIsSeen) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "3"}});
    f.run("cell.set", Json{{"cell", "A1048576"}, {"input", "7"}});
    f.select("C3");
    f.frames(2);
    const std::size_t plain = vertices(f.last_draw);
    f.run("selection.set", Json{{"range", "A:A"}});
    ASSERT_TRUE(f.run("edit.copy").contains("range"));
    f.select("C3");
    f.frames(2);
    EXPECT_LT(vertices(f.last_draw), plain + 20000) << "plain frame: " << plain;
    // Down the right edge near the bottom of the pane, the dashes of 4
    // points on and 4 off.
    const ScreenRect a1 = f.rect("A1");
    const float bottom = f.geometry().cells.y1;
    int on = 0;
    for (float y = bottom - 80; y < bottom - 16; y += 1)
        on += rgb_at(f.last_draw, ImVec2(a1.x1, y)) == kGreen;
    EXPECT_GE(on, 24);
    EXPECT_LE(on, 40);
}

}  // namespace
}  // namespace calvix::ui::grid::test
