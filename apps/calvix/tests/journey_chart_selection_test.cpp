// apps/calvix/tests/journey_chart_selection_test.cpp — journeys that select
// a chart as a person does: inserted from the Insert tab, let go by a click
// on a cell, taken again by a click on it or on its row in the Selection
// pane; each time the chart is the selected chart and its Chart Design tab
// is on the ribbon, and letting it go takes the tab away.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class ChartSelectionJourney : public testing::Journey {
  protected:
    // A column chart of A1:B4, inserted from the Insert tab; its id.
    Json insert_chart() {
        EXPECT_TRUE(command("range.setValues",
                            {{"range", "A1:B4"},
                             {"values", Json::array({Json::array({1, 2}), Json::array({3, 4}),
                                                     Json::array({5, 6}), Json::array({7, 8})})}})
                        .value("ok", false));
        EXPECT_TRUE(command("selection.set", {{"range", "A1:B4"}}).value("ok", false));
        if (!click("tab:Insert") || !click("ribbon:Column or Bar") ||
            !click("menu:Clustered Column"))
            return Json();
        const Json listed = command("arrange.selectionPane")["result"];
        EXPECT_TRUE(listed.is_array() && listed.size() == 1) << listed.dump();
        return listed.is_array() && !listed.empty() ? listed[0].value("id", Json()) : Json();
    }
    Json selected_chart() { return inspect().value("selectedChart", Json()); }
    bool chart_tab_shown() { return wait_for_tab(true); }
    bool chart_tab_gone() { return wait_for_tab(false); }
    // A click on the middle of a cell.
    bool click_cell(const std::string& ref) {
        const auto p = cell_point(ref);
        EXPECT_TRUE(p) << "no cell " << ref << " on the screen";
        if (!p) return false;
        click_at(p->first, p->second);
        return true;
    }

  private:
    bool wait_for_tab(bool shown) {
        next_frame();
        return widget("tab:Chart Design").has_value() == shown;
    }
};

// Inserted, let go and clicked again: the chart is the selected chart with
// its tab each time it is selected, and neither once a cell is clicked.
TEST_F(ChartSelectionJourney, ClickingAChartSelectsItWithItsTab) {
    ASSERT_TRUE(begin());
    const Json id = insert_chart();
    ASSERT_TRUE(id.is_number()) << id.dump();
    EXPECT_EQ(selected_chart(), id);
    EXPECT_TRUE(chart_tab_shown());

    // The chart lies over D1:K14; a click far from it lets it go.
    ASSERT_TRUE(click_cell("A20"));
    EXPECT_TRUE(selected_chart().is_null());
    EXPECT_TRUE(chart_tab_gone());

    ASSERT_TRUE(click_cell("G7"));
    EXPECT_EQ(selected_chart(), id);
    EXPECT_TRUE(chart_tab_shown());
    keep_screenshot("clicked");
    ASSERT_TRUE(click("tab:Chart Design"));
    EXPECT_TRUE(wait_widget("ribbon:Delete chart")) << "the Chart Design tab's body";
}

// The Selection pane's row of the chart selects it with its tab.
TEST_F(ChartSelectionJourney, TheSelectionPaneSelectsTheChartWithItsTab) {
    ASSERT_TRUE(begin());
    const Json id = insert_chart();
    ASSERT_TRUE(id.is_number()) << id.dump();
    ASSERT_TRUE(click_cell("A20"));
    ASSERT_TRUE(selected_chart().is_null());
    ASSERT_TRUE(chart_tab_gone());
    // No ribbon button opens the pane yet: it is opened by its name.
    const std::string name = command("arrange.selectionPane")["result"][0].value("name", "");
    ASSERT_FALSE(name.empty());
    agent_->request("ui.dialog", {{"name", "selectionPane"}});
    ASSERT_TRUE(click("item:object=" + name));
    EXPECT_EQ(selected_chart(), id);
    EXPECT_TRUE(chart_tab_shown());
    keep_screenshot("picked");
}

// Enter in a field of the Format Chart pane ends that field's edit and
// nothing else: the title changes, and the active cell stays where it was.
TEST_F(ChartSelectionJourney, EnterInAPanesFieldLeavesTheActiveCell) {
    ASSERT_TRUE(begin());
    const Json id = insert_chart();
    ASSERT_TRUE(id.is_number()) << id.dump();
    const auto active = [&] {
        return command("document.inspect")["result"].value("activeCell", Json());
    };
    const Json before = active();
    ASSERT_TRUE(click_cell("G7"));
    const auto g7 = cell_point("G7");
    ASSERT_TRUE(g7);
    click_at(g7->first, g7->second, 2);
    ASSERT_TRUE(click("section:Chart Title")) << "the Format Chart pane did not open";
    ASSERT_TRUE(click("field:title"));
    press("ctrl+a");
    type("Sales");
    press("Return");
    const auto titled = [&] {
        return command("document.inspect")["result"].dump().find("\"title\":\"Sales\"") !=
               std::string::npos;
    };
    EXPECT_TRUE(until([&] { return Json(titled()); }, [](const Json& t) { return t == true; }) ==
                true)
        << command("document.inspect")["result"].dump().substr(0, 600);
    keep_screenshot("titled");
    EXPECT_EQ(active(), before) << "Enter reached the grid";
    // The axis titles' fields keep Enter to themselves too.
    ASSERT_TRUE(click("section:Elements"));
    for (const char* field : {"field:xTitle", "field:yTitle"}) {
        ASSERT_TRUE(click(field));
        press("ctrl+a");
        type("Axis");
        press("Return");
        EXPECT_EQ(active(), before) << "Enter in " << field << " reached the grid";
    }
}

}  // namespace
}  // namespace calvix::app
#endif
