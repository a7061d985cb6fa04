// apps/calvix/tests/journey_scenario_manager_test.cpp — the Scenario Manager
// comes back after Add Scenario › OK with the pointer at rest: the frame
// that closes Add Scenario is followed by the frames that draw the manager
// again, whatever the input. What the person sees is read through the X
// server, and nothing is asked of the program meanwhile: a request on the
// control channel draws a frame of its own and would hide a window that
// waits for input.
#if CALVIX_TEST_X11
#include <chrono>
#include <thread>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using namespace std::chrono_literals;
using testing::Json;

// How long the screen may rest on one picture before the program counts as
// idle: longer than any one frame takes on a loaded machine.
constexpr auto kIdle = 1500ms;

class ScenarioManagerJourney : public testing::Journey {
  protected:
    // The share of the pixels of `r` that are the same in both pictures.
    static double same_share(const testing::Image& a, const testing::Image& b, testing::Rect r) {
        std::size_t same = 0, all = 0;
        for (auto y = static_cast<std::uint32_t>(r.y); y < r.y + r.height && y < a.height; ++y)
            for (auto x = static_cast<std::uint32_t>(r.x); x < r.x + r.width && x < a.width; ++x) {
                const std::size_t i = (std::size_t{y} * a.width + x) * 4;
                same += i + 2 < b.rgba.size() && a.rgba[i] == b.rgba[i] &&
                        a.rgba[i + 1] == b.rgba[i + 1] && a.rgba[i + 2] == b.rgba[i + 2];
                ++all;
            }
        return all ? static_cast<double>(same) / static_cast<double>(all) : 0;
    }
    // The window as the screen shows it (the program's window lies at the
    // screen's origin on the virtual display).
    testing::Image screen(testing::XDisplay& x) { return x.capture(x.root_window()); }
};

TEST_F(ScenarioManagerJourney, TheManagerComesBackAfterAddScenarioWithThePointerAtRest) {
    ASSERT_TRUE(begin());
    // A chart where the dialogs lie.
    ASSERT_TRUE(command("range.setValues",
                        {{"range", "A1:B4"},
                         {"values", Json::array({Json::array({1, 2}), Json::array({3, 4}),
                                                 Json::array({5, 6}), Json::array({7, 8})})}})
                    .value("ok", false));
    ASSERT_TRUE(
        command(
            "insert.chart",
            {{"range", "A1:B4"}, {"type", "column"}, {"at", "H6"}, {"width", 640}, {"height", 400}})
            .value("ok", false));
    ASSERT_TRUE(command("selection.set", {{"range", "B2"}}).value("ok", false));
    const auto [name, authority] = display();
    testing::XDisplay x(name, authority);
    ASSERT_TRUE(x.open());

    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:What-If Analysis"));
    ASSERT_TRUE(click("menu:Scenario Manager…"));
    ASSERT_TRUE(wait_dialog("scenarioManager"));
    next_frame();
    const auto manager = widget("dialog");
    ASSERT_TRUE(manager);
    // Its title bar, as the screen shows it: what tells the manager from the
    // sheet and the chart under it.
    const testing::Rect title{manager->x, manager->y, manager->width, 20};
    const testing::Image opened = screen(x);
    keep_screen_image(opened, "manager");
    ASSERT_TRUE(click("button:Add"));
    ASSERT_TRUE(wait_dialog("scenarioAdd"));
    ASSERT_LT(same_share(screen(x), opened, title), 0.9) << "Add Scenario lies elsewhere";
    ASSERT_TRUE(click("field:name"));
    type("Best");
    ASSERT_EQ(dialog_value("name"), "Best");
    ASSERT_TRUE(hover("button:OK"));
    next_frame();
    keep_screenshot("add-scenario");

    // OK, and nothing more: no key, no motion, no request. The screen is
    // read until it has rested on one picture for a while.
    person_->button_event(1, true);
    person_->button_event(1, false);
    const auto clicked = std::chrono::steady_clock::now();
    testing::Image shown = screen(x), last = shown;
    auto still_since = clicked;
    const testing::Rect whole{0, 0, static_cast<float>(shown.width),
                              static_cast<float>(shown.height)};
    while (std::chrono::steady_clock::now() - clicked < 20s &&
           std::chrono::steady_clock::now() - still_since < kIdle) {
        std::this_thread::sleep_for(20ms);
        shown = screen(x);
        if (same_share(shown, last, whole) < 1) still_since = std::chrono::steady_clock::now();
        last = shown;
    }
    keep_screen_image(shown, "at-rest");
    EXPECT_GT(same_share(shown, opened, title), 0.9)
        << "the program rests without the Scenario Manager drawn";

    // Now the channel: the manager is the open dialog, with the new scenario.
    ASSERT_TRUE(wait_dialog("scenarioManager"));
    keep_screenshot("manager-back");
    const Json listed = command("data.scenarioManager")["result"];
    EXPECT_NE(listed.dump().find("Best"), std::string::npos) << listed.dump();
    x.close();
}

}  // namespace
}  // namespace calvix::app
#endif
