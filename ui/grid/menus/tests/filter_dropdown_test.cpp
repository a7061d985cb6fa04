// The autofilter dropdown: its value list, the Apply parameters, and the
// popup opening, keeping its list while open, and closing.
#include "ui/grid/menus/filter_dropdown.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/objects/table.h"
#include "ui/grid/interact/tests/pointer_fixture.h"
#include "ui/toolkit/atlas_font.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/tests/drawn_font.h"

namespace calvix::ui::grid::test {
namespace {

// Tests the dropdown at two levels: the free functions that build the value list and the Apply
// parameters, called on plain data, and whole frames in which a request stored in the app opens
// the popup. The fixture fills column A with a heading, mixed-case text, numbers, a boolean and a
// gap at A6, then puts an AutoFilter over A1:A8 and draws a frame. Tests that open the popup store
// the request first and draw afterwards, then look at the request, the list kept in toolkit memory
// or the last drawing.
struct FilterFixture : PointerFixture {
    FilterFixture() {
        for (const auto& [cell, input] :
             std::vector<std::pair<std::string, std::string>>{{"A1", "Fruit"},
                                                              {"A2", "Banana"},
                                                              {"A3", "apple"},
                                                              {"A4", "3"},
                                                              {"A5", "TRUE"},
                                                              {"A7", "1"},
                                                              {"A8", "Apple"}})
            run("cell.set", Json{{"cell", cell}, {"input", input}});
        // Written straight into the model with no criteria, so every value starts out checked. The
        // range reaches A8 and A6 is never set, which is what yields the "(Blanks)" entry.
        sheet_mut().autofilter.write() = model::AutoFilter{*parse_range_ref("A1:A8"), {}};
        frame();
    }
    // Fetches the document and sheet again on each call, so a criterion written between two calls
    // shows in the next list.
    std::vector<FilterValue> values() {
        auto doc = app.engine->active_document();
        return filter_values((*doc)->workbook(), (*doc)->active_sheet(), 0);
    }
};

std::vector<std::string> texts(const std::vector<FilterValue>& values) {
    std::vector<std::string> out;
    for (const FilterValue& v : values) out.push_back(v.text);
    return out;
}

TEST(FilterDropdown, ValuesInSortOrderCheckedByTheCriterion) {
    FilterFixture f;
    // The seven cells below the heading give seven entries: "Fruit" is left out, numbers come
    // before text, text before the boolean, and blanks last. "Apple" and "apple" stay separate
    // although they sort side by side.
    EXPECT_EQ(texts(f.values()),
              (std::vector<std::string>{"1", "3", "Apple", "apple", "Banana", "TRUE", "(Blanks)"}));
    for (const FilterValue& v : f.values()) EXPECT_TRUE(v.checked);
    // One spelling, "APPLE", has to tick both "Apple" and "apple", and the true flag ticks the
    // blanks. With "3" that makes four checked entries out of seven.
    const model::FilterCriterion c{model::FilterCriterion::Values{{"APPLE", "3"}, true}};
    f.sheet_mut().autofilter.write()->criteria = {{0, c}};
    for (const FilterValue& v : f.values())
        EXPECT_EQ(v.checked,
                  v.text == "Apple" || v.text == "apple" || v.text == "3" || v.text == "(Blanks)")
            << v.text;
    // Without an AutoFilter, nothing.
    f.sheet_mut().autofilter.write().reset();
    EXPECT_TRUE(f.values().empty());
}

TEST(FilterDropdown, ApplyParameters) {
    std::vector<FilterValue> fruit = {{"Apple", true}, {"Pineapple", true}, {"Banana", true}};
    // All three entries are checked, but "Banana" does not contain the needle, so it is not sent.
    // An entry must be both checked and matched to stay visible after Apply.
    EXPECT_EQ(filter_apply_params(fruit, filter_needle("app"), 1),
              Json::parse(R"({"column":"B","values":["Apple","Pineapple"],"blanks":false})"));
    EXPECT_EQ(filter_apply_params(fruit, filter_needle(" APP "), 1),
              filter_apply_params(fruit, "app", 1));
    // The column index counts from zero: 25 is Z, 26 is AA and 27 is AB. With no needle and
    // everything checked there is nothing to filter, so the parameters ask for a clear instead of
    // listing all values.
    EXPECT_EQ(filter_apply_params(fruit, "", 27), Json::parse(R"({"column":"AB","clear":true})"));
    select_all_matching(fruit, "", false);
    // Nothing checked is not the same as no filter: it sends an empty value list, not a clear.
    EXPECT_EQ(filter_apply_params(fruit, "", 0),
              Json::parse(R"({"column":"A","values":[],"blanks":false})"));
    // Select-all under a search changes only the matches.
    select_all_matching(fruit, "app", true);
    EXPECT_TRUE(fruit[0].checked && fruit[1].checked);
    EXPECT_FALSE(fruit[2].checked);
    // The blanks entry travels as the "blanks" flag and never as text among the values. The
    // unchecked "y" keeps this case from turning into a clear.
    std::vector<FilterValue> with_blanks = {{"x", true}, {"(Blanks)", true}, {"y", false}};
    EXPECT_EQ(filter_apply_params(with_blanks, "", 0),
              Json::parse(R"({"column":"A","values":["x"],"blanks":true})"));
}

TEST(FilterDropdown, KeepsItsListWhileOpenAndForgetsItOnClose) {
    FilterFixture f;
    // The request carries the number of the frame about to be drawn, one past the current one, so
    // the next frame() call is its opening frame.
    f.app.filter_dropdown =
        FilterDropdownRequest{0, 0, ScreenPoint{400, 300}, f.context.frame_number() + 1};
    f.frame();
    ASSERT_TRUE(f.app.filter_dropdown);
    // The id must be derived just as the dropdown derives it, or the lookups below would find no
    // list.
    const toolkit::Id sel = toolkit::id_with(toolkit::id_of("filter_sel"), "0");
    const auto kept = f.context.memory().get<std::vector<FilterValue>>(sel);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 7u);
    // A change to the column while the dropdown is open leaves its list alone.
    f.run("cell.set", Json{{"cell", "A6"}, {"input", "Cherry"}});
    f.frames(2);
    const auto open = texts(*f.context.memory().get<std::vector<FilterValue>>(sel));
    // A6 was the only gap, so a list read again would gain "Cherry" and lose "(Blanks)". Checking
    // both shows that the old list was kept whole.
    EXPECT_EQ(std::find(open.begin(), open.end(), "Cherry"), open.end());
    EXPECT_NE(std::find(open.begin(), open.end(), "(Blanks)"), open.end());
    f.frame(ui::test::key(toolkit::Key::Escape));
    EXPECT_FALSE(f.app.filter_dropdown);
    // The kept list has to go together with the request; if it stayed in memory, the next opening
    // could show the old values.
    EXPECT_FALSE(f.context.memory().get<std::vector<FilterValue>>(sel));
    // Opened again, it reads the sheet afresh.
    f.app.filter_dropdown =
        FilterDropdownRequest{0, 0, ScreenPoint{400, 300}, f.context.frame_number() + 1};
    f.frame();
    const auto fresh = texts(*f.context.memory().get<std::vector<FilterValue>>(sel));
    EXPECT_NE(std::find(fresh.begin(), fresh.end(), "Cherry"), fresh.end());
    EXPECT_EQ(std::find(fresh.begin(), fresh.end(), "(Blanks)"), fresh.end());
    // A press outside after the opening frame closes it.
    f.press(f.centre("H30"));
    EXPECT_FALSE(f.app.filter_dropdown);
    f.release(f.centre("H30"));
}

// The list's heading "Filter" is strong, the buttons above it are not.
TEST(FilterDropdown, TheFilterHeadingIsStrong) {
    FilterFixture f;
    f.app.filter_dropdown =
        FilterDropdownRequest{0, 0, ScreenPoint{400, 300}, f.context.frame_number() + 1};
    f.frames(2);
    ASSERT_TRUE(f.app.filter_dropdown);
    const ImFont* bold = toolkit::atlas_font("ui-bold");
    // If both names gave the same font, the checks below could not tell strong text from plain, so
    // the test stops here.
    ASSERT_NE(bold, toolkit::atlas_font("ui")) << "the machine has no bold face for this test";
    EXPECT_EQ(toolkit::test::drawn_font(f.last_draw, "Filter"), bold);
    const ImFont* button = toolkit::test::drawn_font(f.last_draw, "Clear Filter");
    // A null font would also differ from the bold one, so the button's text must first be found in
    // the drawing.
    ASSERT_TRUE(button);
    EXPECT_NE(button, bold);
}

TEST(FilterDropdown, ATableWithoutASheetFilterAsksTheFilterCommandFirst) {
    PointerFixture f;
    model::Table table;
    table.range = *parse_range_ref("B3:C9");
    table.header_row = true;
    table.filter_button = true;
    // B3:C9 spans two columns, so the table gets two column entries.
    for (const char* name : {"Region", "Units"}) {
        model::TableColumn c;
        c.name = name;
        table.columns.push_back(c);
    }
    // The table goes into the model directly and the sheet's own AutoFilter stays unset, which is
    // the state this test starts from.
    f.sheet_mut().tables.write().push_back(table);
    f.frame();
    f.app.filter_dropdown =
        FilterDropdownRequest{1, 2, ScreenPoint{400, 300}, f.context.frame_number() + 1};
    f.frame();
    // The filter command gives the sheet a filter over the table's range
    // and the dropdown opens on it.
    ASSERT_TRUE(f.sheet().autofilter->has_value());
    EXPECT_EQ((*f.sheet().autofilter)->range.to_a1(), "B3:C9");
    EXPECT_TRUE(f.app.filter_dropdown);
}

}  // namespace
}  // namespace calvix::ui::grid::test
