// apps/calvix/tests/journey_copy_mode_test.cpp — journeys through copy
// mode: cells copied with Ctrl+C, pasted with Paste Special (by its
// shortcut or from the Paste button's menu) or left alone, and copy mode
// ended with Esc as the status bar shows it.
#if CALVIX_TEST_X11
#include <algorithm>
#include <chrono>

#include "apps/calvix/tests/journey.h"
#include "apps/calvix/tests/screen_pixels.h"

namespace calvix::app {
namespace {

using testing::Image;
using testing::Json;

constexpr const char* kPasteHint = "Select destination and press Enter or choose Paste";

class CopyModeJourney : public testing::Journey {
  protected:
    // Whether the status bar shows the paste hint of copy mode.
    bool hint_shown() {
        const Json notes = inspect().value("statusNotes", Json::array());
        return std::find(notes.begin(), notes.end(), Json(kPasteHint)) != notes.end();
    }
    // Copy mode as the engine holds it, which the marquee is drawn from:
    // Paste Special is enabled only while a copy is held.
    bool copy_held() {
        const Json r = agent_->request("engine.commands", {{"search", "edit.pasteSpecial"}});
        for (const Json& c : r.value("result", Json::array()))
            if (c.value("id", "") == "edit.pasteSpecial") return c.value("enabled", false);
        ADD_FAILURE() << "no edit.pasteSpecial in the catalogue: " << r.dump();
        return false;
    }
    void copy_a1() {
        ASSERT_TRUE(command("cell.set", {{"cell", "A1"}, {"input", "5"}}).value("ok", false));
        ASSERT_TRUE(command("selection.set", {{"cell", "A1"}}).value("ok", false));
        press("ctrl+c");
        EXPECT_TRUE(hint_shown()) << inspect().value("statusNotes", Json()).dump();
        press("Right");
    }
    void end_with_escape() {
        press("Escape");
        EXPECT_FALSE(hint_shown()) << inspect().value("statusNotes", Json()).dump();
        keep_screenshot("ended");
        EXPECT_FALSE(copy_held()) << "the copy is still held after Esc";
    }
};

// As the hint says: Enter pastes the copy where the cell pointer went, once,
// and copy mode ends; the next Enter moves down.
TEST_F(CopyModeJourney, EnterPastesTheCopyOnceAndEndsCopyMode) {
    ASSERT_TRUE(begin());
    ASSERT_NO_FATAL_FAILURE(copy_a1());
    press("Return");
    EXPECT_EQ(cell("B1"), 5);
    EXPECT_FALSE(hint_shown()) << inspect().value("statusNotes", Json()).dump();
    EXPECT_FALSE(copy_held()) << "the copy is still held after the Enter paste";
    press("Return");
    EXPECT_TRUE(cell("B2").is_null()) << cell("B2");
}

TEST_F(CopyModeJourney, EscEndsCopyModeAfterPasteSpecialByItsShortcut) {
    ASSERT_TRUE(begin());
    ASSERT_NO_FATAL_FAILURE(copy_a1());
    press("ctrl+alt+v");
    ASSERT_TRUE(wait_dialog("pasteSpecial"));
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_EQ(cell("B1"), 5);
    // Paste Special leaves copy mode on, for another paste.
    EXPECT_TRUE(hint_shown()) << inspect().value("statusNotes", Json()).dump();
    end_with_escape();
}

TEST_F(CopyModeJourney, EscEndsCopyModeAfterPasteSpecialFromThePasteMenu) {
    ASSERT_TRUE(begin());
    ASSERT_NO_FATAL_FAILURE(copy_a1());
    const auto paste = wait_widget("ribbon:Paste");
    ASSERT_TRUE(paste);
    click_at(paste->mid_x(), paste->mid_y(), 1, 3);
    ASSERT_TRUE(click("menu:Paste Special…"));
    ASSERT_TRUE(wait_dialog("pasteSpecial"));
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_EQ(cell("B1"), 5);
    end_with_escape();
}

TEST_F(CopyModeJourney, EscEndsCopyModeWithoutAPaste) {
    ASSERT_TRUE(begin());
    ASSERT_NO_FATAL_FAILURE(copy_a1());
    end_with_escape();
}

// The marquee's colour (the accent the grid frames ranges in).
constexpr unsigned kMarquee = 0x107C41;

// A whole column copied by a click on its heading and Ctrl+C: the marching
// outline runs down the column as far as the window shows it, and the
// program still draws its frames at once (drawing the outline dash by dash
// down a million rows took seconds a frame).
TEST_F(CopyModeJourney, AWholeColumnCopiedByItsHeadingKeepsFramesQuick) {
    ASSERT_TRUE(begin());
    for (int row = 1; row <= 10; ++row) set("A" + std::to_string(row), std::to_string(row * 3));
    // A number in the last row: the copy keeps every row of the column.
    set("A1048576", "7");
    next_frame();
    keep_screenshot("before");
    const auto a1 = cell_point("A1");
    const auto a2 = cell_point("A2");
    ASSERT_TRUE(a1 && a2);
    const float row_step = a2->second - a1->second;
    // The heading stands just above the first row.
    click_at(a1->first, a1->second - row_step / 2 - 6);
    // The whole column is selected: its eleven numbers.
    EXPECT_EQ(command("selection.stats")["result"].value("count", 0), 11);
    press("ctrl+c");
    EXPECT_TRUE(hint_shown()) << inspect().value("statusNotes", Json()).dump();
    // Away from the column, so only the marquee outlines it.
    press("Right");
    // A person waits no more than a moment for the window: the screenshot
    // is answered from the next frame, and five frames come within seconds
    // (each took three seconds when the outline was dashed all the way).
    using Clock = std::chrono::steady_clock;
    const auto millis = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    const auto asked = Clock::now();
    const Image shot = screenshot();
    const auto answered = Clock::now() - asked;
    EXPECT_LT(answered, std::chrono::seconds(2))
        << "the screenshot took " << millis(answered) << " ms";
    keep_screenshot("copied");
    const auto started = Clock::now();
    for (int i = 0; i < 5; ++i) {
        next_frame();
        const double ms = inspect()["perf"].value("frameMs", 1e9);
        EXPECT_LT(ms, 200) << "the interface took " << ms << " ms over a frame";
    }
    const auto five = Clock::now() - started;
    EXPECT_LT(five, std::chrono::seconds(5)) << "five frames took " << millis(five) << " ms";
    ASSERT_FALSE(shot.rgba.empty());
    // Along the column's right edge the dashes come and go, far down the
    // window as at its top.
    const auto below = cell_point("A30");
    ASSERT_TRUE(below);
    const float edge = a1->first + (cell_point("B1")->first - a1->first) / 2;
    const auto dashes = [&](float y0, float y1) {
        return testing::pixels_near(shot, edge - 2, y0, edge + 2, y1, kMarquee, 40);
    };
    EXPECT_GT(dashes(a1->second, a1->second + 10 * row_step), 20);
    EXPECT_GT(dashes(below->second - 5 * row_step, below->second), 10);
    // Dashes, not a line: some of the edge's pixels are not marquee.
    EXPECT_LT(dashes(a1->second, a1->second + 10 * row_step),
              static_cast<int>(10 * row_step * 4 * 0.75));
}

}  // namespace
}  // namespace calvix::app
#endif
