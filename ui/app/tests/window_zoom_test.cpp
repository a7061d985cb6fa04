// The interface scale reaches every window: the main window's context takes
// it, each other window's context follows before its frame, and each is
// asked to draw again at the new size.
#include <gtest/gtest.h>

#include "ui/app/tests/windows_fixture.h"

namespace calvix::ui::test {
namespace {

TEST(WindowZoom, AnotherWindowFollowsTheInterfaceScaleAndIsDrawnAgain) {
    WindowsFixture f;
    f.app.dispatch("view.newWindow", Json::object());
    f.frames(2);
    HeadlessWindow& window = f.extra();
    constexpr double kLater = 1e12;
    f.surface.root_context.repaint().take_due(kLater);
    window.context->repaint().take_due(kLater);

    f.app.ui_state.interface_scale = 150;
    f.frame();
    EXPECT_FLOAT_EQ(f.surface.root_context.zoom_factor(), 1.5f);
    EXPECT_FLOAT_EQ(f.extra().context->zoom_factor(), 1.5f);
    EXPECT_TRUE(f.extra().context->repaint().take_due(kLater));

    // Unchanged: no window is asked again for the zoom's sake.
    f.frame();
    EXPECT_FALSE(f.extra().context->repaint().take_due(kLater));
}

}  // namespace
}  // namespace calvix::ui::test
