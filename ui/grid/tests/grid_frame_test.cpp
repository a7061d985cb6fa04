// The grid view frame run headless: wheel scrolling and its bounds, Ctrl+wheel
// zoom, scrolling the active cell into view, quadrants and the scrollbars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "draw_probe.h"
#include "grid_fixture.h"
#include "model/sheet.h"
#include "ui/grid/quadrants.h"
#include "ui/grid/scrollbars.h"
#include "ui/grid/scrolling.h"
#include "ui/grid/zoom_gesture.h"

namespace calvix::ui::grid::test {
namespace {

constexpr toolkit::Modifiers kCtrl{false, true, false, false, true};

TEST(GridFrame, WheelScrollsByNotchesAndStopsAtTheLastTopLeft) {
    GridFixture f;
    f.wheel(f.cells_centre(), 0, -3);
    EXPECT_FLOAT_EQ(f.scroll().y, 3 * kWheelNotchPoints / 0.8f);
    EXPECT_FLOAT_EQ(f.scroll().x, 0);
    // Turning up past the top stays at 0.
    f.wheel(f.cells_centre(), 0, 100);
    EXPECT_FLOAT_EQ(f.scroll().y, 0);

    // Far down and far right: the top-left cell stops at row 1,048,536 and
    // column 16,364.
    f.wheel(f.cells_centre(), -5e5f, -5e5f);
    f.frame();
    const GridGeometry& g = f.geometry();
    EXPECT_EQ(g.row_at(g.cells.y0 + 0.5f), 1048536u);
    EXPECT_EQ(g.col_at(g.cells.x0 + 0.5f), 16364u);
    EXPECT_FLOAT_EQ(f.scroll().y, static_cast<float>(f.sheet().row_top(1048536)));
}

TEST(GridFrame, ShiftTurnsTheVerticalWheelSideways) {
    GridFixture f;
    toolkit::Modifiers shift;
    shift.shift = true;
    const ImVec2 at = f.cells_centre();
    f.frame({toolkit::PointerMoved{at.x, at.y},
             toolkit::KeyEvent{toolkit::Key::LeftShift, std::nullopt, true, false, shift}});
    f.frame({toolkit::WheelEvent{0, -2, shift}});
    EXPECT_FLOAT_EQ(f.scroll().x, 2 * kWheelNotchPoints / 0.8f);
    EXPECT_FLOAT_EQ(f.scroll().y, 0);
}

// The zoom the frame sent with "view.zoom" is the gesture's last applied
// zoom, and the sheet takes it: the next notch steps from there.
TEST(GridFrame, CtrlWheelZoomsOnePresetANotch) {
    GridFixture f;
    const ZoomGesture& g = f.state().zoom;
    f.wheel(f.cells_centre(), 0, 1, kCtrl);
    EXPECT_EQ(g.last_applied, 120);
    EXPECT_EQ(g.target, 120);
    EXPECT_FALSE(g.animating);         // applied in one frame with animations off
    EXPECT_FLOAT_EQ(f.scroll().y, 0);  // zooming does not scroll
    f.wheel(f.cells_centre(), 0, -1, kCtrl);
    EXPECT_EQ(g.last_applied, 100);  // one preset down from the sheet's 120
}

TEST(GridFrame, HalfNotchesAddUpOnlyWithinThreeQuartersOfASecond) {
    ZoomGesture g;
    EXPECT_FALSE(add_zoom_notches(g, 1, 0, 100, 0.5f, 10.0));
    EXPECT_FALSE(add_zoom_notches(g, 1, 0, 100, 0.5f, 11.0));  // 1 s later: afresh
    EXPECT_TRUE(add_zoom_notches(g, 1, 0, 100, 0.5f, 11.5));
    EXPECT_EQ(g.target, 120);
    // Another sheet starts a gesture of its own.
    EXPECT_FALSE(add_zoom_notches(g, 1, 1, 100, 0.5f, 11.6));
    EXPECT_EQ(g.sheet, 1u);
    // Three notches at once: three presets; the sum is limited to 32.
    ZoomGesture h;
    EXPECT_TRUE(add_zoom_notches(h, 1, 0, 100, 3.0f, 0));
    EXPECT_EQ(h.target, 170);
    EXPECT_TRUE(add_zoom_notches(h, 1, 0, 100, -1000.0f, 0.1));
    EXPECT_EQ(h.target, 10);
    EXPECT_FLOAT_EQ(h.accumulator, 0);
    EXPECT_FALSE(add_zoom_notches(h, 1, 0, 100, std::nanf(""), 0.2));
}

TEST(GridFrame, AnimationEasesAndEndsWhenTheZoomIsChangedElsewhere) {
    ZoomGesture g;
    ASSERT_TRUE(add_zoom_notches(g, 1, 0, 100, 2.0f, 0));  // 100 → 140
    std::uint16_t zoom = 100;
    std::vector<std::uint16_t> seen;
    // The zoom arrives over several frames, one step a frame.
    while (auto next = zoom_animation_step(g, 1, 0, zoom, false, 1.0 / 60)) {
        seen.push_back(*next);
        zoom = *next;
        ASSERT_LT(seen.size(), 100u);
    }
    ASSERT_GT(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 140);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Somebody else sets the zoom while animating: the animation is dropped.
    ASSERT_TRUE(add_zoom_notches(g, 1, 0, 140, 1.0f, 5));
    EXPECT_FALSE(zoom_animation_step(g, 1, 0, 90, false, 1.0 / 60));
}

TEST(GridFrame, RevealScrollsJustFarEnough) {
    GridFixture f;
    f.select("C100");
    f.app.reveal_active_cell = true;
    f.frame();
    const GridGeometry& g = f.geometry();
    const ScreenRect r = cell_screen_rect(g, f.sheet(), 99, 2);
    EXPECT_NEAR(r.y1, g.cells.y1 - 2, 0.05);
    EXPECT_FALSE(f.app.reveal_active_cell);
    // Back up to row 1: the cell's top at the pane's top.
    f.select("A1");
    f.app.reveal_active_cell = true;
    f.frame();
    EXPECT_FLOAT_EQ(f.scroll().y, 0);
}

TEST(GridFrame, MovingIntoTheFrozenRowsResetsTheOffset) {
    GridFixture f;
    f.freeze(2, 1);
    f.wheel(f.cells_centre(), 0, -5);
    ASSERT_GT(f.scroll().y, 0);
    f.select("D1");
    f.state().previous_active = CellRef{40, 3};
    f.app.reveal_active_cell = true;
    f.frame();
    EXPECT_FLOAT_EQ(f.scroll().y, 0);
}

TEST(GridFrame, QuadrantsFollowTheFrozenPanes) {
    struct Case {
        std::uint32_t rows, cols;
        std::size_t quadrants;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{3, 0, 2}, Case{0, 2, 2}, Case{3, 2, 4}}) {
        GridFixture f;
        f.freeze(c.rows, c.cols);
        const auto q = grid_quadrants(f.geometry());
        ASSERT_EQ(q.size(), c.quadrants) << c.rows << " " << c.cols;
        if (c.quadrants == 4) {
            // Main, top strip, left strip, corner.
            EXPECT_EQ(q[1].last_row, 2u);
            EXPECT_EQ(q[2].last_col, 1u);
            EXPECT_EQ(q[3].first_row, 0u);
            EXPECT_EQ(q[3].first_col, 0u);
            EXPECT_EQ(q[0].first_row, 3u);
            EXPECT_EQ(q[0].first_col, 2u);
        }
    }
}

TEST(GridFrame, PanesFrozenFarDownCostWhatTheWindowShows) {
    GridFixture plain;
    plain.frame();
    const std::size_t usual = vertices(plain.last_draw);
    ASSERT_GT(usual, 0u);
    struct Case {
        std::uint32_t rows, cols;
    };
    for (const Case& c : {Case{100'000, 0}, Case{1'048'575, 0}, Case{1'048'576, 0},
                          Case{5'000'000, 0}, Case{0, 16'000}, Case{100'000, 10'000}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " " + std::to_string(c.cols));
        GridFixture f;
        f.freeze(c.rows, c.cols);
        f.frame();
        // No quadrant lays out more lines than fit in the window.
        for (const GridQuadrant& q : grid_quadrants(f.geometry())) {
            if (q.first_row > q.last_row || q.first_col > q.last_col) continue;  // shows nothing
            EXPECT_LT(q.last_row - q.first_row, 200u);
            EXPECT_LT(q.last_col - q.first_col, 100u);
        }
        EXPECT_LT(vertices(f.last_draw), usual * 3);
    }
}

// The vertical bar lies in the strip right of the cells, its track from the
// frozen split down.
ScreenRect vertical_track(GridFixture& f) {
    const GridGeometry& g = f.geometry();
    const ScreenRect grid = *f.state().grid_rect;
    return rect_of(ImVec2(grid.x1, g.cells.y0 + g.frozen_height), ImVec2(grid.x1 + 14, g.cells.y1));
}

TEST(GridFrame, DraggingTheVerticalThumbScrollsByTheExtent) {
    GridFixture f;
    const ScreenRect track = vertical_track(f);
    const float visible = track.height() / 0.8f;
    // Empty sheet: the bar maps rows up to row 100.
    const float extent = static_cast<float>(f.sheet().row_top(100)) - visible;
    const Thumb t = scroll_thumb(track.height(), visible, extent, 0);
    const float free = track.height() - t.length;
    const ImVec2 grip(track.x0 + 7, track.y0 + t.length / 2);
    f.drag(grip, ImVec2(grip.x, grip.y + 40));
    EXPECT_NEAR(f.scroll().y, extent * 40 / free, 0.01);
}

TEST(GridFrame, ClickingTheTrackPagesAndTheWheelOverTheBarScrolls) {
    GridFixture f;
    const ScreenRect track = vertical_track(f);
    const float visible = track.height() / 0.8f;
    f.click(ImVec2(track.x0 + 7, track.y1 - 3));
    EXPECT_NEAR(f.scroll().y, visible, 0.01);
    f.click(ImVec2(track.x0 + 7, track.y0 + 2));
    EXPECT_NEAR(f.scroll().y, 0, 0.01);
    f.wheel(ImVec2(track.x0 + 7, track.y0 + 100), 0, -1);
    EXPECT_NEAR(f.scroll().y, kWheelNotchPoints / 0.8f, 0.01);
}

TEST(GridFrame, ThumbKeepsItsLengthWhileDragged) {
    const float track = 400;
    // Dragging far grows the extent with the offset; the bar keeps the
    // extent stored at the press, so the length stays.
    const Thumb a = scroll_thumb(track, 500, 1500, 0);
    const Thumb b = scroll_thumb(track, 500, 1500, 1500);
    EXPECT_FLOAT_EQ(a.length, b.length);
    EXPECT_FLOAT_EQ(b.position, track - b.length);
    // A short track: the thumb fills it.
    EXPECT_FLOAT_EQ(scroll_thumb(20, 10, 1e6f, 5e5f).length, 20);
    EXPECT_FLOAT_EQ(scroll_thumb(20, 10, 1e6f, 5e5f).position, 0);
    // Scrolled beyond the content the extent follows the offset: the thumb
    // shrinks as one scrolls further.
    EXPECT_GT(scroll_thumb(track, 500, 4000, 4000).length,
              scroll_thumb(track, 500, 40000, 40000).length);
}

// What a sheet's conditional formats work out is kept from frame to frame
// for the version shown, and worked out again for the version an edit, or
// a write in place, shows next.
TEST(GridFrame, ConditionalFormatValuesLastAsLongAsTheVersionShown) {
    GridFixture f;
    f.frame();
    EXPECT_FALSE(f.state().cf_workbook);  // no formats, no version held
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.run("home.conditionalFormat",
          Json{{"range", "A1:A3"}, {"rule", {{"type", "expression"}, {"formula", "=A1>5"}}}});
    const engine::CfStatsCache::ResultKey a1{0, 0};
    // The rule's value kept for A1: none when none is kept or it is no Bool.
    const auto a1_value = [&]() -> std::optional<bool> {
        const auto& results = f.state().cf_cache.results;
        const auto it = results.find(a1);
        if (it == results.end() || !it->second.is_bool()) return std::nullopt;
        return it->second.as_bool();
    };
    const auto shown = [&] { return (*f.app.engine->active_document())->workbook_ptr(); };
    f.frames(2);
    EXPECT_TRUE(f.state().cf_workbook.same(shown()));
    EXPECT_EQ(a1_value(), false);
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "9"}});
    f.frame();
    EXPECT_TRUE(f.state().cf_workbook.same(shown()));
    EXPECT_EQ(a1_value(), true);
    // The held version is shared, so a write in place makes another.
    ASSERT_TRUE(f.sheet_mut().set_value(0, 0, Value::number(2)));
    f.frame();
    EXPECT_EQ(a1_value(), false);
}

}  // namespace
}  // namespace calvix::ui::grid::test
