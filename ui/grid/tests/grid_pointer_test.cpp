// The pointer around the grid: the horizontal scrollbar of the tab row,
// hovered cells, cursors and the freeze handles' tips.
#include <gtest/gtest.h>

#include <cstring>

#include "grid_fixture.h"
#include "model/sheet.h"
#include "ui/grid/headings.h"
#include "ui/grid/scrollbars.h"
#include "ui/grid/scrolling.h"
#include "ui/theme/palette.h"

namespace calvix::ui::grid::test {
namespace {

// The bar is 600 wide and 14 high and lies inside the window that tab_row places at y 860 to 900.
// The y of 877 used below is its middle height, so moving the window or the bar means changing
// those positions too.
const ScreenRect kBar{200, 870, 800, 884};

// Two kinds of frame share one context here: frame() runs the app and lays out the grid, while
// tab_row() draws only the scrollbar. The grid must have run first, since visible() reads the
// geometry it left behind.
struct PointerFixture : GridFixture {
    // One frame of a tab row holding the horizontal scrollbar in kBar.
    void tab_row(std::vector<toolkit::InputEvent> events = {}) {
        toolkit::RawInput input;
        // The fixture's own clock is advanced, so time keeps moving forward when tab_row() and
        // frame() are mixed.
        time += 1.0 / 60.0;
        input.time = time;
        input.events = std::move(events);
        context.begin_frame(std::move(input));
        // Position and size apply to the next Begin only, so both are set again in every frame.
        ImGui::SetNextWindowPos(ImVec2(0, 860));
        ImGui::SetNextWindowSize(ImVec2(1440, 40));
        ImGui::Begin("test.tabs", nullptr, ImGuiWindowFlags_NoDecoration);
        show_hscroll(*app.engine, app.documents, context, kBar, theme::Palette::light());
        ImGui::End();
        context.end_frame();
    }
    // Each event gets a frame of its own, so the pointer already rests on the bar when the press
    // arrives. Equal `from` and `to` make a plain click.
    void bar_drag(ImVec2 from, ImVec2 to) {
        tab_row({toolkit::PointerMoved{from.x, from.y}});
        tab_row({toolkit::PointerButtonEvent{
            from.x, from.y, toolkit::PointerButton::Primary, true, {}}});
        tab_row({toolkit::PointerMoved{to.x, to.y}});
        tab_row(
            {toolkit::PointerButtonEvent{to.x, to.y, toolkit::PointerButton::Primary, false, {}}});
        tab_row();
    }
    // The width of the unfrozen pane in unzoomed sheet units, the unit of the scroll offset: a
    // pane 800 wide at zoom 0.8 shows 1000.
    float visible() {
        const GridGeometry& g = geometry();
        return (g.cells.width() - g.frozen_width) / g.zoom;
    }
    bool tooltip_shown() {
        // ImGui names its tooltip windows with "Tooltip" in them, and each draw list carries its
        // window's name. A list without vertices does not count, and with no draw data the answer
        // is false.
        for (int i = 0; last_draw && i < last_draw->CmdListsCount; ++i) {
            const char* owner = last_draw->CmdLists[i]->_OwnerName;
            if (owner && std::strstr(owner, "Tooltip") &&
                last_draw->CmdLists[i]->VtxBuffer.Size > 0)
                return true;
        }
        return false;
    }
};

TEST(GridPointer, HorizontalBarTakesTheVerticalWheelSideways) {
    PointerFixture f;
    f.tab_row({toolkit::PointerMoved{500, 877}});
    f.tab_row({toolkit::WheelEvent{0, -2, {}}});
    EXPECT_FLOAT_EQ(f.scroll().x, 2 * kWheelNotchPoints / 0.8f);
    EXPECT_FLOAT_EQ(f.scroll().y, 0);
    EXPECT_EQ(*f.state().hscroll_rect, kBar);
}

TEST(GridPointer, HorizontalThumbDragAndTrackClicks) {
    PointerFixture f;
    // A value in column 61 (BI): the bar maps the columns up to 10 beyond.
    f.run("cell.set", Json{{"cell", "BI1"}, {"input", "1"}});
    f.frame();
    f.tab_row();
    const float visible = f.visible();
    // BI has the zero-based index 60, so the mapped range ends at the left edge of column 70. The
    // greatest offset is that edge less what the pane already shows.
    const float extent = static_cast<float>(f.sheet().col_left(70)) - visible;
    ASSERT_GT(extent, 0);
    const Thumb t = scroll_thumb(kBar.width(), visible, extent, 0);
    // The thumb can travel only the track less its own length. Were it 200 long, 400 would be
    // free, and a drag of 30 would scroll 30/400 of the extent.
    const float free = kBar.width() - t.length;
    const ImVec2 grip(kBar.x0 + t.length / 2, 877);
    f.bar_drag(grip, ImVec2(grip.x + 30, grip.y));
    EXPECT_NEAR(f.scroll().x, extent * 30 / free, 0.01);

    // A fresh fixture starts at offset 0 again, with the thumb at the left. The click near the
    // right end therefore meets bare track and scrolls by one visible width.
    PointerFixture g;
    g.run("cell.set", Json{{"cell", "BI1"}, {"input", "1"}});
    g.frame();
    g.tab_row();
    g.bar_drag(ImVec2(kBar.x1 - 2, 877), ImVec2(kBar.x1 - 2, 877));
    EXPECT_NEAR(g.scroll().x, g.visible(), 0.01);
}

TEST(GridPointer, HoverFindsTheCellAndTheCursor) {
    PointerFixture f;
    const GridGeometry& g = f.geometry();
    const ScreenRect c3 = cell_screen_rect(g, f.sheet(), 2, 2);
    f.frame({toolkit::PointerMoved{(c3.x0 + c3.x1) / 2, (c3.y0 + c3.y1) / 2}});
    f.frame();
    ASSERT_TRUE(f.state().hovered.has_value());
    EXPECT_EQ(*f.state().hovered, (CellRef{2, 2}));
    EXPECT_EQ(f.state().cursor, GridCursor::Cell);

    // Over the headings: no hovered cell.
    f.frame({toolkit::PointerMoved{c3.x0 + 5, g.cells.y0 - 5}});
    f.frame();
    EXPECT_FALSE(f.state().hovered.has_value());

    // On the active cell's outline: move.
    const ScreenRect a1 = cell_screen_rect(g, f.sheet(), 0, 0);
    // One point above A1's bottom edge is still inside the cell, yet the outline decides the
    // cursor. This relies on A1 being active in a new fixture.
    f.frame({toolkit::PointerMoved{(a1.x0 + a1.x1) / 2, a1.y1 - 1}});
    f.frame();
    EXPECT_EQ(f.state().cursor, GridCursor::Move);
}

TEST(GridPointer, FreezeHandleTipOnlyWithoutAButtonHeld) {
    PointerFixture f;
    const GridGeometry& g = f.geometry();
    const ScreenRect zone = column_freeze_zone(g);
    const ImVec2 p((zone.x0 + zone.x1) / 2, (zone.y0 + zone.y1) / 2);
    f.frame({toolkit::PointerMoved{p.x, p.y}});
    f.frame();
    EXPECT_EQ(f.state().cursor, GridCursor::ResizeColumn);
    EXPECT_FALSE(f.state().hovered.has_value());
    EXPECT_TRUE(f.tooltip_shown());
    // The press is not released, so the next frame runs with the button held: the resize cursor
    // stays and the tip goes.
    f.frame({toolkit::PointerButtonEvent{p.x, p.y, toolkit::PointerButton::Primary, true, {}}});
    f.frame();
    EXPECT_EQ(f.state().cursor, GridCursor::ResizeColumn);
    EXPECT_FALSE(f.tooltip_shown());

    // The first fixture still holds its button down, so the row handle is tried in a new one.
    PointerFixture r;
    const ScreenRect row_zone = row_freeze_zone(r.geometry());
    r.frame(
        {toolkit::PointerMoved{(row_zone.x0 + row_zone.x1) / 2, (row_zone.y0 + row_zone.y1) / 2}});
    r.frame();
    EXPECT_EQ(r.state().cursor, GridCursor::ResizeRow);
}

TEST(GridPointer, FreezeHandlesSitAtTheSplit) {
    PointerFixture f;
    // Two rows and three columns are frozen, so the column handle centres on the right edge of
    // column C and the row handle on the bottom edge of row 2.
    f.freeze(2, 3);
    const GridGeometry& g = f.geometry();
    const ScreenRect col = column_freeze_handle(g);
    EXPECT_FLOAT_EQ((col.x0 + col.x1) / 2, g.cells.x0 + g.frozen_width);
    EXPECT_NEAR(col.height(), g.col_header_height * 0.4f, 1e-3);
    const ScreenRect row = row_freeze_handle(g);
    EXPECT_FLOAT_EQ((row.y0 + row.y1) / 2, g.cells.y0 + g.frozen_height);
    EXPECT_NEAR(row.width(), g.row_header_width * 0.4f, 1e-3);
    EXPECT_FLOAT_EQ(column_freeze_zone(g).width(), 6.0f);
}

}  // namespace
}  // namespace calvix::ui::grid::test
