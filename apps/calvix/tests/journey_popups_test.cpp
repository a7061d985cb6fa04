// apps/calvix/tests/journey_popups_test.cpp — pop-ups as a person sees them:
// a hover text covers what lies beneath it.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class PopupJourney : public testing::Journey {
  protected:
    // The sum of a screenshot pixel's red, green and blue (765: white).
    static int grey(const testing::Image& shot, int x, int y) {
        if (x < 0 || y < 0 || x >= static_cast<int>(shot.width) ||
            y >= static_cast<int>(shot.height))
            return 765;
        const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
        return shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2];
    }
    // The share of the pixels inside `r` (its frame and rounded corners
    // left out) that differ from the colour most of them have: the hover
    // text's letters, and whatever shows through its background.
    double share_off_background(const testing::Image& shot, const testing::Rect& r) {
        std::map<std::uint32_t, std::size_t> counts;
        std::vector<std::uint32_t> pixels;
        const int inset = 4;
        for (int y = static_cast<int>(r.y) + inset; y < static_cast<int>(r.y + r.height) - inset;
             ++y)
            for (int x = static_cast<int>(r.x) + inset; x < static_cast<int>(r.x + r.width) - inset;
                 ++x) {
                if (x < 0 || y < 0 || x >= static_cast<int>(shot.width) ||
                    y >= static_cast<int>(shot.height))
                    continue;
                const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
                const std::uint32_t rgb =
                    shot.rgba[i] << 16 | shot.rgba[i + 1] << 8 | shot.rgba[i + 2];
                pixels.push_back(rgb);
                ++counts[rgb];
            }
        if (pixels.empty()) return 1;
        std::size_t most = 0;
        for (const auto& [rgb, n] : counts) most = std::max(most, n);
        return 1.0 - static_cast<double>(most) / static_cast<double>(pixels.size());
    }
};

// The Bold button's hover text lies over the Italic and Underline icons:
// its background hides them, leaving only its own letters.
TEST_F(PopupJourney, HoverTextIsOpaque) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(hover("ribbon:Bold"));
    const auto tip = wait_widget("tooltip");
    ASSERT_TRUE(tip) << "no hover text over Bold";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto settled = wait_widget("tooltip");
    ASSERT_TRUE(settled);
    keep_screenshot("bold_tip");
    testing::Image shot;
    ASSERT_EQ(screenshot_base64(*agent_, shot)["ok"], true);
    // A one-line text covers well under a third of its box.
    EXPECT_LT(share_off_background(shot, *settled), 0.3);
}

// The Options page's theme list lies over the page's boxes: its rows sit
// inside a frame with the theme's padding, not flush with its edge.
TEST_F(PopupJourney, ThemeListHasItsFrameAndPadding) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("nav:Options"));
    ASSERT_TRUE(click("combo:backstage_theme"));
    const auto row = wait_widget("item:backstage_theme=Light");
    ASSERT_TRUE(row) << "the theme list did not open";
    keep_screenshot("theme_list");
    testing::Image shot;
    ASSERT_EQ(screenshot_base64(*agent_, shot)["ok"], true);
    // Along the row from the left: the list's frame line, then room, then
    // the row's text.
    const int y = static_cast<int>(row->mid_y());
    int frame = -1, text = -1;
    for (int x = static_cast<int>(row->x) - 12; x < static_cast<int>(row->x + row->width); ++x) {
        if (frame < 0 && grey(shot, x, y) < 700) frame = x;
        if (text < 0 && grey(shot, x, y) < 450) text = x;
    }
    ASSERT_GE(frame, 0) << "no frame on the list's edge";
    EXPECT_GE(text - frame, 5) << "the row's text touches the list's frame";
}

// A validation list drops below its cell in a framed, padded window of its
// own: its left edge is a frame line, and its rows sit inside it.
TEST_F(PopupJourney, ValidationListHasItsFrame) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(
        command("data.validation",
                {{"range", "B2"}, {"type", "list"}, {"formula1", "\"Apple,Banana,Cherry\""}})
            .value("ok", false));
    const auto b2 = cell_point("B2");
    ASSERT_TRUE(b2);
    click_at(b2->first, b2->second);
    press("alt+Down");
    const auto list = wait_widget("list:validation");
    ASSERT_TRUE(list) << "the list did not open";
    const auto apple = wait_widget("item:validation=Apple");
    ASSERT_TRUE(apple);
    keep_screenshot("validation_list");
    EXPECT_GE(apple->x, list->x + 4) << "the rows start at the list's edge";
    testing::Image shot;
    ASSERT_EQ(screenshot_base64(*agent_, shot)["ok"], true);
    const int edge = static_cast<int>(list->x), mid = static_cast<int>(list->mid_y());
    EXPECT_LT(grey(shot, edge, mid) + 30, grey(shot, edge + 3, mid))
        << "no frame line on the list's edge";
}

// Alt+Down on a table's header cell, on a sheet without a filter of its
// own, opens that column's filter list; unticking a value and Apply hides
// its rows, and the table keeps its filter buttons (no stray undo step).
TEST_F(PopupJourney, AltDownOnATableHeaderOpensItsFilterList) {
    ASSERT_TRUE(begin());
    set("B2", "Fruit");
    set("B3", "Apple");
    set("B4", "Pear");
    set("B5", "Apple");
    ASSERT_TRUE(command("insert.table", {{"range", "B2:B5"}}).value("ok", false));
    const auto undo_steps = [&] {
        return command("document.inspect")["result"].value("undo", Json::array()).size();
    };
    const std::size_t steps = undo_steps();
    ASSERT_TRUE(click_cell("B2"));
    press("alt+Down");
    ASSERT_TRUE(wait_widget("check:filter=Pear")) << "the filter list did not open";
    keep_screenshot("open");
    EXPECT_TRUE(widget("check:filter=Apple"));
    EXPECT_EQ(undo_steps(), steps) << "opening the list made an undo step";
    // Pear unticked and applied: one filter step, and Pear's row no longer
    // drawn between the Apples.
    const auto b3 = cell_point("B3");
    ASSERT_TRUE(b3);
    ASSERT_TRUE(click("check:filter=Pear"));
    ASSERT_TRUE(click("button:Apply"));
    EXPECT_EQ(
        until([&] { return Json(undo_steps()); }, [&](const Json& n) { return n == steps + 1; }),
        steps + 1);
    next_frame();
    keep_screenshot("applied");
    const auto b5 = cell_point("B5");
    ASSERT_TRUE(b5);
    EXPECT_LT(b5->second - b3->second, 1.5f * (cell_point("B3")->second - cell_point("B2")->second))
        << "row 4 still shows";
    // The same key opens it again: the buttons are still there.
    ASSERT_TRUE(click_cell("B2"));
    press("alt+Down");
    EXPECT_TRUE(wait_widget("check:filter=Pear")) << "the table lost its filter buttons";
}

}  // namespace
}  // namespace calvix::app
#endif
