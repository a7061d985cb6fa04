// apps/calvix/tests/journey_popup_places_test.cpp — pop-ups opened near the
// window's edges, as a person opens them: the AutoFilter panel of column A,
// the cell menu in the bottom-right corner, a note and a validation list in
// the last column on the screen all lie inside the window, and the panel's
// check boxes can be clicked.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class PopupPlaceJourney : public testing::Journey {
  protected:
    // The program window's width and height in points, from a screenshot.
    std::pair<float, float> window_size() {
        testing::Image shot;
        EXPECT_EQ(screenshot_base64(*agent_, shot)["ok"], true);
        return {static_cast<float>(shot.width), static_cast<float>(shot.height)};
    }
    // Every widget whose name starts with `prefix` lies wholly inside the
    // window; gives how many there are.
    int expect_inside(const std::vector<std::string>& names, std::string_view prefix) {
        const Json widgets = inspect()["widgets"];
        const auto [width, height] = window_size();
        int seen = 0;
        for (const Json& w : widgets) {
            const std::string name = w.value("name", "");
            const bool named = std::find(names.begin(), names.end(), name) != names.end();
            if (!named && (prefix.empty() || !name.starts_with(prefix))) continue;
            ++seen;
            const Json& r = w["rect"];
            const float x = r[0].get<float>(), y = r[1].get<float>();
            // A row's hit box reaches half the item spacing past the
            // pop-up's frame.
            constexpr float kSlack = 4;
            EXPECT_GE(x, -kSlack) << name << " lies past the window's left edge";
            EXPECT_GE(y, -kSlack) << name << " lies above the window";
            EXPECT_LE(x + r[2].get<float>(), width + kSlack) << name << " lies past the right edge";
            EXPECT_LE(y + r[3].get<float>(), height + kSlack) << name << " lies below the window";
        }
        return seen;
    }
};

TEST_F(PopupPlaceJourney, ThePanelOfColumnAOpensInsideTheWindow) {
    ASSERT_TRUE(begin());
    const std::vector<std::pair<std::string, std::string>> cells{
        {"A1", "Fruit"}, {"A2", "Apple"}, {"A3", "Banana"}, {"A4", "Cherry"}};
    for (const auto& [ref, value] : cells)
        ASSERT_TRUE(command("cell.set", {{"cell", ref}, {"value", value}}).value("ok", false));
    const auto a1 = cell_point("A1");
    ASSERT_TRUE(a1);
    click_at(a1->first, a1->second);
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Filter"));
    EXPECT_FALSE(command("document.inspect")["result"]["sheets"][0]["autofilter"].is_null())
        << "no AutoFilter on A1:A4";

    // The arrow sits in the bottom-right corner of A1 (a cell 64 by 20
    // sheet pixels, shown at 0.8 points a pixel).
    const auto header = cell_point("A1");
    ASSERT_TRUE(header);
    click_at(header->first + 64 * 0.8f / 2 - 7, header->second + 20 * 0.8f / 2 - 7);
    ASSERT_TRUE(wait_widget("check:filter=Banana")) << "the panel did not open";
    keep_screenshot("panel");

    const std::vector<std::string> panel{
        "button:Sort Ascending", "button:Sort Descending", "field:filter_search",
        "check:filter_all",      "check:filter=Apple",     "check:filter=Banana",
        "check:filter=Cherry",   "button:Clear Filter",    "button:Apply"};
    EXPECT_EQ(expect_inside(panel, ""), static_cast<int>(panel.size()))
        << "some of the panel's widgets are not drawn";

    const auto cherry = cell_point("A4");
    ASSERT_TRUE(cherry);
    ASSERT_TRUE(click("check:filter=Banana"));
    ASSERT_TRUE(click("button:Apply"));
    // Banana's row is hidden by the filter: Cherry moves up into its place.
    const auto moved = cell_point("A4");
    ASSERT_TRUE(moved);
    EXPECT_FLOAT_EQ(moved->second, cherry->second - 20 * 0.8f) << "Banana's row is still shown";
}

// Column A's panel hangs under its column, in its frame: none of its rows
// reaches left over the row headings, and each stands clear of the frame's
// edge.
TEST_F(PopupPlaceJourney, ThePanelOfColumnAHangsUnderItsColumn) {
    ASSERT_TRUE(begin());
    for (const auto& [ref, value] : {std::pair{"A1", "Fruit"}, {"A2", "Apple"}, {"A3", "Pear"}})
        ASSERT_TRUE(command("cell.set", {{"cell", ref}, {"value", value}}).value("ok", false));
    ASSERT_TRUE(click_cell("A1"));
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Filter"));
    const auto a1 = cell_point("A1");
    ASSERT_TRUE(a1);
    click_at(a1->first + 64 * 0.8f / 2 - 7, a1->second + 20 * 0.8f / 2 - 7);
    ASSERT_TRUE(wait_widget("check:filter=Pear")) << "the panel did not open";
    keep_screenshot("column_a");
    const float column_left = a1->first - 64 * 0.8f / 2;
    for (const char* name : {"button:Sort Ascending", "field:filter_search", "check:filter_all",
                             "button:Clear Filter"}) {
        const auto r = widget(name);
        ASSERT_TRUE(r) << name;
        EXPECT_GE(r->x, column_left + 2) << name << " lies over the row headings or on the frame";
    }
}

// The cell menu opened on a cell near the window's bottom-right corner
// moves back inside: its last items can still be reached.
TEST_F(PopupPlaceJourney, TheCellMenuNearTheCornerOpensInsideTheWindow) {
    ASSERT_TRUE(begin());
    const Json grid = inspect()["grid"];
    const float right = grid[0].get<float>() + grid[2].get<float>();
    const float bottom = grid[1].get<float>() + grid[3].get<float>();
    click_at(right - 40, bottom - 30, 1, 3);
    ASSERT_TRUE(wait_widget("menu:Paste")) << "no cell menu";
    keep_screenshot("cell_menu");
    const int items = expect_inside({}, "menu:");
    EXPECT_GT(items, 5);
}

// A note shown beside a cell in the last column on the screen moves back
// inside the window instead of hanging past its right edge.
TEST_F(PopupPlaceJourney, ANoteAtTheRightEdgeIsShownInsideTheWindow) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(
        command("review.newNote", {{"cell", "AA3"}, {"text", "Check the totals before May"}})
            .value("ok", false));
    ASSERT_TRUE(command("review.showNote", {{"cell", "AA3"}}).value("ok", false));
    ASSERT_TRUE(wait_widget("card:note=AA3")) << "the note is not shown";
    keep_screenshot("note");
    EXPECT_EQ(expect_inside({"card:note=AA3"}, ""), 1);
}

// A validation list of long entries on a cell in the last column on the
// screen moves back inside the window.
TEST_F(PopupPlaceJourney, AValidationListAtTheRightEdgeOpensInsideTheWindow) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(command("data.validation",
                        {{"range", "AA5"},
                         {"type", "list"},
                         {"formula1", "\"A rather long first choice,A second long choice\""}})
                    .value("ok", false));
    const auto aa5 = cell_point("AA5");
    ASSERT_TRUE(aa5);
    click_at(aa5->first, aa5->second);
    press("alt+Down");
    ASSERT_TRUE(wait_widget("list:validation")) << "the list did not open";
    keep_screenshot("validation_list");
    EXPECT_EQ(expect_inside({"list:validation"}, "item:validation="), 3);
}

// In a short window a long ribbon menu moves up so that its last entries
// stay on the screen.
TEST_F(PopupPlaceJourney, ALongRibbonMenuInAShortWindowStaysInside) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(
        agent_->request("ui.resize", {{"width", 1440}, {"height", 420}}).value("ok", false));
    // The window manager's answer takes a few frames.
    float height = 0;
    for (int i = 0; i < 200 && height != 420; ++i) {
        next_frame();
        height = window_size().second;
    }
    ASSERT_EQ(height, 420) << "the window did not take its new size";
    ASSERT_TRUE(click("ribbon:Format"));
    next_frame();
    next_frame();
    keep_screenshot("menu");
    EXPECT_GT(expect_inside({}, "menu:"), 5);
}

}  // namespace
}  // namespace calvix::app
#endif
