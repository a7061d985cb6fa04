// apps/calvix/tests/journey_goal_seek_test.cpp — journeys through the Goal
// Seek dialog: opened from the Data tab's What-If Analysis menu, its three
// fields clicked and typed into key by key, confirmed by Enter, and the
// outcome read as the person reads it.
#if CALVIX_TEST_X11
#include <charconv>
#include <cmath>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class GoalSeekJourney : public testing::Journey {
  protected:
    // Opens Goal Seek, fills its fields as a person does (a click into each,
    // its old text selected with Ctrl+A, the new one typed) and presses
    // Enter.
    void seek(const std::string& set, const std::string& to, const std::string& changing) {
        ASSERT_TRUE(click("tab:Data"));
        ASSERT_TRUE(click("ribbon:What-If Analysis"));
        ASSERT_TRUE(click("menu:Goal Seek…"));
        ASSERT_TRUE(wait_dialog("goalSeek"));
        for (const auto& [key, text] :
             {std::pair{"set", set}, std::pair{"to", to}, std::pair{"changing", changing}}) {
            ASSERT_TRUE(click(std::string("field:") + key));
            press("ctrl+a");
            type(text);
            EXPECT_EQ(dialog_value(key), text) << key;
        }
        press("Return");
        ASSERT_TRUE(wait_dialog(""));
    }
    // A number to ten significant digits, as the status text writes it.
    static std::string shown(double v) {
        char buffer[32];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
        return std::string(buffer, end.ptr);
    }
    double number(const std::string& ref) {
        const Json v = cell(ref);
        return v.is_number() ? v.get<double>() : -1e300;
    }
};

// A target the formula cannot reach is reported as no solution, not as a
// solution: the changing cell keeps the closest value the search found.
TEST_F(GoalSeekJourney, AnUnreachableTargetIsReportedAsNoSolution) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(command("cell.set", {{"cell", "H1"}, {"input", "1"}}).value("ok", false));
    ASSERT_TRUE(command("cell.set", {{"cell", "H2"}, {"input", "=H1^2+3"}}).value("ok", false));
    ASSERT_NO_FATAL_FAILURE(seek("H2", "0", "H1"));
    const Json message =
        until([&] { return inspect()["message"]; }, [](const Json& m) { return m.is_object(); });
    ASSERT_TRUE(message.is_object()) << "no status shown";
    keep_screenshot("status");
    const std::string text = message.value("text", "");
    EXPECT_EQ(message.value("title", ""), "Goal Seek");
    EXPECT_NE(text.find("found no solution"), std::string::npos) << text;
    EXPECT_EQ(text.find("found a solution"), std::string::npos) << text;
    // The search's closest point stays in the changing cell, and the text
    // names it and what the set cell reached.
    const double h1 = number("H1"), h2 = number("H2");
    EXPECT_LT(std::abs(h1), 0.1);
    EXPECT_NEAR(h2, h1 * h1 + 3, 1e-9);
    EXPECT_NE(text.find("H1"), std::string::npos) << text;
    EXPECT_NE(text.find(shown(h1)), std::string::npos) << shown(h1) << " in " << text;
    EXPECT_NE(text.find(shown(h2)), std::string::npos) << shown(h2) << " in " << text;
    press("Return");
    EXPECT_TRUE(
        until([&] { return inspect()["message"]; }, [](const Json& m) { return m.is_null(); })
            .is_null());
    // Undo puts back the value the changing cell had, as the text says.
    press("ctrl+z");
    EXPECT_EQ(number("H1"), 1);
    EXPECT_EQ(number("H2"), 4);
}

// A target within reach is still a solution, and no status box stands in
// the way.
TEST_F(GoalSeekJourney, AReachableTargetIsSolved) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(command("cell.set", {{"cell", "H1"}, {"input", "1"}}).value("ok", false));
    ASSERT_TRUE(command("cell.set", {{"cell", "H2"}, {"input", "=H1^2+3"}}).value("ok", false));
    ASSERT_NO_FATAL_FAILURE(seek("H2", "12", "H1"));
    EXPECT_TRUE(inspect()["message"].is_null()) << inspect()["message"].dump();
    EXPECT_NEAR(number("H2"), 12, 0.001);
    EXPECT_NEAR(std::abs(number("H1")), 3, 0.001);
}

}  // namespace
}  // namespace calvix::app
#endif
