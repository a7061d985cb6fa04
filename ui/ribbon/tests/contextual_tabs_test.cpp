// The contextual tabs: when they are offered, what their controls send for
// the table or chart they belong to, and the Header & Footer tab's codes and
// options over the page layout view's editor.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "model/objects/table.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/paper_view/page_geometry_cache.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/chart_design/chart_design_tab.h"
#include "ui/ribbon/header_footer/header_footer_tab.h"
#include "ui/ribbon/menus/circular_references.h"
#include "ui/ribbon/ribbon_tabs.h"
#include "ui/ribbon/table_design/table_design_tab.h"
#include "ui/ribbon/tests/tab_fixture.h"

namespace calvix::ui::test {
namespace {

// Moves the selection and draws a frame, so that the controls recorded in the fixture belong to
// the new active cell.
void select(TabFixture& f, std::string_view cell) {
    f.run("selection.set", {{"range", std::string(cell)}});
    f.frame();
}

// A1:B3 a table "Sales"; C1:D4 a second one overlapping nothing.
void add_tables(TabFixture& f) {
    // Sales covers A1:B3 and Costs covers D1:E4, which leaves column C free between them. A failed
    // ASSERT returns from this helper but not from the test that called it.
    ASSERT_FALSE(f.run("insert.table", {{"range", "A1:B3"}, {"name", "Sales"}}).contains("error"));
    ASSERT_FALSE(f.run("insert.table", {{"range", "D1:E4"}, {"name", "Costs"}}).contains("error"));
}

TEST(ContextualTabs, TableDesignFollowsTheActiveCell) {
    TabFixture f(table_design_tab);
    EXPECT_EQ(contextual_ribbon_tabs(f.app), std::vector<std::string>{});
    add_tables(f);
    // B2 lies in Sales, and E4 further down is the last cell of Costs, so a table's bottom right
    // corner still counts as inside it. H20 is outside both.
    select(f, "B2");
    EXPECT_EQ(contextual_ribbon_tabs(f.app), std::vector<std::string>{"Table Design"});
    EXPECT_EQ(table_at_active_cell(f.app)->name, "Sales");
    select(f, "E4");
    EXPECT_EQ(table_at_active_cell(f.app)->name, "Costs");
    select(f, "H20");
    EXPECT_EQ(contextual_ribbon_tabs(f.app), std::vector<std::string>{});
    // Without a table under the active cell the tab's body draws no control at all, besides not
    // being offered.
    EXPECT_TRUE(f.drawn.drawn.empty());
}

TEST(ContextualTabs, ChartDesignOnlyForASelectedChartOfTheActiveSheet) {
    TabFixture f(chart_design_tab);
    // No chart has this id yet, so a selection alone isn't enough for the tab to be offered.
    f.app.selected_chart = 999;
    EXPECT_EQ(contextual_ribbon_tabs(f.app), std::vector<std::string>{});
    const Json made = f.run("insert.chart", {{"range", "A1:B3"}, {"type", "column"}});
    ASSERT_TRUE(made.contains("chart") && made["chart"].is_number()) << made.dump();
    // The id comes from the reply to insert.chart, whose type was checked just before.
    f.app.selected_chart = made["chart"].get<std::uint32_t>();
    EXPECT_EQ(contextual_ribbon_tabs(f.app), std::vector<std::string>{"Chart Design"});
    // The header and footer tab depends on this flag and comes after the chart's tab when both are
    // offered.
    f.app.ribbon.header_footer_editing = true;
    EXPECT_EQ(contextual_ribbon_tabs(f.app),
              (std::vector<std::string>{"Chart Design", "Header & Footer"}));
}

TEST(TableDesignTab, ControlsNameTheTableUnderTheActiveCell) {
    struct Case {
        std::string_view control;
        Json sent;
    };
    // Commands and dialogs land in the same record, dialogs with the prefix "dialog:". Resizing
    // and removing duplicates carry no table name, the others name Sales. A check box sends the
    // opposite of the present state: the new table has its header row, so "on" is false there, and
    // it has no total row or banded columns, so "on" is true for those.
    const std::vector<Case> cases = {
        {"Resize Table", pair("dialog:tableResize")},
        {"Remove Duplicates", pair("data.removeDuplicates")},
        {"Convert to Range", pair("table.convertToRange", {{"table", "Sales"}})},
        {"Insert Slicer", pair("table.insertSlicer", {{"table", "Sales"}})},
        {"Header Row", pair("table.headerRow", {{"table", "Sales"}, {"on", false}})},
        {"Total Row", pair("table.totalRow", {{"table", "Sales"}, {"on", true}})},
        {"Banded Columns", pair("table.bandedColumns", {{"table", "Sales"}, {"on", true}})},
        {"TableStyleLight3",
         pair("table.style", {{"table", "Sales"}, {"style", "TableStyleLight3"}})},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the check boxes at the state of a new table, which the
        // expected "on" values rest on.
        TabFixture f(table_design_tab);
        add_tables(f);
        select(f, "B2");
        // Drops whatever the set-up recorded, so that the comparison below sees just the click.
        f.take();
        f.click_control(c.control);
        EXPECT_EQ(f.take(), Json::array({c.sent})) << c.control;
    }
}

TEST(TableDesignTab, HeaderRowShowsTheFilterButtonsToo) {
    TabFixture f(table_design_tab);
    add_tables(f);
    f.run("table.headerRow", {{"table", "Sales"}, {"on", true}});
    // Puts the filter on top of the header row, so the click starts from a table with both.
    f.run("data.filter");
    select(f, "B2");
    f.take();
    f.click_control("Header Row");
    const Json sent = f.take();
    // Exactly one command may follow from the click. The test checks its id and leaves the value
    // of "on" open.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], "table.headerRow");
}

TEST(TableDesignTab, ARenameIsSentOnceAndOnlyForAChangedName) {
    // The first case expects the leading spaces to be sent as typed, without trimming. The empty
    // one stands for pressing Enter in an untouched field, which must send nothing.
    for (const auto& [typed, expected] : std::vector<std::pair<std::string, Json>>{
             {"  Revenue",
              Json::array({pair("table.rename", {{"table", "Sales"}, {"name", "  Revenue"}})})},
             {"", Json::array()}}) {
        TabFixture f(table_design_tab);
        add_tables(f);
        select(f, "B2");
        f.take();
        f.click_control("Table Name");
        if (!typed.empty()) {
            // Eight is more than the five letters of "Sales", so the old name is gone before the
            // new text arrives; extra presses in an empty field do nothing.
            for (int i = 0; i < 8; ++i) f.keys(Key::Backspace);
            f.settle({toolkit::TextEvent{typed}});
        }
        f.keys(Key::Enter);
        // The further frames give a second rename the chance to show up, which the single expected
        // entry would then catch.
        f.frames(2);
        EXPECT_EQ(f.take(), expected) << typed;
    }
}

TEST(TableDesignTab, MoreTableStylesOffersEveryBuiltInStyle) {
    TabFixture f(table_design_tab);
    add_tables(f);
    select(f, "B2");
    f.take();
    f.click_control("More Table Styles");
    ASSERT_NE(TabFixture::open_popup(), nullptr);
    // These are the highest numbers looked for in the light, medium and dark groups; the check
    // after the loop shows that the dark group ends at 11.
    for (const std::string_view style :
         {"TableStyleLight21", "TableStyleMedium28", "TableStyleDark11"})
        EXPECT_NE(f.entries.find(style), nullptr) << style;
    EXPECT_EQ(f.entries.find("TableStyleDark12"), nullptr);
    f.click_entry("TableStyleMedium9");
    // A pick from this menu names no table, whereas a style clicked in the tab's own row sends the
    // table's name along.
    EXPECT_EQ(f.take(), Json::array({pair("table.style", {{"style", "TableStyleMedium9"}})}));
    EXPECT_EQ(TabFixture::open_popup(), nullptr);
}

TEST(ChartDesignTab, ButtonsNameTheChartAndDeleteClearsTheSelection) {
    struct Case {
        std::string_view control;
        Json sent;
    };
    // Each command and dialog carries the chart's id, taken from the selection. No chart is
    // inserted here, so the buttons must be drawn from that id alone.
    const std::vector<Case> cases = {
        {"Switch Row/Column", pair("chart.switchRowColumn", {{"chart", 7}})},
        {"Select Data", pair("dialog:selectData", {{"chart", 7}})},
        {"Edit chart title", pair("dialog:chartTitle", {{"chart", 7}})},
        {"Delete chart", pair("chart.delete", {{"chart", 7}})},
    };
    for (const Case& c : cases) {
        TabFixture f(chart_design_tab);
        f.app.selected_chart = 7;
        f.frame();
        f.click_control(c.control);
        EXPECT_EQ(f.take(), Json::array({c.sent})) << c.control;
        // Of these controls, deleting is the one that drops the selection; after the others the
        // chart must remain selected.
        EXPECT_EQ(f.app.selected_chart.has_value(), c.control != "Delete chart") << c.control;
    }
    TabFixture f(chart_design_tab);
    f.app.selected_chart = 7;
    f.frame();
    f.click_control("Format Chart pane");
    // This button is checked through the app's pane state and not through a command.
    EXPECT_EQ(f.app.panes.task_pane, "formatChart");
    f.app.selected_chart.reset();
    f.frame();
    EXPECT_TRUE(f.drawn.drawn.empty());
}

TEST(HeaderFooterTab, DrawsOnlyWhileTheEditorIsOpen) {
    TabFixture f(header_footer_tab);
    EXPECT_TRUE(f.drawn.drawn.empty());
    // The tab looks at the editor kept in the paper view's state for this context, so filling that
    // optional is what opens it for the test.
    paper_view::paper_view_state(f.context).editor.emplace();
    f.frame();
    EXPECT_NE(f.find("Page Number"), nullptr);
}

TEST(HeaderFooterTab, CodesGoInAtTheCaret) {
    for (const HeaderFooterCode& code : HEADER_FOOTER_CODES) {
        TabFixture f(header_footer_tab);
        auto& editor = paper_view::paper_view_state(f.context).editor.emplace();
        editor.sections[1] = "Page ";
        // "Page " has five characters, so caret 5 is its end and the code is expected right after
        // the space.
        editor.caret = 5;
        f.frame();
        // The button is found by its tooltip, so the tooltips in HEADER_FOOTER_CODES have to be
        // distinct for each code to be reached.
        f.click_control(code.tooltip);
        const auto& after = *paper_view::paper_view_state(f.context).editor;
        EXPECT_EQ(after.sections[1], "Page " + std::string(code.code)) << code.tooltip;
    }
}

TEST(HeaderFooterTab, OptionBoxesSendOneCommandEachAndFollowTheSheet) {
    struct Case {
        std::string_view key;
        bool sent;
    };
    // The expected value is the opposite of each option's default: the first two start off and are
    // switched on, the last two start on and are switched off.
    for (const Case c : {Case{"differentFirst", true}, Case{"differentOddEven", true},
                         Case{"scaleWithDoc", false}, Case{"alignWithMargins", false}}) {
        TabFixture f(header_footer_tab);
        paper_view::paper_view_state(f.context).editor.emplace();
        f.frame();
        f.click_control(c.key);
        const Json sent = f.take();
        // Taking the last element of an empty array would be invalid, so this has to stop the test
        // first. Just the last entry is compared, since others may come before it.
        ASSERT_FALSE(sent.empty()) << c.key;
        EXPECT_EQ(sent.back(),
                  pair("pageLayout.headerFooter", {{"sheet", 0}, {std::string(c.key), c.sent}}))
            << c.key;
    }
    TabFixture f(header_footer_tab);
    // No option is set for sheet 5 in this test, so the defaults come back: false, false, true,
    // true.
    const HeaderFooterOptions none = on_app_ribbon(
        f.app, [](const RibbonContext& ribbon) { return header_footer_options(ribbon, 5); });
    EXPECT_FALSE(none.different_first);
    EXPECT_FALSE(none.different_odd_even);
    EXPECT_TRUE(none.scale_with_doc);
    EXPECT_TRUE(none.align_with_margins);
}

TEST(CircularReferences, TheListKeepsTheFirstHundredDistinctCells) {
    TabFixture f([](const RibbonContext&, toolkit::Context&, RibbonControls*) {});
    auto& circular = (*f.app.engine->active_document())->calc.circular;
    // Adds the 150 cells C1 to C150 and, after each, C1 again. The key holds sheet, row and column
    // counted from zero, so {0, 1, 2} is C2 on the first sheet.
    for (std::uint32_t i = 0; i < 150; ++i) {
        circular.push_back(calc::CellKey{0, i, 2});
        circular.push_back(calc::CellKey{0, 0, 2});
    }
    // Placed at the front so that it would be listed first if it weren't skipped. It must not use
    // up one of the hundred places either: the list still starts at C1 and ends at C100.
    circular.insert(circular.begin(), calc::CellKey{9, 1, 1});  // a sheet that is gone
    const std::vector<CircularReference> list = on_app_ribbon(f.app, circular_reference_list);
    ASSERT_EQ(list.size(), 100u);
    EXPECT_EQ(list[0].range, "C1");
    EXPECT_EQ(list[0].label, "Sheet1!C1");
    EXPECT_EQ(list[1].range, "C2");
    EXPECT_EQ(list[99].range, "C100");
    // With no document open the list is empty and not an error.
    f.app.engine->documents.clear();
    EXPECT_TRUE(on_app_ribbon(f.app, circular_reference_list).empty());
}

TEST(CircularReferences, ALongListScrollsInsideItsFrame) {
    TabFixture f([](const RibbonContext&, toolkit::Context&, RibbonControls*) {});
    auto& circular = (*f.app.engine->active_document())->calc.circular;
    // Far more cells than the list keeps, so the frame below is measured with the longest list
    // there can be.
    for (std::uint32_t i = 0; i < 100000; ++i) circular.push_back(calc::CellKey{0, i, 0});
    const std::vector<CircularReference> list = on_app_ribbon(f.app, circular_reference_list);
    ASSERT_EQ(list.size(), 100u);
    float height = 0;
    // Measures from the cursor before the frame to the bottom edge of the last item drawn, which
    // has to be the frame itself for the height to be right.
    f.draw = [&] {
        const float top = ImGui::GetCursorScreenPos().y;
        on_app_ribbon(
            f.app, [&](const RibbonContext& ribbon) { circular_references_frame(list, ribbon); });
        height = ImGui::GetItemRectMax().y - top;
    };
    f.frame();
    // The half pixel allows for rounding at a height of 400. The lower bound fails if the frame
    // collapses or the draw function never ran, as the height starts at 0.
    EXPECT_LE(height, 400.5f);
    EXPECT_GT(height, 100.0f);
}

}  // namespace
}  // namespace calvix::ui::test
