// apps/calvix/tests/journey_shortcuts_test.cpp — dialogs opened by their
// shortcut keys and typed into at once, without a click: the field a person
// expects to type in has the keyboard focus when the dialog appears.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class ShortcutJourney : public testing::Journey {
  protected:
    void fill() {
        ASSERT_TRUE(command("cell.set", {{"cell", "A1"}, {"input", "pear"}}).value("ok", false));
        ASSERT_TRUE(command("cell.set", {{"cell", "A2"}, {"input", "plum"}}).value("ok", false));
        ASSERT_TRUE(
            command("cell.set", {{"cell", "A3"}, {"input", "pear pie"}}).value("ok", false));
    }
};

// Ctrl+F, then the text typed at once and Enter: the next match is selected.
TEST_F(ShortcutJourney, CtrlFFindsWhatIsTypedAtOnce) {
    ASSERT_TRUE(begin());
    fill();
    press("ctrl+f");
    ASSERT_TRUE(wait_dialog("find"));
    type("plum");
    EXPECT_EQ(dialog_value("what"), "plum");
    press("Return");
    const Json doc =
        until([&] { return command("document.inspect"); },
              [](const Json& r) { return r["result"].value("activeCell", "") == "A2"; });
    EXPECT_EQ(doc["result"].value("activeCell", ""), "A2") << doc.dump();
    press("Escape");
    EXPECT_TRUE(wait_dialog(""));
}

// Ctrl+H opens the Replace page: what to find typed at once, then a click in
// Replace with, its text typed, and Replace All.
TEST_F(ShortcutJourney, CtrlHReplacesAllByTypingAndClicks) {
    ASSERT_TRUE(begin());
    fill();
    press("ctrl+h");
    ASSERT_TRUE(wait_dialog("find"));
    type("pear");
    ASSERT_TRUE(click("field:with"));
    type("fig");
    EXPECT_EQ(dialog_value("what"), "pear");
    EXPECT_EQ(dialog_value("with"), "fig");
    ASSERT_TRUE(click("button:Replace All"));
    const Json a3 =
        until([&] { return Json(cell("A3")); }, [](const Json& v) { return v == "fig pie"; });
    EXPECT_EQ(a3, "fig pie");
    EXPECT_EQ(cell("A1"), "fig");
    EXPECT_EQ(cell("A2"), "plum");
}

// Replace changes the match Find Next selected, and only that one, then
// steps to the next match: a click on the button, not on the page's tab.
TEST_F(ShortcutJourney, ReplaceChangesTheFoundCellAndStepsOn) {
    ASSERT_TRUE(begin());
    set("A1", "dog");
    set("B1", "cat");
    set("D1", "cat");
    press("ctrl+h");
    ASSERT_TRUE(wait_dialog("find"));
    type("cat");
    ASSERT_TRUE(click("field:with"));
    type("cow");
    ASSERT_TRUE(click("button:Find Next"));
    const auto active = [&] {
        return command("document.inspect")["result"].value("activeCell", Json());
    };
    ASSERT_EQ(until(active, [](const Json& a) { return a == "B1"; }), "B1");
    ASSERT_TRUE(click("button:Replace"));
    EXPECT_EQ(until([&] { return cell("B1"); }, [](const Json& v) { return v == "cow"; }), "cow");
    keep_screenshot("replaced");
    EXPECT_EQ(cell("D1"), "cat");
    EXPECT_EQ(until(active, [](const Json& a) { return a == "D1"; }), "D1");
    EXPECT_TRUE(wait_dialog("find")) << "Replace keeps the dialog open";
}

}  // namespace
}  // namespace calvix::app
#endif
