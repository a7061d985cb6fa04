// apps/calvix/tests/journey_formula_dialogs_test.cpp — journeys through the
// Formulas tab's auditing and name dialogs: Evaluate Formula stepped with
// its Evaluate button, Error Checking walked with Next and Ignore Error,
// the Name Manager's values, columns and Delete. What a dialog shows is
// read back from the texts it names among its widgets ("text:…"); none of
// the auditing dialogs' texts may be raw JSON.
#if CALVIX_TEST_X11
#include <algorithm>
#include <map>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;
using testing::Rect;

class FormulaDialogsJourney : public testing::Journey {
  protected:
    // The texts the open dialog shows, with where they were drawn.
    std::vector<std::pair<std::string, Rect>> texts() { return widgets_named("text:"); }
    bool shows(const std::string& text) {
        for (const auto& [t, r] : texts())
            if (t == text) return true;
        return false;
    }
    // Waits until the dialog shows `text` (a click's effect drawn).
    bool until_shows(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (shows(text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // No shown text is a JSON object or array written out.
    void expect_no_json() {
        for (const auto& [t, r] : texts()) {
            EXPECT_FALSE(t.starts_with('[')) << t;
            const Json parsed = Json::parse(t, nullptr, false);
            EXPECT_FALSE(!parsed.is_discarded() && (parsed.is_object() || parsed.is_array())) << t;
        }
    }
};

// Evaluate works the formula out one part at a time, innermost first, and
// ends on the result; Restart goes back to the start.
TEST_F(FormulaDialogsJourney, EvaluateFormulaStepsThroughTheFormula) {
    ASSERT_TRUE(begin());
    set("A1", "1");
    set("A2", "2");
    set("A3", "3");
    set("B1", "5");
    set("C1", "=SUM(A1:A3)*2+B1");
    ASSERT_TRUE(click_cell("C1"));
    ASSERT_TRUE(click("tab:Formulas"));
    ASSERT_TRUE(click("ribbon:Evaluate Formula"));
    ASSERT_TRUE(wait_dialog("evaluateFormula"));
    ASSERT_TRUE(wait_widget("button:Evaluate"));
    EXPECT_TRUE(until_shows("=SUM(A1:A3)*2+B1"));
    EXPECT_TRUE(until_shows("B1")) << "the first part to work out";
    EXPECT_FALSE(shows("5")) << "no value before Evaluate";
    expect_no_json();
    keep_screenshot("opened");
    const std::pair<std::string, std::string> steps[]{{"B1", "5"},
                                                      {"A1:A3", "{1;2;3}"},
                                                      {"SUM(A1:A3)", "6"},
                                                      {"SUM(A1:A3)*2", "12"},
                                                      {"SUM(A1:A3)*2+B1", "17"}};
    for (const auto& [expression, value] : steps) {
        EXPECT_TRUE(until_shows(expression)) << expression;
        ASSERT_TRUE(click("button:Evaluate"));
        EXPECT_TRUE(until_shows(value)) << expression << " = " << value;
        expect_no_json();
    }
    keep_screenshot("evaluated");
    EXPECT_TRUE(until_shows("17"));
    EXPECT_TRUE(until_shows("SUM(A1:A3)*2+B1"));
    ASSERT_TRUE(click("button:Restart"));
    EXPECT_FALSE(shows("17"));
    EXPECT_FALSE(shows("5"));
    ASSERT_TRUE(click("button:Close"));
    ASSERT_TRUE(wait_dialog(""));
    // A cell without a formula has nothing to step through.
    ASSERT_TRUE(click_cell("A2"));
    ASSERT_TRUE(click("ribbon:Evaluate Formula"));
    ASSERT_TRUE(wait_dialog("evaluateFormula"));
    ASSERT_TRUE(wait_widget("button:Close"));
    EXPECT_TRUE(until_shows("The active cell has no formula to evaluate."));
    EXPECT_FALSE(widget("button:Evaluate"));
    expect_no_json();
}

// A formula of many parts keeps the part being worked out in view.
TEST_F(FormulaDialogsJourney, EvaluateFormulaFollowsALongFormula) {
    ASSERT_TRUE(begin());
    std::string formula = "=1";
    for (int i = 2; i <= 24; ++i) formula += "+" + std::to_string(i);
    set("A1", formula);
    ASSERT_TRUE(click_cell("A1"));
    ASSERT_TRUE(click("tab:Formulas"));
    ASSERT_TRUE(click("ribbon:Evaluate Formula"));
    ASSERT_TRUE(wait_dialog("evaluateFormula"));
    ASSERT_TRUE(wait_widget("button:Evaluate"));
    // The innermost sum first: 1+2 is 3, then 3+3 is 6, and so on.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(click("button:Evaluate"));
    keep_screenshot("twenty");
    const auto window = widget("dialog");
    const auto button = widget("button:Evaluate");
    ASSERT_TRUE(window && button);
    bool seen = false;
    for (const auto& [t, r] : texts())
        if (t == "231") {  // 1+…+21, the last part worked out
            seen = true;
            EXPECT_GE(r.y, window->y);
            EXPECT_LE(r.y + r.height, button->y) << "scrolled out of the steps area";
        }
    EXPECT_TRUE(seen);
    expect_no_json();
}

// Error Checking shows one error cell at a time; Next moves on, Ignore
// Error drops the cell shown, and the last one ends the checking.
TEST_F(FormulaDialogsJourney, ErrorCheckingWalksTheErrorsWithNextAndIgnore) {
    ASSERT_TRUE(begin());
    set("A1", "=1/0");
    set("B2", "#N/A");
    set("C3", "=NOSUCHNAME+1");
    ASSERT_TRUE(click("tab:Formulas"));
    ASSERT_TRUE(click("ribbon:Error Checking"));
    ASSERT_TRUE(wait_dialog("errorChecking"));
    ASSERT_TRUE(wait_widget("button:Next"));
    expect_no_json();
    keep_screenshot("first");
    EXPECT_TRUE(until_shows("Error in cell Sheet1!A1"));
    EXPECT_TRUE(until_shows("#DIV/0!"));
    EXPECT_TRUE(until_shows("=1/0"));
    EXPECT_TRUE(until_shows("1 of 3"));
    ASSERT_TRUE(click("button:Next"));
    EXPECT_TRUE(until_shows("Error in cell Sheet1!B2"));
    EXPECT_TRUE(until_shows("#N/A"));
    EXPECT_TRUE(until_shows("2 of 3"));
    ASSERT_TRUE(click("button:Ignore Error"));
    EXPECT_TRUE(until_shows("Error in cell Sheet1!C3"));
    EXPECT_TRUE(until_shows("#NAME?"));
    EXPECT_TRUE(until_shows("2 of 2"));
    ASSERT_TRUE(click("button:Previous"));
    EXPECT_TRUE(until_shows("Error in cell Sheet1!A1"));
    ASSERT_TRUE(click("button:Ignore Error"));
    // The dialog redraws its row for the cell left before the next click
    // lands on its button.
    EXPECT_TRUE(until_shows("Error in cell Sheet1!C3"));
    ASSERT_TRUE(click("button:Ignore Error"));
    EXPECT_TRUE(until_shows("No more errors to check."));
    expect_no_json();
    keep_screenshot("done");
    ASSERT_TRUE(click("button:Close"));
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_NE(cell("B2").dump().find("#N/A"), std::string::npos) << "ignoring changes no cell";
}

// The Name Manager shows a name's value as its compact JSON text (a text
// quoted, a range's cells as rows), keeps every text inside its own
// column, and Delete removes the chosen name.
TEST_F(FormulaDialogsJourney, NameManagerShowsValuesInTheirColumnsAndDeletes) {
    ASSERT_TRUE(begin());
    set("A1", "pear pie");
    set("A2", "plum");
    set("B1", "42");
    const std::string long_name = "Quarterly_Revenue_Forecast_For_The_Northern_Region";
    for (const auto& [name, refers] : {std::pair<std::string, std::string>{"Fruit", "=Sheet1!$A$1"},
                                       {"Fruits", "=Sheet1!$A$1:$A$2"},
                                       {long_name, "=Sheet1!$B$1"}})
        ASSERT_TRUE(command("formulas.defineName", {{"name", name}, {"refersTo", refers}})
                        .value("ok", false))
            << name;
    ASSERT_TRUE(click("tab:Formulas"));
    ASSERT_TRUE(click("ribbon:Name Manager"));
    ASSERT_TRUE(wait_dialog("nameManager"));
    ASSERT_TRUE(wait_widget("button:Delete"));
    keep_screenshot("opened");
    EXPECT_TRUE(until_shows("\"pear pie\""));
    EXPECT_TRUE(until_shows("[[\"pear pie\"],[\"plum\"]]"));
    EXPECT_TRUE(until_shows("42"));
    // Each row's texts lie left to right, none running into the next.
    const auto shown = texts();
    std::map<float, std::vector<Rect>> rows;
    for (const auto& [t, r] : shown) rows[r.y].push_back(r);
    ASSERT_GE(rows.size(), 3u);
    for (auto& [y, cells] : rows) {
        std::ranges::sort(cells, {}, &Rect::x);
        for (std::size_t i = 1; i < cells.size(); ++i)
            EXPECT_LE(cells[i - 1].x + cells[i - 1].width, cells[i].x + 0.5f) << "row at " << y;
    }
    bool long_cut = false;
    for (const auto& [t, r] : shown)
        if (t.starts_with("Quarterly_") && t.ends_with("…") && t != long_name) long_cut = true;
    EXPECT_TRUE(long_cut) << "the long name is cut with an ellipsis inside its column";
    ASSERT_TRUE(click("text:Fruit"));
    ASSERT_TRUE(click("button:Delete"));
    const std::string names = command("formulas.nameManager").dump();
    EXPECT_EQ(names.find("\"Fruit\""), std::string::npos) << names;
    EXPECT_NE(names.find("\"Fruits\""), std::string::npos) << names;
    EXPECT_FALSE(shows("Fruit"));
    ASSERT_TRUE(click("button:Close"));
    ASSERT_TRUE(wait_dialog(""));
}

}  // namespace
}  // namespace calvix::app
#endif
