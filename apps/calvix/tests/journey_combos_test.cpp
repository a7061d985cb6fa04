// apps/calvix/tests/journey_combos_test.cpp — journeys through the drop-down
// boxes inside dialogs and on the File view's Options page: each box opened
// with a click, its list read, a row picked with a click.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class ComboJourney : public testing::Journey {
  protected:
    // Opens the box `combo:NAME` with a click and waits for its row `label`;
    // false (and a failure) when the list never shows.
    bool open_box(const std::string& name, const std::string& label) {
        if (!click("combo:" + name)) return false;
        const bool shown = wait_widget("item:" + name + "=" + label).has_value();
        EXPECT_TRUE(shown) << "the list of " << name << " did not open";
        return shown;
    }
};

// A click into the font list's filter field closes the list as any click
// does: the typing that follows goes to the cell, and the font stays.
TEST_F(ComboJourney, AClickIntoTheFontListsFilterFieldClosesIt) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click_cell("A1"));
    ASSERT_TRUE(click("ribbon:Font"));
    const auto face = widget("ribbon:Font");
    ASSERT_TRUE(face);
    next_frame();
    keep_screenshot("open");
    // The field stands at the top of the list, which hangs from the box.
    click_at(face->x + 40, face->y + face->height + 16);
    next_frame();
    keep_screenshot("clicked");
    type("Cambria");
    press("Return");
    EXPECT_EQ(until([&] { return cell("A1"); }, [](const Json& v) { return v == "Cambria"; }),
              Json("Cambria"))
        << "the typing went to the list";
    const Json got = agent_->request("cell.get", {{"cell", "A1"}});
    EXPECT_NE(got["result"]["style"]["font"]["name"], "Cambria");
}

// The Sort dialog's boxes open on a click, the column list names the
// columns by their headers, and the picked column and order are the sort.
TEST_F(ComboJourney, SortPicksTheColumnByItsHeaderAndTheOrder) {
    ASSERT_TRUE(begin());
    const std::vector<std::pair<std::string, Json>> cells{
        {"A1", "Name"}, {"B1", "Score"}, {"A2", "Bob"}, {"B2", 3},
        {"A3", "Ann"},  {"B3", 1},       {"A4", "Cid"}, {"B4", 2}};
    for (const auto& [ref, value] : cells)
        ASSERT_TRUE(command("cell.set", {{"cell", ref}, {"value", value}}).value("ok", false));
    ASSERT_TRUE(drag_cells("A1", "B4"));
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Custom Sort"));
    ASSERT_TRUE(wait_dialog("sort"));
    EXPECT_EQ(dialog_value("header"), true);

    ASSERT_TRUE(open_box("sortBy0", "B: Score"));
    EXPECT_TRUE(widget("item:sortBy0=A: Name")) << "the headers name the columns";
    keep_screenshot("sortByOpen");
    ASSERT_TRUE(click("item:sortBy0=B: Score"));
    EXPECT_FALSE(widget("item:sortBy0=B: Score")) << "a pick closes the list";
    EXPECT_EQ(dialog_value("levels")[0]["column"], "B");
    keep_screenshot("sortByPicked");

    ASSERT_TRUE(open_box("sortOn0", "Cell Color"));
    keep_screenshot("sortOnOpen");
    ASSERT_TRUE(click("item:sortOn0=Cell Values"));
    EXPECT_EQ(dialog_value("levels")[0]["by"], "values");

    ASSERT_TRUE(click("option:order0=desc"));
    EXPECT_EQ(dialog_value("levels")[0]["order"], "desc");
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    const std::vector<std::pair<std::string, Json>> sorted{
        {"A1", "Name"}, {"B1", "Score"}, {"A2", "Bob"}, {"B2", 3},
        {"A3", "Cid"},  {"B3", 2},       {"A4", "Ann"}, {"B4", 1}};
    for (const auto& [ref, value] : sorted) EXPECT_EQ(cell(ref), value) << ref;
}

// The Solver's method box opens on a click and a pick is the method.
TEST_F(ComboJourney, SolverMethodIsPickedFromItsList) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Solver"));
    ASSERT_TRUE(wait_dialog("solver"));
    ASSERT_TRUE(open_box("solverMethod", "Simplex LP"));
    keep_screenshot("methodOpen");
    ASSERT_TRUE(click("item:solverMethod=Simplex LP"));
    EXPECT_EQ(dialog_value("method"), "simplex");
    ASSERT_TRUE(open_box("solverMethod", "Evolutionary"));
    ASSERT_TRUE(click("item:solverMethod=Evolutionary"));
    EXPECT_EQ(dialog_value("method"), "evolutionary");
}

// A generic form's drop-down (Data Validation's Allow) opens in its dialog.
TEST_F(ComboJourney, DataValidationAllowIsPickedFromItsList) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Data Validation"));
    ASSERT_TRUE(click("menu:Data Validation\u2026"));
    ASSERT_TRUE(wait_dialog("dataValidation"));
    ASSERT_TRUE(open_box("type", "whole"));
    keep_screenshot("allowOpen");
    ASSERT_TRUE(click("item:type=whole"));
    EXPECT_EQ(dialog_value("type"), "whole");
}

// Esc over an open list closes the list and leaves the dialog; the next Esc
// closes the dialog.
TEST_F(ComboJourney, EscapeClosesTheListBeforeTheDialog) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Solver"));
    ASSERT_TRUE(wait_dialog("solver"));
    ASSERT_TRUE(open_box("solverMethod", "Evolutionary"));
    press("Escape");
    EXPECT_FALSE(widget("item:solverMethod=Evolutionary")) << "Esc closes the list";
    EXPECT_TRUE(wait_dialog("solver")) << "and only the list";
    press("Escape");
    EXPECT_TRUE(wait_dialog(""));
}

// The same boxes outside a dialog, on the Options page, still open.
TEST_F(ComboJourney, OptionsPageThemeIsPickedFromItsList) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("nav:Options"));
    ASSERT_TRUE(open_box("backstage_theme", "Dark"));
    keep_screenshot("themeOpen");
    ASSERT_TRUE(click("item:backstage_theme=Dark"));
    EXPECT_FALSE(widget("item:backstage_theme=Dark")) << "a pick closes the list";
    ASSERT_TRUE(open_box("backstage_theme", "Light"));
    ASSERT_TRUE(click("item:backstage_theme=Light"));
}

}  // namespace
}  // namespace calvix::app
#endif
