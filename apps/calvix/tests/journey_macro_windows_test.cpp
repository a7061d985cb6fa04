// apps/calvix/tests/journey_macro_windows_test.cpp — the macro step editor
// across document windows: a new workbook's window takes the editor along,
// read-only with the notice that names the macro's workbook, and the editor
// is live again once the person is back in that workbook's window.
#if CALVIX_TEST_X11
#include <algorithm>
#include <functional>
#include <set>

#include "apps/calvix/tests/journey.h"
#include "apps/calvix/tests/screen_pixels.h"

namespace calvix::app {
namespace {

using namespace std::chrono_literals;
using testing::Json;

// The error colour the read-only notice is written in.
constexpr unsigned kNoticeRed = 0xC42B1C;

class MacroWindowsJourney : public testing::Journey {
  protected:
    // Notice-red pixels in the band where the editor writes its first line:
    // the editor opens 190 points below the top of its window's drawing
    // area and 860 points left of its right edge.
    static int notice_pixels(const testing::Image& image) {
        const float left = std::max(20.0f, static_cast<float>(image.width) - 860);
        return testing::pixels_near(image, left, 205, left + 520, 240, kNoticeRed, 50);
    }
    // The open dialog's member `key` as ui.inspect gives it; empty when no
    // dialog is open.
    static std::string dialog_text(const Json& state, const char* key) {
        const Json& d = state["dialog"];
        return d.is_object() ? d.value(key, "") : std::string();
    }
    // How far window `window` lies right of and below window `from`.
    std::pair<float, float> offset_of(unsigned long window, unsigned long from) {
        const auto [name, authority] = display();
        float x = 0, y = 0;
        for (const testing::XWindow& w : testing::top_level_windows(name, authority)) {
            if (w.id == window) x += static_cast<float>(w.x), y += static_cast<float>(w.y);
            if (w.id == from) x -= static_cast<float>(w.x), y -= static_cast<float>(w.y);
        }
        return {x, y};
    }
    Json settled(const std::function<bool(const Json&)>& ready) {
        return until([&] { return inspect(); }, ready);
    }
    // What the program shows now, for the message of a failed step: a run
    // that fails once in many says where it stood.
    std::string state_seen() { return inspect().dump().substr(0, 600); }
};

TEST_F(MacroWindowsJourney, TheEditorFollowsToANewWorkbookReadOnlyAndIsLiveBack) {
    // Room for the second window, 28 points right of and below the first.
    ASSERT_TRUE(begin({}, "1920x1200x24"));
    const std::set<unsigned long> first_only = window_ids();
    ASSERT_EQ(first_only.size(), 1u);
    const unsigned long first = *first_only.begin();

    ASSERT_TRUE(click("tab:Automate")) << state_seen();
    ASSERT_TRUE(click("ribbon:New Macro")) << state_seen();
    ASSERT_TRUE(wait_dialog("macroEditor")) << state_seen();
    next_frame();
    const testing::Image live_at_start = screenshot();
    keep_screenshot("opened");
    EXPECT_EQ(notice_pixels(live_at_start), 0) << "a live editor shows no notice";

    // A new workbook from the File view (the sheet's keys, Ctrl+N among
    // them, rest while a dialog is open): its window is active and holds
    // the editor.
    ASSERT_TRUE(click("tab:File")) << state_seen();
    ASSERT_TRUE(wait_widget("file:Blank workbook")) << state_seen();
    ASSERT_TRUE(click("file:Blank workbook")) << state_seen();
    const auto second = new_window(first_only);
    ASSERT_TRUE(second) << "the new workbook got no window; " << state_seen();
    const Json in_second = settled([](const Json& s) {
        return s.value("activeDocument", Json()) == 1 && s["dialog"].is_object();
    });
    ASSERT_EQ(in_second.value("activeDocument", Json()), 1) << in_second.dump().substr(0, 400);
    ASSERT_EQ(dialog_text(in_second, "name"), "macroEditor") << in_second["dialog"].dump();
    EXPECT_EQ(dialog_text(in_second, "title"), "Macro: Macro1");

    // Drawn in the new workbook's window, read-only, the notice naming the
    // macro's workbook in the error colour.
    const auto [name, authority] = display();
    testing::XDisplay x(name, authority);
    ASSERT_TRUE(x.open());
    testing::Image shown;
    const auto end = std::chrono::steady_clock::now() + 10s;
    do {
        next_frame();
        shown = x.capture(*second);
    } while (notice_pixels(shown) < 40 && std::chrono::steady_clock::now() < end);
    EXPECT_GE(notice_pixels(shown), 40) << "no read-only notice in the new workbook's window";
    // The first window no longer draws it.
    const testing::Image first_window = screenshot();
    keep_screenshot("first-window-meanwhile");
    EXPECT_EQ(notice_pixels(first_window), 0);

    // A second editor asked for there is refused: the one open keeps its
    // unsaved macro. The new window lies where the first one is, 28 points
    // further on, with the same ribbon tab.
    const auto new_macro = widget("ribbon:New Macro");
    ASSERT_TRUE(new_macro) << state_seen();
    const auto [dx, dy] = offset_of(*second, first);
    click_at(new_macro->mid_x() + dx, new_macro->mid_y() + dy);
    const Json refused = settled([](const Json& s) { return s["message"].is_object(); });
    ASSERT_TRUE(refused["message"].is_object()) << "a second editor opened";
    EXPECT_EQ(refused["message"].value("title", ""), "Macro");
    EXPECT_EQ(dialog_text(refused, "title"), "Macro: Macro1");

    // Back in the first workbook's window (the user presses a key there):
    // the editor comes along, live.
    x.bring_to_front(first);
    press("Shift_L");
    const Json back = settled([](const Json& s) {
        return s.value("activeDocument", Json()) == 0 && s["dialog"].is_object();
    });
    ASSERT_EQ(back.value("activeDocument", Json()), 0) << back.dump().substr(0, 400);
    EXPECT_EQ(dialog_text(back, "name"), "macroEditor");
    next_frame();
    const testing::Image live_again = screenshot();
    keep_screenshot("back");
    EXPECT_EQ(notice_pixels(live_again), 0) << "the editor is still read-only";
    // Its title bar is drawn where it was at the start.
    EXPECT_TRUE(testing::ink_in(live_again, std::max(20.0f, live_again.width - 860.0f), 190,
                                std::max(20.0f, live_again.width - 860.0f) + 200, 205));
    x.close();
}

}  // namespace
}  // namespace calvix::app
#endif
