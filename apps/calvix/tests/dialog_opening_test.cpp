// apps/calvix/tests/dialog_opening_test.cpp — how soon a dialog a person
// asks for is on the screen: headless frames of the App with the program's
// ribbon and dialogs, a click delivered as the window delivers it.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <tuple>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/grid/main_area.h"
#include "ui/ribbon/ribbon_frame.h"
#include "ui/title_bar/title_bar.h"

namespace calvix::app {
namespace {

struct DialogOpening : ::testing::Test {
    ui::test::AppFixture f;
    DialogOpening() {
        ui::install_title_bar(f.app);
        ui::grid::install_main_panels(f.app);
        ui::dialogs::install_dialogs(f.app);
        ui::install_ribbon(f.app);
        f.frames(2);
    }
    // The pointer moves onto the widget, then the button goes down and up,
    // each in a frame of its own (the release waits out the frame after the
    // press); false when the last frame drew no widget of that name.
    bool press(std::string_view name) {
        const std::optional<ImVec2> at = f.widget_centre(name);
        EXPECT_TRUE(at) << "no " << name << " drawn";
        if (!at) return false;
        using ui::toolkit::PointerButton;
        using ui::toolkit::PointerButtonEvent;
        f.frame({ui::toolkit::PointerMoved{at->x, at->y}});
        f.frame({PointerButtonEvent{at->x, at->y, PointerButton::Primary, true, {}}});
        f.frame({PointerButtonEvent{at->x, at->y, PointerButton::Primary, false, {}}});
        f.frame();
        return true;
    }
};

// The frame that takes the click lays the dialog out unseen; the next one
// shows it, whole and in its place.
TEST_F(DialogOpening, ARibbonButtonsDialogIsOnScreenTheFrameAfterTheClick) {
    for (const auto& [tab, button, name] :
         {std::tuple{"tab:Review", "ribbon:Protect Sheet", "protectSheet"},
          std::tuple{"tab:Formulas", "ribbon:Define Name", "defineName"},
          std::tuple{"tab:Page Layout", "ribbon:Print Titles", "pageSetup"}}) {
        ASSERT_TRUE(press(tab));
        f.frame();
        ASSERT_TRUE(press(button));
        ASSERT_TRUE(f.app.dialog) << button << " opened nothing";
        EXPECT_EQ(f.app.dialog->name, name);
        f.frame();
        EXPECT_TRUE(f.widget_centre("dialog")) << name << " is not on the screen one frame after";
        f.frame(ui::test::key(ui::toolkit::Key::Escape));
        f.frame();
        EXPECT_FALSE(f.app.dialog) << name;
    }
}

// Print Titles asked for without its rows and columns (its keytip, as its
// button) opens the Sheet page of Page Setup, where they are chosen: the
// bare command would change nothing and say nothing.
TEST_F(DialogOpening, ThePrintTitlesKeytipOpensTheSheetPageOfPageSetup) {
    using ui::toolkit::Key;
    using ui::toolkit::KeyEvent;
    ui::toolkit::Modifiers alt;
    alt.alt = true;
    f.frame({KeyEvent{Key::LeftAlt, std::nullopt, true, false, alt},
             KeyEvent{Key::LeftAlt, std::nullopt, false, false, {}}});
    f.frame(ui::test::key(Key::P));
    f.frame(ui::test::key(Key::I));
    f.frames(2);
    ASSERT_TRUE(f.app.dialog) << "Alt, P, I opened nothing";
    EXPECT_EQ(f.app.dialog->name, "pageSetup");
    EXPECT_EQ(f.app.dialog->tab, "Sheet");
}

}  // namespace
}  // namespace calvix::app
