// The title bar as the window's handle.
#include "ui/title_bar/title_drag_area.h"

#include <gtest/gtest.h>

#include "ui/app/tests/bar_fixture.h"

namespace calvix::ui::test {
namespace {

struct TitleBar : BarFixture {
    Response button;
    int clicks = 0;
    TitleBar() {
        draw = [this] {
            ImGui::BeginChild("title_bar", ImVec2(0, 38), false);
            title_drag_area(context, [this] {
                ImGui::SetCursorPos(ImVec2(600, 6));
                button = interact("button", ImVec2(26, 26));
                clicks += button.clicked;
            });
            ImGui::EndChild();
        };
        frames(2);
        (void)context.take_commands();
    }
    ImVec2 free_space() const { return ImVec2(100, button.center().y); }
};

TEST(TitleDragArea, ADragOnTheBarMovesTheWindow) {
    TitleBar f;
    f.drag(f.free_space(), ImVec2(300, 200));
    EXPECT_TRUE(f.context.take_commands().start_drag);
    // A drag that begins on a button of the bar is the button's.
    f.drag(f.button.center(), ImVec2(300, 200));
    EXPECT_FALSE(f.context.take_commands().start_drag);
}

TEST(TitleDragArea, ADoubleClickMaximizesOrRestores) {
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximized" : "restored");
        TitleBar f;
        f.maximized = maximized;
        f.frame();
        f.double_click(f.free_space());
        EXPECT_EQ(f.context.take_commands().maximized, std::optional<bool>(!maximized));
    }
}

TEST(TitleDragArea, TheBarsButtonsKeepTheirClicks) {
    TitleBar f;
    f.click(f.button);
    EXPECT_EQ(f.clicks, 1);
    f.frames_apart();
    f.double_click(f.button.center());
    const toolkit::ViewportCommands commands = f.context.take_commands();
    EXPECT_FALSE(commands.maximized);
    EXPECT_FALSE(commands.start_drag);
}

}  // namespace
}  // namespace calvix::ui::test
