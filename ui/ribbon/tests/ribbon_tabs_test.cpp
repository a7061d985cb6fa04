// The tabs beyond Home: what each control sends or opens, the states they
// show from the engine, the keytip requests they take, and the contextual
// tabs offered.
#include "ui/ribbon/ribbon_tabs.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "ui/app_state/maker_links.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/automate/automate_tab.h"
#include "ui/ribbon/chart_design/chart_design_tab.h"
#include "ui/ribbon/data/data_tab.h"
#include "ui/ribbon/draw/draw_tab.h"
#include "ui/ribbon/formulas/formulas_tab.h"
#include "ui/ribbon/home/home_tab.h"
#include "ui/ribbon/insert/insert_tab.h"
#include "ui/ribbon/page_layout/page_layout_tab.h"
#include "ui/ribbon/review/review_tab.h"
#include "ui/ribbon/table_design/table_design_tab.h"
#include "ui/ribbon/tests/tab_fixture.h"
#include "ui/ribbon/view/view_tab.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/atlas_font.h"
#include "ui/toolkit/tests/drawn_font.h"

namespace calvix::ui::test {
namespace {

// Checks the tabs beyond Home by drawing one tab's body at a time in a TabFixture and reading back
// what it sent, opened or placed. Two helpers carry the tables: expect_clicks compares the first
// command a control sends, and expect_columns compares the controls' rectangles with a list of
// columns. The other tests set engine or app state first, such as a pending control, the ink tool
// or an emptied document list, then draw frames and check that the tab follows. As take() empties
// the list of sent commands, successive calls in one test cover separate steps. Opening a dialog
// is recorded like a command, under an id that starts with "dialog:".
struct ClickCase {
    std::string_view control;
    Json sent;  // one [id, params] pair
};

// Clicks each control on a fresh tab and compares the first thing it sent
// (the App's dispatcher may open a dialog of its own after the command).
void expect_clicks(TabBody body, const std::vector<ClickCase>& cases) {
    for (const ClickCase& c : cases) {
        // Controls such as the check boxes send the opposite of their present state, so a fixture
        // shared between cases would make the results depend on their order.
        TabFixture f(body);
        f.click_control(c.control);
        const Json sent = f.take();
        // Fatal because sent[0] needs an entry. It returns from this helper, so the cases after a
        // failing one aren't run.
        ASSERT_FALSE(sent.empty()) << c.control;
        EXPECT_EQ(sent[0], c.sent) << c.control;
    }
}

TEST(InsertTab, EachControlSendsItsCommandOrOpensItsDialog) {
    // New Comment carries a parameter even though it opens a dialog: "threaded" is part of the
    // request and is compared along with the id.
    expect_clicks(insert_tab,
                  {
                      {"PivotTable", pair("insert.pivotTable")},
                      {"Table", pair("insert.table")},
                      {"Recommended Charts", pair("insert.recommendedCharts")},
                      {"Insert a slicer to filter a table", pair("insert.slicer")},
                      {"Insert checkboxes in the selected cells", pair("insert.checkbox")},
                      {"Insert Link", pair("dialog:insertLink")},
                      {"New Comment", pair("dialog:comment", {{"threaded", true}})},
                      {"Text Box", pair("insert.textBox")},
                  });
}

TEST(InsertTab, MenuButtonsOpenTheirMenusWithoutSending) {
    for (const std::string_view name :
         {"Insert a picture", "Shapes", "Insert an icon", "Sparklines", "Symbol", "Column or Bar",
          "Hierarchy & more"}) {
        TabFixture f(insert_tab);
        f.click_control(name);
        // Compares with the empty list rather than looking at a first entry as expect_clicks does,
        // since here even one command is a failure.
        EXPECT_EQ(f.take(), Json::array()) << name;
        EXPECT_NE(TabFixture::open_popup(), nullptr) << name;
    }
}

TEST(InsertTab, AChartKeytipOpensItsMenuOnceAndAClickClosesIt) {
    TabFixture f(insert_tab);
    // The request names a chart type, and the button of that type is the one that has to answer
    // it.
    f.app.ribbon.pending_control = "insert.chart.scatter";
    f.frames(2);
    EXPECT_FALSE(f.app.ribbon.pending_control);
    ASSERT_NE(TabFixture::open_popup(), nullptr);
    // The click goes to the button that owns the open menu. Had the request not been cleared, the
    // frames drawn for this click could open the menu again.
    f.click_control("Scatter or Bubble");
    EXPECT_EQ(TabFixture::open_popup(), nullptr);
}

TEST(InsertTab, ChartSubtypesAlwaysCarryTheSubtypeKey) {
    const std::vector<ChartTypeButton> buttons = chart_type_buttons();
    ASSERT_EQ(buttons.size(), 6u);
    std::size_t entries = 0;
    for (const ChartTypeButton& b : buttons) entries += b.subtypes.size();
    // The sum runs over the six buttons' own lists, so adding or removing a subtype anywhere
    // changes this number.
    EXPECT_EQ(entries, 26u);
    EXPECT_EQ(chart_insert_params(buttons[0].subtypes[0]),
              (Json{{"type", "column"}, {"subtype", ""}}));
    // Buttons and subtypes are picked by position: the fourth button's second entry is the scatter
    // chart with lines, so reordering the table breaks these lines as well as the menus' order.
    EXPECT_EQ(chart_insert_params(buttons[3].subtypes[1]),
              (Json{{"type", "scatter"}, {"subtype", "lines"}}));
}

TEST(InsertTab, HeaderAndFooterSwitchesToPageLayoutOnlyWhenNeeded) {
    {
        TabFixture f(insert_tab);
        f.click_control("Header & Footer");
        // From the normal view the button does two things: it sends the switch to the Page Layout
        // view and leaves a request for the header and footer editor in the paper view's state.
        EXPECT_EQ(f.take(), Json::array({pair("view.pageLayout")}));
        EXPECT_TRUE(paper_view::paper_view_state(f.context).header_footer_request);
    }
    {
        TabFixture f(insert_tab);
        // Puts the sheet into the Page Layout view beforehand. The switch is then not needed and
        // not sent, but the request for the editor must still be made.
        f.run("view.pageLayout");
        f.click_control("Header & Footer");
        EXPECT_EQ(f.take(), Json::array());
        EXPECT_TRUE(paper_view::paper_view_state(f.context).header_footer_request);
    }
    {
        TabFixture f(insert_tab);
        // With no document there is no sheet whose view could be read. The click must cope with
        // that, sending nothing while still leaving the request.
        f.app.engine->documents.clear();
        f.click_control("Header & Footer");
        EXPECT_EQ(f.take(), Json::array());
        EXPECT_TRUE(paper_view::paper_view_state(f.context).header_footer_request);
    }
}

TEST(InsertTab, OnlySlicerAndCheckboxGoWithoutBadges) {
    TabFixture f(insert_tab);
    std::size_t badges = 0;
    // The count has to be read within the frame that drew the tab, so the fixture's draw is
    // replaced by one that stores it.
    f.draw = [&] {
        f.drawn.drawn.clear();
        on_app_ribbon(
            f.app, [&](const RibbonContext& ribbon) { insert_tab(ribbon, f.context, &f.drawn); });
        badges = ImGui::GetForegroundDrawList()->VtxBuffer.Size;
    };
    f.frame();
    EXPECT_EQ(badges, 0u);
    // The same fixture is drawn twice with the typed keys as the sole difference, so a rise from
    // zero comes from keytip mode.
    f.app.keytips.typed = "N";
    f.frame();
    EXPECT_GT(badges, 0u);
}

// The pens against the engine's ink state: [tool, colour] → the outlined
// preset's "on" after a click on Pen Red.
TEST(DrawTab, PensFollowTheEngineWithACaseInsensitiveColour) {
    struct Case {
        std::string tool, color;
        bool red_on_after_click;
    };
    // A preset is on when the tool is the pen and the colour matches, ignoring case. So #d13b2f
    // with the pen counts as Pen Red and the click turns it off, while #123456 turns it on. With
    // the eraser or no tool the matching colour isn't enough, and the click sends "on" as true.
    const std::vector<Case> cases = {
        {"pen", "#d13b2f", false},   {"pen", "#D13B2F", false}, {"pen", "#123456", true},
        {"eraser", "#D13B2F", true}, {"", "#D13B2F", true},
    };
    for (const Case& c : cases) {
        TabFixture f(draw_tab);
        f.app.engine->ink_tool = c.tool;
        f.app.engine->pen_color = c.color;
        // The engine's ink state was changed after the fixture was built; the tab has to be drawn
        // with it before the click.
        f.frame();
        // The control is recorded under its full label, line break included.
        f.click_control("Pen\nRed");
        // The colour sent is the preset's own spelling, #D13B2F, even when the engine held it in
        // lower case.
        EXPECT_EQ(
            f.take(),
            Json::array({pair(
                "draw.pen", {{"on", c.red_on_after_click}, {"color", "#D13B2F"}, {"width", 2.0}})}))
            << c.tool << " " << c.color;
    }
}

TEST(DrawTab, ButtonsSendTheirCommands) {
    // The highlighter has no command of its own: it sends draw.pen with its own colour and a width
    // of 12, against 2 for Pen Red.
    expect_clicks(draw_tab,
                  {
                      {"Select Objects", pair("draw.lasso")},
                      {"Eraser", pair("draw.eraser")},
                      {"Ink to Shape", pair("draw.inkToShape")},
                      {"Highlighter",
                       pair("draw.pen", {{"on", true}, {"color", "#F2E33A"}, {"width", 12.0}})},
                  });
}

TEST(PageLayoutTab, ControlsSendTheirCommands) {
    // The boxes send the state they should change to. A new sheet shows gridlines and headings, so
    // those send false; it doesn't print them, so the two print boxes send true. They are looked
    // up by command id rather than by caption.
    expect_clicks(
        page_layout_tab,
        {
            {"Print Titles", pair("dialog:pageSetup", {{"tab", "Sheet"}})},
            {"Sheet Right-to-Left", pair("view.rightToLeft", {{"on", true}})},
            {"view.gridlines", pair("view.gridlines", {{"on", false}})},
            {"view.headings", pair("view.headings", {{"on", false}})},
            {"pageLayout.printGridlines", pair("pageLayout.printGridlines", {{"on", true}})},
            {"pageLayout.printHeadings", pair("pageLayout.printHeadings", {{"on", true}})},
        });
}

TEST(PageLayoutTab, BoxesShowTheSheetsFlagsEachFrame) {
    TabFixture f(page_layout_tab);
    f.click_control("view.gridlines");
    // The first click asks for the opposite of the default, which is gridlines shown.
    EXPECT_EQ(f.take(), Json::array({pair("view.gridlines", {{"on", false}})}));
    // The engine took it: the box now shows the gridlines off.
    f.click_control("view.gridlines");
    // The same click now sends true. A box that kept a state of its own, or read the sheet just
    // once, could send false again.
    EXPECT_EQ(f.take(), Json::array({pair("view.gridlines", {{"on", true}})}));
    // A change made elsewhere shows too.
    f.run("pageLayout.printHeadings", {{"on", true}});
    // The command was run outside the tab, so a new frame is needed for the box to read the
    // changed flag.
    f.frame();
    f.click_control("pageLayout.printHeadings");
    EXPECT_EQ(f.take(), Json::array({pair("pageLayout.printHeadings", {{"on", false}})}));
}

TEST(PageLayoutTab, AKeytipRequestTogglesItsBoxOnce) {
    TabFixture f(page_layout_tab);
    f.app.ribbon.pending_control = "pageLayout.printHeadings";
    // Three frames rather than one: a request that wasn't cleared would toggle the box again in
    // the later frames, and the list compared below would hold more than one entry.
    f.frames(3);
    EXPECT_FALSE(f.app.ribbon.pending_control);
    EXPECT_EQ(f.take(), Json::array({pair("pageLayout.printHeadings", {{"on", true}})}));
}

TEST(PageLayoutTab, WithoutAWorkbookTheDefaultsShow) {
    TabFixture f(page_layout_tab);
    // Leaves the tab without a sheet to read its flags from. It then falls back to gridlines
    // shown, gridlines not printed and left to right, and each click sends the opposite of that.
    f.app.engine->documents.clear();
    f.frame();
    f.click_control("view.gridlines");
    f.click_control("pageLayout.printGridlines");
    f.click_control("Sheet Right-to-Left");
    // The three clicks are compared as one list, so their order counts as well as their values.
    EXPECT_EQ(f.take(), Json::array({pair("view.gridlines", {{"on", false}}),
                                     pair("pageLayout.printGridlines", {{"on", true}}),
                                     pair("view.rightToLeft", {{"on", true}})}));
}

// The Sheet Options' two headings are strong; their boxes' captions are not.
TEST(PageLayoutTab, SheetOptionsHeadingsAreStrong) {
    TabFixture f(page_layout_tab);
    // The test compares font pointers, so the theme's fonts have to be installed in the context;
    // the frames after it draw the tab with them.
    f.context.install_fonts(theme::setup_fonts(0));
    f.frames(3);
    const ImFont* bold = toolkit::atlas_font("ui-bold");
    // Without a bold face both names lead to the same font, and the comparisons below couldn't
    // tell a heading from a caption. The test stops here with its reason instead.
    ASSERT_NE(bold, toolkit::atlas_font("ui")) << "the machine has no bold face for this test";
    // Looks up the font that the last frame used for this text, so it checks what was drawn and
    // not what was asked for.
    EXPECT_EQ(toolkit::test::drawn_font(f.last_draw, "Gridlines"), bold);
    EXPECT_EQ(toolkit::test::drawn_font(f.last_draw, "Headings"), bold);
    const ImFont* caption = toolkit::test::drawn_font(f.last_draw, "View");
    // A null pointer would also differ from the bold font and let the last check pass, so the
    // caption must be found first.
    ASSERT_TRUE(caption);
    EXPECT_NE(caption, bold);
}

TEST(PageLayoutTab, ThemeRowsApplyTheirThemeAndCloseTheMenu) {
    // The tab body is empty because the test draws a single menu row by itself, inside a popup of
    // its own.
    TabFixture f([](const RibbonContext&, toolkit::Context&, RibbonControls*) {});
    std::array<std::uint32_t, model::kThemeColorCount> colors{};
    // One colour for all entries is enough: the test looks at the swatches' width, not at what
    // they show.
    colors.fill(0x336699);
    Response button;
    f.draw = [&] {
        // Opens the popup only while nothing has been sent. Without the second condition, the
        // frame after the click would open it again and the final check could not see that the row
        // had closed it.
        if (ImGui::IsPopupOpen("rows") == false && f.sent.empty()) ImGui::OpenPopup("rows");
        if (ImGui::BeginPopup("rows")) {
            on_app_ribbon(f.app, [&](const RibbonContext& ribbon) {
                theme_menu_row(colors, "Facet", ribbon, f.context);
            });
            // The row's name button is the last item it draws, so its rectangle has to be read
            // straight after the row, before another item takes its place.
            button.min = ImGui::GetItemRectMin();
            button.max = ImGui::GetItemRectMax();
            ImGui::EndPopup();
        }
    };
    f.frames(2);
    ASSERT_NE(TabFixture::open_popup(), nullptr);
    // The name button follows the six 12-point swatches.
    EXPECT_GT(button.min.x - TabFixture::open_popup()->Pos.x, 6 * 12.0f);
    // Six swatches of 12 points take 72, so a button that started at or before that distance from
    // the popup's left edge would have failed the check above.
    f.click(button);
    // Reads the list without emptying it, because the draw function uses it to decide whether to
    // open the popup.
    EXPECT_EQ(f.sent, Json::array({pair("pageLayout.theme", {{"name", "Facet"}})}));
    EXPECT_EQ(TabFixture::open_popup(), nullptr);
}

TEST(FormulasTab, ControlsSendTheirCommandsWithEmptyParameters) {
    expect_clicks(formulas_tab, {
                                    {"Insert Function", pair("dialog:insertFunction")},
                                    {"AutoSum", pair("formulas.autoSum")},
                                    {"Name Manager", pair("dialog:nameManager")},
                                    {"Define Name", pair("dialog:defineName")},
                                    {"Create from Selection", pair("formulas.createFromSelection")},
                                    {"Trace Precedents", pair("formulas.tracePrecedents")},
                                    {"Trace Dependents", pair("formulas.traceDependents")},
                                    {"Remove Arrows", pair("formulas.removeArrows")},
                                    {"Show Formulas", pair("formulas.showFormulas")},
                                    {"Error Checking", pair("dialog:errorChecking")},
                                    {"Evaluate Formula", pair("dialog:evaluateFormula")},
                                    {"Calculate Now", pair("formulas.calculateNow")},
                                    {"Calculate Sheet", pair("formulas.calculateSheet")},
                                });
}

// The AutoSum arrows of the Formulas and Home tabs open the same menu, whose
// entries name the function to total with.
TEST(FormulasTab, BothAutoSumArrowsOpenTheAutoSumMenu) {
    // The two tabs record the arrow differently. On the Formulas tab it has a name of its own and
    // "AutoSum" is the command half; on Home "AutoSum" is the arrow, so the plain name opens the
    // menu there.
    const std::pair<TabBody, std::string_view> arrows[] = {{formulas_tab, "AutoSum arrow"},
                                                           {home_tab, "AutoSum"}};
    for (const auto& [body, arrow] : arrows) {
        TabFixture f(body);
        f.click_control(arrow);
        EXPECT_EQ(f.take(), Json::array()) << arrow;
        // Fatal, since the entry clicked next exists only in an open menu.
        ASSERT_NE(TabFixture::open_popup(), nullptr) << arrow;
        f.click_entry("AVERAGE");
        // The menu sends the same command as the main button and adds the function's name, here
        // AVERAGE.
        EXPECT_EQ(f.take(), Json::array({pair("formulas.autoSum", {{"function", "AVERAGE"}})}))
            << arrow;
        EXPECT_EQ(TabFixture::open_popup(), nullptr) << arrow;
    }
}

TEST(FormulasTab, CategoryButtonsOpenTheirMenusAndTakeTheirKeytipOnce) {
    {
        TabFixture f(formulas_tab);
        // Opened by a click first, in a fixture of its own, so that its popup can't be mistaken
        // for the one the request opens below.
        f.click_control("formulas.moreFunctions");
        EXPECT_NE(TabFixture::open_popup(), nullptr);
    }
    TabFixture f(formulas_tab);
    f.app.ribbon.pending_control = "formulas.dateTime";
    f.frames(2);
    EXPECT_FALSE(f.app.ribbon.pending_control);
    EXPECT_NE(TabFixture::open_popup(), nullptr);
    // Only the category buttons answer a request.
    f.app.ribbon.pending_control = "dialog:pasteName";
    f.frames(2);
    // A request that no button here recognises must stay as it was, so that whatever handles that
    // id can still find it.
    EXPECT_EQ(f.app.ribbon.pending_control, "dialog:pasteName");
}

TEST(FormulasTab, WatchWindowOpensTheWatchPane) {
    TabFixture f(formulas_tab);
    f.click_control("Watch Window");
    // The button sets the app's pane directly, which is why no command is expected below.
    EXPECT_EQ(f.app.panes.task_pane, "watch");
    EXPECT_EQ(f.take(), Json::array());
}

TEST(DataTab, EachControlSendsItsCommandOrOpensItsDialog) {
    // An id's prefix doesn't have to match the tab: Flash Fill stands on the Data tab but sends an
    // "edit." command. The plain sorts run at once, while Custom Sort opens a dialog.
    expect_clicks(data_tab, {
                                {"Import a text or CSV file", pair("dialog:open")},
                                {"Sort A to Z", pair("data.sortAscending")},
                                {"Sort Z to A", pair("data.sortDescending")},
                                {"Custom Sort", pair("dialog:sort")},
                                {"Filter", pair("data.filter")},
                                {"Clear Filter", pair("data.clearFilter")},
                                {"Reapply", pair("data.reapply")},
                                {"Advanced Filter", pair("dialog:advancedFilter")},
                                {"Text to Columns", pair("dialog:textToColumns")},
                                {"Flash Fill", pair("edit.flashFill")},
                                {"Remove Duplicates", pair("dialog:removeDuplicates")},
                                {"Forecast Sheet", pair("dialog:forecastSheet")},
                                {"Group", pair("data.group")},
                                {"Ungroup", pair("data.ungroup")},
                                {"Subtotal", pair("dialog:subtotal")},
                                {"Show Detail", pair("data.showDetail")},
                                {"Hide Detail", pair("data.hideDetail")},
                                {"Outline Settings", pair("dialog:outlineSettings")},
                                {"Data Analysis", pair("dialog:analysisToolPak")},
                                {"Solver", pair("dialog:solver")},
                            });
}

// The buttons stand left to right in the tab's order; a stack's buttons
// stand one under another at one left edge, and the next stack or button
// starts right of the widest of them.
void expect_columns(TabBody body, const std::vector<std::vector<std::string_view>>& columns) {
    TabFixture f(body);
    f.frame();
    // The right edge of the column before. Starting at -1 lets the first column begin at 0.
    float right = -1;
    for (const auto& column : columns) {
        const Response* top = f.find(column[0]);
        // Fatal here and below, because the pointer is read on the next line. As in expect_clicks,
        // a missing control ends the check of the remaining columns.
        ASSERT_NE(top, nullptr) << column[0];
        EXPECT_GE(top->min.x, right) << column[0];
        // A stack is as wide as its widest button. With right edges at 90, 120 and 100, the next
        // column has to start at 120 or later, not just right of the top button.
        float widest = top->max.x;
        // The pointers lead into the frame's record. They stay valid because the loop draws no
        // further frame.
        const Response* above = top;
        for (std::size_t i = 1; i < column.size(); ++i) {
            const Response* r = f.find(column[i]);
            ASSERT_NE(r, nullptr) << column[i];
            // The toolkit rounds a new line's start to a whole pixel.
            EXPECT_NEAR(r->min.x, top->min.x, 1.0f) << column[i];
            // Compared with the button directly above, not with the top one, so that the order
            // within the stack is checked too.
            EXPECT_GE(r->min.y, above->max.y) << column[i];
            widest = std::max(widest, r->max.x);
            above = r;
        }
        right = widest;
    }
}

TEST(DataTab, ButtonsStandInTheirOrderAndStacksInColumns) {
    // An inner list with several names is a stack from top to bottom; one with a single name is a
    // button standing alone.
    expect_columns(data_tab, {
                                 {"Import a text or CSV file"},
                                 {"Sort A to Z", "Sort Z to A"},
                                 {"Custom Sort"},
                                 {"Filter"},
                                 {"Clear Filter", "Reapply", "Advanced Filter"},
                                 {"Text to Columns"},
                                 {"Flash Fill"},
                                 {"Remove Duplicates"},
                                 {"Data Validation"},
                                 {"What-If Analysis"},
                                 {"Forecast Sheet"},
                                 {"Group", "Ungroup", "Subtotal"},
                                 {"Show Detail", "Hide Detail", "Outline Settings"},
                                 {"Data Analysis"},
                                 {"Solver"},
                             });
}

// The rows' buttons stand among the View tab's own zoom and window controls
// in its order.
TEST(ViewTab, ButtonsStandInTheirOrder) {
    // The helper checks just the controls it is given, so one missing from this list goes
    // unnoticed. The boxes such as view.gridlines are among those not listed.
    expect_columns(view_tab, {{"view.normal"},
                              {"view.pageBreakPreview"},
                              {"view.pageLayout"},
                              {"Zoom…"},
                              {"Zoom to 100%"},
                              {"Zoom to Selection"},
                              {"New Window"},
                              {"Arrange All"},
                              {"Freeze Panes"},
                              {"Switch Windows"}});
}

// The rows' buttons and the tab's own controls share the Formulas tab's
// columns in its order.
TEST(FormulasTab, ButtonsStandInTheirOrderAndStacksInColumns) {
    // "AutoSum" is the command half here. Its arrow is recorded separately and isn't part of this
    // list.
    expect_columns(formulas_tab, {
                                     {"Insert Function"},
                                     {"AutoSum"},
                                     {"Name Manager"},
                                     {"Define Name", "Use in Formula", "Create from Selection"},
                                     {"Trace Precedents", "Trace Dependents", "Remove Arrows"},
                                     {"Show Formulas", "Error Checking", "Evaluate Formula"},
                                     {"Watch Window"},
                                     {"Calculation Options"},
                                     {"Calculate Now", "Calculate Sheet"},
                                 });
}

// The rows' buttons stand among the Insert tab's menus, chart types and
// own buttons in its order.
TEST(InsertTab, ButtonsStandInTheirOrder) {
    // Column or Bar and Scatter or Bubble are the first and the fourth of the six chart types.
    // They share a left edge, one above the other, so they are listed as a stack.
    expect_columns(insert_tab, {{"PivotTable"},
                                {"Table"},
                                {"Insert a picture"},
                                {"Shapes"},
                                {"Insert an icon"},
                                {"Recommended Charts"},
                                {"Column or Bar", "Scatter or Bubble"},
                                {"Insert a slicer to filter a table"},
                                {"Sparklines"},
                                {"Insert checkboxes in the selected cells"},
                                {"Insert Link"},
                                {"New Comment"},
                                {"Text Box"},
                                {"Header & Footer"},
                                {"Symbol"}});
}

// The rows' buttons, the comment stack among them, and the tab's own Notes
// and Protect Sheet in the Review tab's order.
TEST(ReviewTab, ButtonsStandInTheirOrderAndTheCommentStackInAColumn) {
    // Previous Comment and Next Comment form the only stack; the buttons around them must clear
    // the wider of the two.
    expect_columns(review_tab, {{"Spelling (F7)"},
                                {"Workbook Statistics"},
                                {"Check Accessibility"},
                                {"New Comment"},
                                {"Delete Comment"},
                                {"Previous Comment", "Next Comment"},
                                {"Comments pane"},
                                {"Notes"},
                                {"Protect Sheet"},
                                {"Protect Workbook structure"},
                                {"Allow Edit Ranges"}});
}

TEST(DataTab, WhatIfMenuEntriesRunOrOpenWithEmptyParameters) {
    // The labels have to match the drawn entries exactly, down to the single ellipsis character at
    // the end.
    const std::vector<std::pair<std::string_view, Json>> cases = {
        {"Goal Seek…", pair("dialog:goalSeek")},
        {"Scenario Manager…", pair("dialog:scenarioManager")},
        {"Data Table…", pair("dialog:dataTable")}};
    for (const auto& [label, expected] : cases) {
        TabFixture f(data_tab);
        f.click_control("What-If Analysis");
        ASSERT_NE(TabFixture::open_popup(), nullptr);
        f.click_entry(label);
        // The list wasn't emptied after the button was clicked, so one entry also proves that
        // opening the menu sent nothing.
        EXPECT_EQ(f.take(), Json::array({expected})) << label;
        EXPECT_EQ(TabFixture::open_popup(), nullptr) << label;
    }
}

TEST(ReviewTab, EachControlSendsItsCommandOrOpensItsDialog) {
    // Comments pane sends "on" as true because the pane is hidden in a new fixture; the test below
    // covers the way back.
    expect_clicks(review_tab, {
                                  {"Spelling (F7)", pair("dialog:spelling")},
                                  {"Workbook Statistics", pair("dialog:statistics")},
                                  {"Check Accessibility", pair("dialog:accessibility")},
                                  {"New Comment", pair("dialog:comment", {{"threaded", true}})},
                                  {"Delete Comment", pair("review.deleteComment")},
                                  {"Previous Comment", pair("review.previousComment")},
                                  {"Next Comment", pair("review.nextComment")},
                                  {"Comments pane", pair("review.showComments", {{"on", true}})},
                                  {"Protect Sheet", pair("dialog:protectSheet")},
                                  {"Protect Workbook structure", pair("dialog:protectWorkbook")},
                                  {"Allow Edit Ranges", pair("dialog:allowEditRanges")},
                              });
}

TEST(ReviewTab, ShowCommentsFollowsTheEngineAndReplacesTheTaskPane) {
    TabFixture f(review_tab);
    f.app.dispatch_observer = nullptr;  // let the command reach the engine
    // Another pane is open beforehand, so that the test can see it give way to the comments.
    f.app.panes.task_pane = "watch";
    f.click_control("Comments pane");
    EXPECT_TRUE(f.app.engine->comments_pane_shown);
    EXPECT_FALSE(f.app.panes.task_pane);
    // Puts a recorder back after the command has run for real, so the second click is compared
    // like those of the other tests.
    f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
        f.sent.push_back(pair(id, params));
    };
    f.click_control("Comments pane");
    // The button reads the engine's state: with the pane now shown, the same click asks for it to
    // be hidden.
    EXPECT_EQ(f.take(), Json::array({pair("review.showComments", {{"on", false}})}));
}

TEST(ReviewTab, AProtectedWorkbookWithoutPasswordIsUnprotectedAtOnce) {
    TabFixture f(review_tab);
    // Recording is off while the protection is set up, so the workbook is really protected and the
    // setup leaves nothing in the list.
    f.app.dispatch_observer = nullptr;
    f.run("review.protectWorkbook", {{"on", true}});
    f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
        f.sent.push_back(pair(id, params));
    };
    // On an unprotected workbook this button opens the protectWorkbook dialog. Here protection is
    // on and no password was given, so there is nothing to ask and the click sends the command to
    // lift it directly.
    f.click_control("Protect Workbook structure");
    EXPECT_EQ(f.take(), Json::array({pair("review.protectWorkbook", {{"on", false}})}));
}

TEST(ViewTab, EachControlSendsItsCommandOrOpensItsDialog) {
    // Zoom to Selection has to send the size of the view, 1200 by 700 in this fixture, along with
    // the command. The boxes send false because what they control is shown in a new fixture.
    expect_clicks(view_tab,
                  {
                      {"view.normal", pair("view.normal")},
                      {"view.pageBreakPreview", pair("view.pageBreakPreview")},
                      {"view.pageLayout", pair("view.pageLayout")},
                      {"view.gridlines", pair("view.gridlines", {{"on", false}})},
                      {"view.formulaBar", pair("view.formulaBar", {{"on", false}})},
                      {"view.headings", pair("view.headings", {{"on", false}})},
                      {"Zoom…", pair("dialog:zoom")},
                      {"Zoom to 100%", pair("view.zoom", {{"percent", 100}})},
                      {"Zoom to Selection", pair("view.zoomToSelection",
                                                 {{"viewWidth", 1200.0}, {"viewHeight", 700.0}})},
                      {"New Window", pair("view.newWindow")},
                      {"Arrange All", pair("dialog:arrangeAll")},
                      {"view.animations", pair("view.animations", {{"on", false}})},
                  });
}

TEST(ViewTab, TheRulerChangesOnlyInThePageLayoutView) {
    TabFixture f(view_tab);
    f.click_control("view.ruler");
    // In the normal view the ruler's box is drawn and can be found, but a click on it does
    // nothing.
    EXPECT_EQ(f.take(), Json::array());
    f.run("view.pageLayout");
    // The box has to be drawn in the new view before it reacts.
    f.frame();
    f.click_control("view.ruler");
    // The ruler counts as shown from the start, so the first click that works turns it off.
    EXPECT_EQ(f.take(), Json::array({pair("view.ruler", {{"on", false}})}));
}

TEST(ViewTab, KeytipRequestsActOnce) {
    // The two ids stand for two kinds of control, a box and a button. A "view.zoom" request acts
    // as the Zoom to 100% button does and doesn't open the zoom dialog.
    for (const auto& [id, sent] : std::vector<std::pair<std::string, Json>>{
             {"view.formulaBar", pair("view.formulaBar", {{"on", false}})},
             {"view.zoom", pair("view.zoom", {{"percent", 100}})}}) {
        TabFixture f(view_tab);
        f.app.ribbon.pending_control = id;
        // The extra frames would let a request that wasn't cleared act again: the box would send a
        // second command and the comparison below would fail.
        f.frames(3);
        EXPECT_FALSE(f.app.ribbon.pending_control) << id;
        EXPECT_EQ(f.take(), Json::array({sent})) << id;
    }
}

TEST(ViewTab, ASwitchWindowsRequestOpensTheMenuAndAClickClosesIt) {
    TabFixture f(view_tab);
    // This menu has a flag of its own on the app, apart from the pending control that the other
    // requests use. It too must be cleared by the tab once the menu is open.
    f.app.switch_windows_menu = true;
    f.frames(2);
    EXPECT_FALSE(f.app.switch_windows_menu);
    ASSERT_NE(TabFixture::open_popup(), nullptr);
    f.click_control("Switch Windows");
    EXPECT_EQ(TabFixture::open_popup(), nullptr);
}

TEST(AutomateTab, ControlsOpenTheirDialogs) {
    // Macros and Run Macro both open the same dialog, so a change to one entry needn't be wrong
    // for the other.
    expect_clicks(automate_tab,
                  {
                      {"Macros", pair("dialog:macros")},
                      {"Record Macro", pair("dialog:recordMacro")},
                      {"New Macro", pair("dialog:macroEditor")},
                      {"Run Macro", pair("dialog:macros")},
                      {"Search and run any command", pair("dialog:commandSearch")},
                      {"How agents drive Tessary (MCP / control channel)", pair("dialog:agents")},
                      {"Every command run in this session (replayable)", pair("dialog:journal")},
                  });
}

TEST(AutomateTab, RelativeReferencesToggleOnlyWhileNotRecording) {
    TabFixture f(automate_tab);
    f.click_control("Use Relative References");
    // The button flips a flag among the app's editor state. No recording is running in this test,
    // so two clicks bring the flag back to where it began.
    EXPECT_TRUE(f.app.editors.record_relative);
    f.click_control("Use Relative References");
    EXPECT_FALSE(f.app.editors.record_relative);
}

TEST(AutomateTab, RecentMacrosAreKeptWhenTheWorkbookStillHasThem) {
    std::vector<model::Macro> macros(2);
    macros[0].name = "Tidy";
    macros[1].name = "Report";
    // Names are matched whole and without regard to case. "TIDY" finds the macro Tidy and stays,
    // "Gone" finds none, "Report" stays, and "report2" is dropped because matching the start isn't
    // enough.
    const std::vector<std::string> recent = {"TIDY", "Gone", "Report", "report2"};
    // The result keeps the order and the spelling of the recent list: "TIDY" comes back as it was
    // stored there, not as the workbook writes it.
    EXPECT_EQ(existing_recent_macros(recent, macros), (std::vector<std::string>{"TIDY", "Report"}));
    EXPECT_EQ(existing_recent_macros(recent, {}), std::vector<std::string>{});
}

TEST(AutomateTab, OnlyHttpsAddressesReachTheLinkHook) {
    TabFixture f(automate_tab);
    std::vector<std::string> opened;
    // Records what would be opened, so no browser is started and refused addresses can be told
    // from accepted ones.
    f.app.hooks.open_link = [&](const std::string& link) { opened.push_back(link); };
    for (const std::string_view a : {"", "http://example.org", "file:///etc/passwd",
                                     "javascript:alert(1)", "https://", "https://example.org/"})
        open_maker_link(f.app, a);
    // Of the six addresses one gets through. The other schemes and the empty text are refused, and
    // so is the https scheme with no host after it.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
    // The build leaves the maker's addresses empty: the buttons do nothing.
    f.click_control("Visit Morvane Website");
    f.click_control("Morvane Free Tools");
    // Still the one address from the loop, so neither click reached the hook.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(f.take(), Json::array());
    EXPECT_EQ(maker_website(), "");
    EXPECT_EQ(maker_free_tools(), "");
}

// The hover text of a control: the pointer rests `dx` points right of the
// control's centre (a split button's arrow is noted; its command half, which
// shows the tooltip, lies to its left).
std::string hover_tooltip(TabBody body, std::string_view control, float dx) {
    TabFixture f(body);
    const Response* r = f.find(control);
    // Returned as the tooltip's text, so a missing control shows up by name in the caller's failed
    // comparison instead of as a null pointer.
    if (!r) return "no control " + std::string(control);
    return f.tooltip_at(ImVec2(r->center().x + dx, r->center().y));
}

TEST(RibbonTabs, TooltipsNameTheShortcutOfTheirCommandsRow) {
    // An offset of -16 moves the pointer from the centre of a Home split button's arrow onto its
    // command half. AutoSum on the Formulas tab needs none, because there the command half is what
    // the name finds.
    const struct {
        TabBody body;
        std::string_view control;
        float dx;
        std::string_view tooltip;
    } cases[] = {
        {home_tab, "Paste", 0, "Paste (Ctrl+V)"},
        {home_tab, "Cut", 0, "Cut (Ctrl+X)"},
        {home_tab, "Bold", 0, "Bold (Ctrl+B)"},
        {home_tab, "Underline", -16, "Underline (Ctrl+U)"},
        {home_tab, "AutoSum", -16, "AutoSum (Alt+=)"},
        {home_tab, "Borders", -16, "Borders"},
        {formulas_tab, "AutoSum", 0, "AutoSum (Alt+=)"},
        {formulas_tab, "Show Formulas", 0, "Show Formulas (Ctrl+`)"},
        {insert_tab, "Table", 0, "Table (Ctrl+T)"},
        {data_tab, "Filter", 0, "Filter (Ctrl+Shift+L)"},
        {data_tab, "Remove Duplicates", 0, "Remove Duplicates"},
    };
    // A shortcut follows the name in brackets, as in "Bold (Ctrl+B)". Borders and Remove
    // Duplicates have none, and their tooltips must be the bare name without empty brackets.
    for (const auto& c : cases)
        EXPECT_EQ(hover_tooltip(c.body, c.control, c.dx), c.tooltip) << c.control;
}

}  // namespace
}  // namespace calvix::ui::test
