// apps/calvix/tests/journey_keytips_test.cpp — keytip badges as a person
// sees them: a tap on Alt shows the tabs' letters only, and the Home tab's
// letter then shows that tab's badges, each on its control and none over
// another.
#if CALVIX_TEST_X11
#include <set>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;
using testing::Rect;

class KeytipJourney : public testing::Journey {
  protected:
    // The badges of the last frame: the whole key sequence each stands
    // for ("keytip:KEYS@X,Y"), and where it was drawn.
    std::vector<std::pair<std::string, Rect>> badges() {
        auto out = widgets_named("keytip:");
        for (auto& [keys, r] : out) keys.erase(keys.find('@'));
        return out;
    }
    // The rows of the screen from the top of the ribbon's controls (past
    // the tab badges hanging over it) to below their bottoms' badges.
    std::pair<int, int> ribbon_body_rows() {
        float top = 1e9f, bottom = 0;
        for (const auto& [name, r] : widgets_named("ribbon:")) {
            top = std::min(top, r.y);
            bottom = std::max(bottom, r.y + r.height);
        }
        return {static_cast<int>(top) + 10, static_cast<int>(bottom) + 10};
    }
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }
};

// Alt shows one badge per tab and leaves the Home tab's body as it was;
// H then shows the Home controls' badges, at the middle of each control's
// bottom edge, none covering another, and no tab badge any more.
TEST_F(KeytipJourney, AltShowsTheTabsThenTheTabLetterShowsItsControls) {
    ASSERT_TRUE(begin());
    const auto [top, bottom] = ribbon_body_rows();
    ASSERT_LT(top, bottom) << "no ribbon controls drawn";
    testing::Image before;
    ASSERT_EQ(screenshot_base64(*agent_, before)["ok"], true);

    press("Alt_L");
    const std::set<std::string> tabs = {"F", "H", "N", "JI", "P", "M", "A", "R", "W"};
    std::set<std::string> shown;
    for (const auto& [keys, r] : badges()) shown.insert(keys);
    EXPECT_EQ(shown, tabs);
    keep_screenshot("alt");
    testing::Image alt;
    ASSERT_EQ(screenshot_base64(*agent_, alt)["ok"], true);
    ASSERT_EQ(alt.width, before.width);
    std::size_t changed = 0;
    for (int y = top; y < bottom && y < static_cast<int>(alt.height); ++y)
        for (std::size_t x = 0; x < alt.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * alt.width + x) * 4;
            for (int c = 0; c < 3; ++c) changed += alt.rgba[i + c] != before.rgba[i + c];
        }
    EXPECT_EQ(changed, 0u) << "badges drawn over the Home tab's controls before its letter";

    press("h");
    keep_screenshot("home");
    const auto home = badges();
    ASSERT_GT(home.size(), 20u);
    for (const auto& [keys, r] : home) {
        EXPECT_TRUE(keys.starts_with('H') && keys.size() > 1) << keys;
        EXPECT_FALSE(tabs.contains(keys)) << "a tab badge stays: " << keys;
    }
    for (std::size_t i = 0; i < home.size(); ++i)
        for (std::size_t j = i + 1; j < home.size(); ++j)
            EXPECT_FALSE(overlap(home[i].second, home[j].second))
                << home[i].first << " covers " << home[j].first;
    // Each badge is centred on its control's bottom edge; the Format
    // button's three badges (HO, HB, HF) sit side by side under it.
    const std::pair<const char*, std::vector<std::string>> placed[] = {
        {"ribbon:Bold", {"H1"}},
        {"ribbon:Copy", {"HC"}},
        {"ribbon:Increase Font Size", {"HFG"}},
        {"ribbon:Decrease Font Size", {"HFK"}},
        {"ribbon:Format", {"HO", "HB", "HF"}},
    };
    for (const auto& [control, keys] : placed) {
        const auto c = widget(control);
        ASSERT_TRUE(c) << control;
        float left = 1e9f, right = -1e9f;
        for (const std::string& k : keys) {
            // A sequence may show on more than one control: the one nearest.
            const Rect* badge = nullptr;
            float best = 1e9f;
            for (const auto& [shown_keys, r] : home) {
                const float d =
                    std::abs(r.mid_x() - c->mid_x()) + std::abs(r.mid_y() - c->y - c->height);
                if (shown_keys == k && d < best) {
                    best = d;
                    badge = &r;
                }
            }
            ASSERT_NE(badge, nullptr) << "no badge " << k;
            left = std::min(left, badge->x);
            right = std::max(right, badge->x + badge->width);
            EXPECT_NEAR(badge->mid_y(), c->y + c->height, 1.0) << k;
        }
        EXPECT_NEAR((left + right) / 2, c->mid_x(), 1.0) << control;
    }
}

// In a second workbook's window, a tap on Alt and then N and T make a table
// of the data there, as in the first window; none of the letters is typed
// into a cell. F10 starts the same sequence.
TEST_F(KeytipJourney, KeytipsWorkInASecondWindow) {
    ASSERT_TRUE(begin());
    const auto known = window_ids();
    press("ctrl+n");
    const auto made = new_window(known);
    ASSERT_TRUE(made) << "the second workbook got no window";
    ASSERT_EQ(until([&] { return inspect().value("activeDocument", Json()); },
                    [](const Json& d) { return d == 1; }),
              1);
    next_frame();
    ASSERT_TRUE(aim_at_window(*made));
    const auto tables = [&] {
        const Json doc = command("document.inspect")["result"];
        return doc["sheets"][0].value("tables", Json::array()).size();
    };
    for (const char* start : {"Alt_L", "F10"}) {
        SCOPED_TRACE(start);
        const std::size_t before = tables();
        const std::string column = before == 0 ? "B" : "E";
        ASSERT_TRUE(click_cell(column + "2"));
        type("Fruit");
        press("Return");
        type("Apple");
        press("Return");
        ASSERT_TRUE(click_cell(column + "2"));
        press(start);
        press("n");
        press("t");
        EXPECT_EQ(
            until([&] { return Json(tables()); }, [&](const Json& n) { return n == before + 1; }),
            before + 1)
            << inspect().value("dialog", Json()).dump();
        EXPECT_EQ(cell(column + "2"), "Fruit") << "the keys were typed into the cell";
        EXPECT_TRUE(inspect()["editor"].is_null());
        EXPECT_EQ(inspect().value("activeDocument", Json()), 1);
        keep_screenshot(std::string("table_") + start);
    }
}

}  // namespace
}  // namespace calvix::app
#endif
