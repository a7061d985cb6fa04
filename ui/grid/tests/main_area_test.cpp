// The grid's share of the main window: the grid takes the height the bars
// above leave, less the sheet tab row and the status bar row below it (and
// the spacing before each), and gives the status bar's row back when the
// setting turns it off.
#include "ui/grid/main_area.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/grid/tests/grid_fixture.h"

namespace calvix::ui::grid::test {
namespace {

struct MainAreaFixture : GridFixture {
    MainAreaFixture() {
        install_main_panels(app);
        frames(2);
    }
    ScreenRect grid_area() {
        EXPECT_TRUE(state().grid_rect.has_value());
        return state().grid_rect.value_or(ScreenRect{});
    }
};

TEST(MainArea, BarsBelowTheGridTakeTheirRowsAndTheStatusBarFollowsItsSetting) {
    MainAreaFixture f;
    EXPECT_TRUE(f.app.panels.formula_bar_panel);
    EXPECT_TRUE(f.app.panels.sheet_hscrollbar);
    const ScreenRect area = f.grid_area();
    // The tab row and the status bar row lie between the grid and the
    // window's bottom edge.
    EXPECT_LE(area.y1 + 56.0f, ImGui::GetIO().DisplaySize.y);
    // They fill the window to its padding and no further: a main window with
    // anything to scroll was scrolled by bringing the sheet tab into view,
    // and its first frame was drawn lower than the next.
    const ImGuiWindow* main = ImGui::FindWindowByName("calvix.main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ScrollMax.y, 0.0f);
    EXPECT_EQ(main->Scroll.y, 0.0f);
    f.app.ui_state.status_bar = false;
    f.frames(2);
    EXPECT_NEAR(f.grid_area().height() - area.height(), 26.0f + ImGui::GetStyle().ItemSpacing.y,
                0.5f);
    EXPECT_EQ(main->ScrollMax.y, 0.0f);
}

}  // namespace
}  // namespace calvix::ui::grid::test
