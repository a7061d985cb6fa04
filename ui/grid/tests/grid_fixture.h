// A headless App with the grid view installed: frames run as the window
// loop runs them, and the grid's last geometry is at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/grid_context.h"
#include "ui/grid/show.h"
#include "ui/grid/tests/app_grid.h"
#include "ui/grid/view_state.h"
#include "ui/title_bar/title_bar.h"

namespace calvix::ui::grid::test {

using ui::test::AppFixture;

struct GridFixture : AppFixture {
    std::unique_ptr<const GridServices> grid_services = make_app_grid_services(app);
    GridFixture() {
        // The window's layout as the program draws it, the title bar on top.
        install_title_bar(app);
        app.panels.grid_view = [this](AppAccess&, toolkit::Context& c) { show_grid(grid(), c); };
        app.ui_state.animations = false;
        frames(2);
    }

    // The App's parts as the grid's panel hands them to the grid.
    GridContext grid() { return grid_context(app, *grid_services); }
    GridViewState& state() { return grid_view_state(context); }
    const GridGeometry& geometry() {
        EXPECT_TRUE(state().geometry.has_value());
        return *state().geometry;
    }
    ImVec2 scroll() {
        const auto s = app.scroll_offset();
        return ImVec2(s.first, s.second);
    }
    // Changes the active sheet in place (for what the engine's commands do
    // not offer yet).
    model::Sheet& sheet_mut() {
        auto doc = app.engine->active_document();
        return (*doc)->workbook_mut().sheet_mut((*doc)->active_sheet());
    }
    void freeze(std::uint32_t rows, std::uint32_t cols) {
        sheet_mut().freeze = std::pair<std::uint32_t, std::uint32_t>{rows, cols};
        frame();
    }
    const model::Sheet& sheet() {
        auto doc = app.engine->active_document();
        return (*doc)->workbook().sheet((*doc)->active_sheet());
    }
    ImVec2 cells_centre() {
        const ScreenRect& c = geometry().cells;
        return ImVec2((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
    }
    // A wheel turn at `at` (notches; positive dy turns up).
    void wheel(ImVec2 at, float dx, float dy, toolkit::Modifiers mods = {}) {
        frame({toolkit::PointerMoved{at.x, at.y}});
        frame({toolkit::WheelEvent{dx, dy, mods}});
    }
    // A primary press at `from`, a move to `to`, a release there.
    void drag(ImVec2 from, ImVec2 to) {
        frame({toolkit::PointerMoved{from.x, from.y}});
        frame({toolkit::PointerButtonEvent{
            from.x, from.y, toolkit::PointerButton::Primary, true, {}}});
        frame({toolkit::PointerMoved{to.x, to.y}});
        frame(
            {toolkit::PointerButtonEvent{to.x, to.y, toolkit::PointerButton::Primary, false, {}}});
        frame();
    }
    void click(ImVec2 at) { drag(at, at); }
};

}  // namespace calvix::ui::grid::test
