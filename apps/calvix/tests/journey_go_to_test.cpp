// apps/calvix/tests/journey_go_to_test.cpp — journeys through the Go To
// dialog: opened by F5 or Ctrl+G, a name picked from its list with one
// click, a reference typed key by key, confirmed by OK or by Enter.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class GoToJourney : public testing::Journey {
  protected:
    Json active_cell() { return command("document.inspect")["result"].value("activeCell", Json()); }
};

// One click on a name in the list puts the name into Reference, and OK
// goes there.
TEST_F(GoToJourney, OneClickOnANameFillsTheReference) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(command("formulas.defineName", {{"name", "Target"}, {"refersTo", "=Sheet1!$D$7"}})
                    .value("ok", false));
    press("F5");
    ASSERT_TRUE(wait_dialog("goTo"));
    ASSERT_TRUE(click("goTo:item:Target"));
    EXPECT_EQ(dialog_value("reference"), "Target");
    keep_screenshot("picked");
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_TRUE(inspect()["message"].is_null()) << inspect()["message"].dump();
    EXPECT_EQ(active_cell(), "D7");
}

// A double click on a name goes there at once and closes the dialog.
TEST_F(GoToJourney, ADoubleClickOnANameGoesThereAtOnce) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(command("formulas.defineName", {{"name", "Corner"}, {"refersTo", "=Sheet1!$F$3"}})
                    .value("ok", false));
    press("ctrl+g");
    ASSERT_TRUE(wait_dialog("goTo"));
    ASSERT_TRUE(click("goTo:item:Corner", 2));
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_TRUE(inspect()["message"].is_null()) << inspect()["message"].dump();
    EXPECT_EQ(active_cell(), "F3");
}

// A dialog opened by its shortcut takes typing at once: the keys typed
// right after Ctrl+G go into Reference, and Enter goes there.
TEST_F(GoToJourney, TypingRightAfterCtrlGGoesIntoTheReference) {
    ASSERT_TRUE(begin());
    press("ctrl+g");
    type("C12");
    ASSERT_TRUE(wait_dialog("goTo"));
    EXPECT_EQ(dialog_value("reference"), "C12");
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_TRUE(inspect()["message"].is_null()) << inspect()["message"].dump();
    EXPECT_EQ(active_cell(), "C12");
}

// Going to the sheet's last row or column shows the cell: the grid scrolls
// until it lies inside the window, and a click there selects it.
TEST_F(GoToJourney, TheLastRowAndColumnScrollIntoView) {
    ASSERT_TRUE(begin());
    const std::pair<std::string, std::string> targets[] = {
        {"XFD1048576", "Up"}, {"A1048576", "Up"}, {"XFD1", "Left"}};
    for (const auto& [target, step] : targets) {
        press("ctrl+g");
        ASSERT_TRUE(wait_dialog("goTo"));
        type(target);
        press("Return");
        ASSERT_TRUE(wait_dialog(""));
        EXPECT_EQ(active_cell(), target);
        next_frame();
        const auto point = cell_point(target);
        ASSERT_TRUE(point) << target << " is not in view";
        keep_screenshot("last_" + target);
        // One step to a neighbour leaves the view where it is; a click on
        // the cell then selects it again.
        press(step);
        EXPECT_NE(active_cell(), target);
        click_at(point->first, point->second);
        EXPECT_EQ(until([&] { return active_cell(); }, [&](const Json& a) { return a == target; }),
                  target);
        press("ctrl+Home");
    }
}

}  // namespace
}  // namespace calvix::app
#endif
