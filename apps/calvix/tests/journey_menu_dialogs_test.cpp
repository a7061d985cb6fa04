// apps/calvix/tests/journey_menu_dialogs_test.cpp — journeys through the
// dialogs the Data and Page Layout menus name: Scenario Manager and Data
// Table from What-If Analysis, Page Setup from Print Titles and from
// Custom Margins. Each is opened by clicks, typed into key by key and
// confirmed, and its command's effect read back.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class MenuDialogJourney : public testing::Journey {
  protected:
    bool open_what_if(const std::string& entry) {
        return click("tab:Data") && click("ribbon:What-If Analysis") && click("menu:" + entry);
    }
    void set(const char* cell, const char* input) {
        command("cell.set", {{"cell", cell}, {"input", input}});
    }
    Json page_setup() { return command("pageLayout.pageSetup").value("result", Json()); }
};

// Add… in the Scenario Manager adds the selected cells as a scenario under
// the typed name; Show writes its values back.
TEST_F(MenuDialogJourney, ScenarioManagerAddsAndShowsAScenario) {
    ASSERT_TRUE(begin());
    set("B2", "10");
    set("B3", "20");
    ASSERT_TRUE(drag_cells("B2", "B3"));
    ASSERT_TRUE(open_what_if("Scenario Manager…"));
    ASSERT_TRUE(wait_dialog("scenarioManager"));
    ASSERT_TRUE(click("button:Add"));
    ASSERT_TRUE(wait_dialog("scenarioAdd"));
    ASSERT_TRUE(wait_widget("field:name"));
    EXPECT_EQ(dialog_value("changing"), "B2:B3");
    type("Best");
    keep_screenshot("add");
    press("Return");
    ASSERT_TRUE(wait_dialog("scenarioManager"));
    const Json listed = command("data.scenarioManager").value("result", Json());
    ASSERT_EQ(listed.value("scenarios", Json::array()).size(), 1u) << listed.dump();
    EXPECT_EQ(listed["scenarios"][0]["name"], "Best");
    EXPECT_EQ(listed["scenarios"][0]["changing"], "B2,B3");
    EXPECT_EQ(listed["scenarios"][0]["values"], Json::array({10, 20}));
    set("B2", "99");
    ASSERT_TRUE(click("item:scenario=Best"));
    keep_screenshot("manager");
    ASSERT_TRUE(click("button:Show"));
    EXPECT_EQ(cell("B2"), 10);
    ASSERT_TRUE(click("button:Close"));
    ASSERT_TRUE(wait_dialog(""));
}

// Summary… in the Scenario Manager asks for the result cells and puts the
// report on a sheet of its own, the manager giving way to it.
TEST_F(MenuDialogJourney, ScenarioManagerMakesTheSummaryReport) {
    ASSERT_TRUE(begin());
    set("B2", "10");
    set("B3", "=B2*2");
    ASSERT_TRUE(
        command("data.scenarioAdd", {{"name", "Low"}, {"changing", "B2"}}).value("ok", false));
    ASSERT_TRUE(open_what_if("Scenario Manager…"));
    ASSERT_TRUE(wait_dialog("scenarioManager"));
    ASSERT_TRUE(click("button:Summary"));
    ASSERT_TRUE(wait_dialog("scenarioSummary"));
    ASSERT_TRUE(click("field:resultCells"));
    type("B3");
    keep_screenshot("summary");
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    const Json sheets = command("document.inspect")["result"]["sheets"];
    ASSERT_TRUE(sheets.is_array() && sheets.size() == 2) << sheets.dump();
    EXPECT_EQ(sheets[1].value("name", ""), "Scenario Summary");
    EXPECT_TRUE(dialog().is_null()) << "the manager gave way to the report";
}

// The selection is the table; the column input cell typed in fills its
// body with the formula's value for each input down the left column.
TEST_F(MenuDialogJourney, DataTableFillsTheSelectedTable) {
    ASSERT_TRUE(begin());
    set("B1", "1");
    set("E1", "=B1*10");
    set("D2", "2");
    set("D3", "3");
    set("D4", "4");
    ASSERT_TRUE(drag_cells("D1", "E4"));
    ASSERT_TRUE(open_what_if("Data Table…"));
    ASSERT_TRUE(wait_dialog("dataTable"));
    EXPECT_EQ(dialog_value("range"), "D1:E4");
    ASSERT_TRUE(click("field:columnInput"));
    type("B1");
    keep_screenshot("typed");
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_EQ(cell("E2"), 20);
    EXPECT_EQ(cell("E3"), 30);
    EXPECT_EQ(cell("E4"), 40);
    EXPECT_EQ(cell("B1"), 1);
}

// Print Titles opens Page Setup on its Sheet page, where the rows and
// columns to repeat are typed and stored.
TEST_F(MenuDialogJourney, PrintTitlesStoresTheRowsAndColumnsToRepeat) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Page Layout"));
    ASSERT_TRUE(click("ribbon:Print Titles"));
    ASSERT_TRUE(wait_dialog("pageSetup"));
    ASSERT_TRUE(click("field:titleRows"));
    type("$1:$2");
    ASSERT_TRUE(click("field:titleCols"));
    type("A:A");
    keep_screenshot("sheet");
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    const Json s = page_setup();
    EXPECT_EQ(s["title_rows"], Json::array({0, 1})) << s.dump();
    EXPECT_EQ(s["title_cols"], Json::array({0, 0})) << s.dump();
}

// Custom Margins opens Page Setup; its Page page turns the sheet to
// landscape and fits it to one page wide, its Margins page sets a margin.
TEST_F(MenuDialogJourney, PageSetupPagesSetOrientationScalingAndMargins) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Page Layout"));
    ASSERT_TRUE(click("ribbon:Margins"));
    ASSERT_TRUE(click("menu:Custom Margins…"));
    ASSERT_TRUE(wait_dialog("pageSetup"));
    ASSERT_TRUE(click("page:Page"));
    ASSERT_TRUE(click("option:orientation=landscape"));
    ASSERT_TRUE(click("option:scaling=fit"));
    keep_screenshot("page");
    ASSERT_TRUE(click("page:Margins"));
    ASSERT_TRUE(click("field:left", 2));
    press("ctrl+a");
    type("1.5");
    press("Tab");
    keep_screenshot("margins");
    ASSERT_TRUE(click("page:Header/Footer"));
    keep_screenshot("header_footer");
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    const Json s = page_setup();
    EXPECT_EQ(s["orientation"], "Landscape") << s.dump();
    EXPECT_EQ(s["fit_to"], Json::array({1, 1})) << s.dump();
    EXPECT_NEAR(s["margins"][0].get<double>(), 1.5, 1e-6) << s.dump();
}

}  // namespace
}  // namespace calvix::app
#endif
