// apps/calvix/tests/journey_move_sheet_test.cpp — Home › Format › Move or
// Copy Sheet… asked as a person asks it: the position typed into the number
// box moves the sheet there, with or without a copy, and a position the
// command cannot use is refused in the words of the box, not of a
// parameter.
#if CALVIX_TEST_X11
#include <string>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class MoveSheetJourney : public testing::Journey {
  protected:
    Json sheet_names() {
        const Json state = command("document.inspect");
        Json names = Json::array();
        for (const Json& s : state["result"]["sheets"]) names.push_back(s["name"]);
        return names;
    }
    Json until_sheets(const Json& wanted) {
        return until([&] { return sheet_names(); }, [&](const Json& n) { return n == wanted; });
    }
    // The dialog opened from the Home tab, `position` typed into its box
    // and Create a copy ticked when `copy`; OK.
    void move_or_copy(const std::string& position, bool copy, const std::string& shot) {
        // The program opens on the Home tab, and nothing here leaves it.
        ASSERT_TRUE(click("ribbon:Format"));
        ASSERT_TRUE(click("menu:Move or Copy Sheet\u2026"));
        ASSERT_TRUE(wait_dialog("moveSheet"));
        ASSERT_TRUE(click("field:to"));
        press("ctrl+a");
        type(position);
        press("Tab");
        if (copy) ASSERT_TRUE(click("check:copy"));
        next_frame();
        keep_screenshot(shot);
        ASSERT_TRUE(click("button:OK"));
    }
};

TEST_F(MoveSheetJourney, ThePositionTypedMovesOrCopiesTheSheetThere) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(command("sheet.rename", {{"sheet", 0}, {"name", "A"}}).value("ok", false));
    ASSERT_TRUE(command("home.insertSheet", {{"name", "B"}, {"before", 1}}).value("ok", false));
    ASSERT_TRUE(command("home.insertSheet", {{"name", "C"}, {"before", 2}}).value("ok", false));
    ASSERT_TRUE(command("sheet.activate", {{"sheet", "A"}}).value("ok", false));
    ASSERT_EQ(until_sheets(Json{"A", "B", "C"}), (Json{"A", "B", "C"}));
    next_frame();
    keep_screenshot("before");

    // A, first, moved to position 2: the last, of three.
    move_or_copy("2", false, "move-to-2");
    EXPECT_EQ(until_sheets(Json{"B", "C", "A"}), (Json{"B", "C", "A"}));
    EXPECT_TRUE(inspect().value("message", Json()).is_null());
    EXPECT_TRUE(wait_dialog(""));

    // A, now last and active, copied to position 1.
    move_or_copy("1", true, "copy-to-1");
    EXPECT_EQ(until_sheets(Json{"B", "A (2)", "C", "A"}), (Json{"B", "A (2)", "C", "A"}));
    EXPECT_TRUE(inspect().value("message", Json()).is_null());

    // A fraction is no position: refused in the box's own words, the dialog
    // kept open for another try and the sheets as they were.
    ASSERT_TRUE(wait_dialog(""));
    move_or_copy("1.5", false, "fraction");
    const Json shown = until([&] { return inspect().value("message", Json()); },
                             [](const Json& m) { return m.is_object(); });
    ASSERT_TRUE(shown.is_object()) << "no refusal shown";
    keep_screenshot("refused");
    const std::string text = shown.value("text", "");
    EXPECT_EQ(shown.value("title", ""), "Move or Copy");
    EXPECT_NE(text.find("Before sheet"), std::string::npos) << text;
    EXPECT_EQ(text.find('`'), std::string::npos) << "the message names a parameter: " << text;
    ASSERT_TRUE(click("button:OK"));
    EXPECT_EQ(dialog().value("name", ""), "moveSheet");
    ASSERT_TRUE(click("button:Cancel"));
    EXPECT_EQ(sheet_names(), (Json{"B", "A (2)", "C", "A"}));
}

}  // namespace
}  // namespace calvix::app
#endif
