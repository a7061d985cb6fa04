// The drop-downs of the other tabs and of the quick-access toolbar opened
// headless by their popup ids: what each entry sends or opens, the window
// rows, the undo list, the function lists and the fixed widths.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "menu_fixture.h"
#include "model/defined_name.h"
#include "model/workbook.h"
#include "ui/formula_text/function_help.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/ribbon/ribbon_frame.h"
#include "ui/theme/font_setup.h"
#include "ui/title_bar/title_bar.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::test {
namespace {

// Each case gives an entry's label, then the command it should send; entries that open a dialog
// have an empty command list there and name the dialog in a third field.
TEST(InsertMenus, EntriesSendTheirOneParameter) {
    const EntryCase shapes[] = {
        {"Rectangle", R"([["insert.shape",{"kind":"rectangle"}]])"},
        {"Oval", R"([["insert.shape",{"kind":"ellipse"}]])"},
        {"Text Box", R"([["insert.shape",{"kind":"textBox"}]])"},
    };
    expect_entries("shapes_menu", shapes);
    // Sparkline entries send no command when clicked: they open the sparkline dialog with the
    // chosen type already in its parameters.
    const EntryCase sparklines[] = {
        {"Line", "[]", R"([["sparkline",{"type":"line"}]])"},
        {"Win/Loss", "[]", R"([["sparkline",{"type":"winLoss"}]])"},
    };
    expect_entries("sparklines_menu", sparklines);
    const EntryCase pictures[] = {
        {"Place in Cell", "[]", R"([["insertPicture",{"placement":"cell"}]])"},
        {"Place over Cells", "[]", R"([["insertPicture",{"placement":"overCells"}]])"},
    };
    expect_entries("pictures_menu", pictures);
    // The plain form of a chart type still sends a subtype, as an empty string, so the key is
    // present in both cases here.
    const EntryCase charts[] = {
        {"Clustered Column", R"([["insert.chart",{"subtype":"","type":"column"}]])"},
        {"100% Stacked Bar", R"([["insert.chart",{"subtype":"stacked100","type":"bar"}]])"},
    };
    expect_entries("insert.chart.column", charts);
    const EntryCase scatter[] = {
        {"Scatter with Lines", R"([["insert.chart",{"subtype":"lines","type":"scatter"}]])"},
        {"Bubble", R"([["insert.chart",{"subtype":"","type":"bubble"}]])"},
    };
    expect_entries("insert.chart.scatter", scatter);
    const EntryCase statistic[] = {
        {"Box & Whisker", R"([["insert.chart",{"subtype":"","type":"boxWhisker"}]])"},
    };
    expect_entries("insert.chart.statistic", statistic);
    // An icon's label doubles as the name sent, so relabelling an icon also changes its command.
    const EntryCase icons[] = {
        {"check", R"([["insert.icons",{"name":"check"}]])"},
        {"validation", R"([["insert.icons",{"name":"validation"}]])"},
    };
    expect_entries("icons_menu", icons);
    // The symbol travels as its own text, not as a code number, so characters outside ASCII must
    // pass through the label lookup and the JSON unchanged.
    const EntryCase symbols[] = {
        {"€", R"([["insert.symbol",{"char":"€"}]])"},
        {"✓", R"([["insert.symbol",{"char":"✓"}]])"},
        {"¼", R"([["insert.symbol",{"char":"¼"}]])"},
    };
    expect_entries("symbol_menu", symbols);
}

TEST(InsertMenus, ChartListsFollowTheirButtons) {
    // The last button is expected to give an empty list: it has no chart entries, and asking for
    // them is not an error.
    const std::pair<std::string_view, std::size_t> counts[] = {
        {"insert.chart.column", 6},  {"insert.chart.line", 6},      {"insert.chart.pie", 2},
        {"insert.chart.scatter", 3}, {"insert.chart.statistic", 2}, {"insert.chart.hierarchy", 7},
        {"insert.chart.other", 0}};
    for (const auto& [button, count] : counts)
        EXPECT_EQ(chart_button_entries(button).size(), count) << button;
}

TEST(InsertMenus, IconsAndSymbolsAreFixedWidthAndThePicturesAndIconsClose) {
    for (const std::string_view popup : {"icons_menu", "symbol_menu"}) {
        // Each popup gets its own fixture, so the width measured for one cannot come from the
        // other's window.
        MenuFixture f{std::string(popup)};
        ASSERT_NE(BarFixture::open_popup(), nullptr);
        EXPECT_FLOAT_EQ(popup_area_width(), 260) << popup;
    }
    MenuFixture icons{"icons_menu"};
    // The exact count is asserted before names[5] is read, so a shorter list stops the test
    // instead of being indexed past its end. Index 5 is the sixth cell, the last of the first row.
    const std::vector<std::string> names = icons.labels();
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names[5], "line chart");
    // Six to a row: the seventh cell starts the second row.
    EXPECT_FLOAT_EQ(icons.entry("pie chart")->min.x, icons.entry("check")->min.x);
    // The x test alone would also pass for a cell drawn on top of "check"; the larger y shows that
    // the row really wrapped.
    EXPECT_GT(icons.entry("pie chart")->min.y, icons.entry("check")->min.y);
    // Six cells of 36 take 216 of the 260 wide popup, which leaves 44 for whatever lies between
    // and around them. A wider cell or a seventh column has to fit that sum.
    EXPECT_FLOAT_EQ(icons.entry("pie chart")->width(), 36);
    ASSERT_TRUE(icons.click_entry("pie chart"));
    EXPECT_FALSE(icons.is_open());
    MenuFixture pictures{"pictures_menu"};
    ASSERT_TRUE(pictures.click_entry("Place in Cell"));
    EXPECT_FALSE(pictures.is_open());
    // The shapes keep theirs open only as long as a click inside allows.
    MenuFixture symbols{"symbol_menu"};
    EXPECT_EQ(symbols.labels().size(), 30u);
}

TEST(PageLayoutMenus, EntriesSendTheirParameters) {
    const EntryCase margins[] = {
        {"Normal", R"([["pageLayout.margins",{"preset":"normal"}]])"},
        {"Narrow", R"([["pageLayout.margins",{"preset":"narrow"}]])"},
        {"Custom Margins…", "[]", R"([["pageSetup",{}]])"},
    };
    expect_entries("margins_menu", margins);
    const EntryCase orientation[] = {
        {"Portrait", R"([["pageLayout.orientation",{"orientation":"portrait"}]])"},
        {"Landscape", R"([["pageLayout.orientation",{"orientation":"landscape"}]])"},
    };
    expect_entries("page_orientation_menu", orientation);
    // "B5" and "B5 (ISO)" are separate papers, so a lookup that stopped at a shared beginning
    // would confuse them. The ISO case needs the R"x( )x" delimiter because its JSON contains a
    // closing parenthesis followed by a quote, which would end a plain R"( )" literal early.
    const EntryCase sizes[] = {
        {"Letter", R"([["pageLayout.size",{"paper":"Letter"}]])"},
        {"B5", R"([["pageLayout.size",{"paper":"B5"}]])"},
        {"B5 (ISO)", R"x([["pageLayout.size",{"paper":"B5 (ISO)"}]])x"},
        {"Japanese Envelope Kaku #3",
         R"([["pageLayout.size",{"paper":"Japanese Envelope Kaku #3"}]])"},
    };
    expect_entries("paper_size_menu", sizes);
    // Setting and clearing share one command; only the clear flag tells them apart, and setting
    // sends no parameters at all.
    const EntryCase area[] = {
        {"Set Print Area", R"([["pageLayout.printArea",{}]])"},
        {"Clear Print Area", R"([["pageLayout.printArea",{"clear":true}]])"},
    };
    expect_entries("print_area_menu", area);
    // One command serves all three entries, each with a single flag of its own, so a wrong flag
    // would still dispatch and only the parameters would show it.
    const EntryCase breaks[] = {
        {"Insert Page Break", R"([["pageLayout.breaks",{"insert":true}]])"},
        {"Remove Page Break", R"([["pageLayout.breaks",{"remove":true}]])"},
        {"Reset All Page Breaks", R"([["pageLayout.breaks",{"reset":true}]])"},
    };
    expect_entries("breaks_menu", breaks);
    // The theme names are read from the menu instead of being written here, so presets can be
    // added or reordered freely. What stays fixed is that the label is also the name sent.
    MenuFixture themes{"themes_menu"};
    const std::vector<std::string> presets = themes.labels();
    // Calling front() on an empty vector is undefined, so an empty menu has to end the test here.
    ASSERT_FALSE(presets.empty());
    ASSERT_TRUE(themes.click_entry(presets.front()));
    EXPECT_EQ(themes.take(),
              Json::array({Json::array({"pageLayout.theme", Json{{"name", presets.front()}}})}));
    EXPECT_EQ(MenuFixture{"paper_size_menu"}.labels().size(), 20u);
}

TEST(DataReviewFormulasMenus, EntriesSendTheirParameters) {
    // The three entries differ in kind: the first opens a dialog, the second sends a bare command,
    // and the third sends a different command with a clear flag.
    const EntryCase validation[] = {
        {"Data Validation…", "[]", R"([["dataValidation",{}]])"},
        {"Circle Invalid Data", R"([["data.circleInvalid",{}]])"},
        {"Clear Validation", R"([["data.validation",{"clear":true}]])"},
    };
    expect_entries("data_validation_menu", validation);
    // New Note opens the comment dialog with threaded set to false; the other three entries act at
    // once through commands without parameters.
    const EntryCase notes[] = {
        {"New Note", "[]", R"([["comment",{"threaded":false}]])"},
        {"Show/Hide Note", R"([["review.showNote",{}]])"},
        {"Show All Notes", R"([["review.showAllNotes",{}]])"},
        {"Convert to Comments", R"([["review.convertToComments",{}]])"},
    };
    expect_entries("notes_menu", notes);
    // The mode is sent as a fixed word that differs from the label: "Automatic Except for Data
    // Tables" becomes automaticExceptTables.
    const EntryCase calculation[] = {
        {"Automatic", R"([["formulas.calculationOptions",{"mode":"automatic"}]])"},
        {"Automatic Except for Data Tables",
         R"([["formulas.calculationOptions",{"mode":"automaticExceptTables"}]])"},
        {"Manual", R"([["formulas.calculationOptions",{"mode":"manual"}]])"},
    };
    expect_entries("calculation_options_menu", calculation);
    const EntryCase freeze[] = {
        {"Freeze Panes", R"([["view.freezePanes",{}]])"},
        {"Freeze Top Row", R"([["view.freezeTopRow",{}]])"},
        {"Freeze First Column", R"([["view.freezeFirstColumn",{}]])"},
        {"Unfreeze Panes", R"([["view.unfreezePanes",{}]])"},
    };
    expect_entries("freeze_panes_menu", freeze);
    const EntryCase more[] = {
        {"New Workbook", R"([["file.new",{}]])"},
        {"Save As…", R"([["file.saveAs",{}]])"},
        {"Sort A to Z", R"([["data.sortAscending",{}]])"},
        {"Calculate Now", R"([["formulas.calculateNow",{}]])"},
    };
    expect_entries("more_commands_menu", more);
}

// The chart's id, 7 here, must appear in the parameters of every entry checked. Both menus send
// the same chart.set command and vary only the property: the legend position is a word, data
// labels and gridlines are booleans, and a type change sends type and subtype together, as in
// "Line" giving line with markers.
TEST(ChartDesignMenus, EntriesCarryTheSelectedChart) {
    struct Case {
        std::string_view popup, label, sent;
    };
    const Case cases[] = {
        {"add_chart_element_menu", "Legend: Top", R"([["chart.set",{"chart":7,"legend":"top"}]])"},
        {"add_chart_element_menu", "Data Labels: None",
         R"([["chart.set",{"chart":7,"dataLabels":false}]])"},
        {"add_chart_element_menu", "Gridlines: Show",
         R"([["chart.set",{"chart":7,"gridlines":true}]])"},
        {"change_chart_type_menu", "Line",
         R"([["chart.set",{"chart":7,"subtype":"markers","type":"line"}]])"},
        {"change_chart_type_menu", "Clustered Column",
         R"([["chart.set",{"chart":7,"subtype":"","type":"column"}]])"},
    };
    for (const Case& c : cases) {
        MenuFixture f{std::string(c.popup)};
        // The fixture is built with no chart selected, so the selection is made first and the menu
        // reopened to lay out its entries for chart 7.
        f.app.selected_chart = 7;
        f.reopen();
        ASSERT_TRUE(f.click_entry(c.label)) << c.label;
        EXPECT_EQ(f.take(), Json::parse(c.sent)) << c.label;
    }
    // Without a selected chart there is no id to send, so the menu offers no entries.
    MenuFixture none{"add_chart_element_menu"};
    EXPECT_TRUE(none.labels().empty());
}

// Twenty-two edits against a list of twenty check the cap. The row's place gives the number of
// steps: the twentieth row sends 20, undoing that edit and the nineteen newer ones, while the two
// oldest edits are not offered.
TEST(QuickAccessMenus, UndoListShowsTheNewestTwentySteps) {
    MenuFixture f{"undo_list_menu"};
    EXPECT_TRUE(f.labels().empty());
    // Every edit must succeed, because a refused one would add no undo step and make the count
    // below misleading.
    for (int i = 1; i <= 22; ++i)
        ASSERT_FALSE(f.run("cell.set", Json{{"cell", "A" + std::to_string(i)}, {"input", "1"}})
                         .contains("error"));
    f.reopen();
    const std::vector<std::string> steps = f.labels();
    ASSERT_EQ(steps.size(), 20u);
    EXPECT_TRUE(steps.front().starts_with("Undo ")) << steps.front();
    // The rows may read alike: the last one is clicked by its place.
    f.click(f.entries.drawn.back().second.center());
    EXPECT_EQ(f.take(), Json::parse(R"([["edit.undo",{"steps":20}]])"));
}

TEST(QuickAccessMenus, UndoListIsEmptyWhileUndoCannotRun) {
    MenuFixture f{"undo_list_menu"};
    ASSERT_FALSE(f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}}).contains("error"));
    f.frame();
    // One row before the group opens proves that the empty list afterwards comes from the open
    // group and not from a missing step.
    EXPECT_EQ(f.labels().size(), 1u);
    // While an undo group is open the check fails: "Can't Undo" only.
    ASSERT_TRUE(f.app.engine->begin_undo_group("running").has_value());
    // Another frame is enough here: the open menu works out its rows again as it is drawn, so no
    // reopening is needed.
    f.frame();
    EXPECT_TRUE(f.labels().empty());
}

// With the ribbon installed, the quick-access toolbar's arrows open the
// ribbon's lists.
TEST(QuickAccessMenus, TheToolbarOpensTheRibbonsLists) {
    BarFixture f;
    // The ribbon has to be installed before the first frame is drawn, since the toolbar's arrows
    // open lists that belong to it.
    install_ribbon(f.app);
    Json sent = Json::array();
    f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
        sent.push_back(Json::array({id, params}));
    };
    RibbonControls entries;
    QuickAccessRow row;
    // The entries are cleared on each draw, so a lookup finds only rows of the latest frame. The
    // recording object lives for the length of this lambda and must exist before the toolbar
    // draws, or the rows would not be recorded.
    f.draw = [&] {
        entries.drawn.clear();
        const MenuRecording recording(entries);
        row = quick_access_toolbar(f.context, f.app, theme::Palette::light());
    };
    // The toolbar's rectangles in row are filled in by drawing, so frames must run before row.more
    // can be clicked.
    f.frames(2);
    f.click(row.more);
    f.frames(2);
    ASSERT_NE(entries.find("Calculate Now"), nullptr);
    f.click(*entries.find("Calculate Now"));
    EXPECT_EQ(sent, Json::parse(R"([["formulas.calculateNow",{}]])"));
    f.click(row.undo_list);
    f.frames(2);
    // No entries could also mean that nothing opened, so the popup itself is checked as well. The
    // note is text and is not recorded as an entry.
    EXPECT_TRUE(entries.drawn.empty()) << "an empty undo list shows only its note";
    EXPECT_NE(BarFixture::open_popup(), nullptr);
}

TEST(WindowMenus, OneRowPerWindowInWindowOrder) {
    MenuFixture f{"switch_windows_menu"};
    // With a single window the row is active and its label is a tick, a space and the title.
    std::vector<WindowMenuEntry> rows = window_menu_entries(*f.app.engine);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].active);
    EXPECT_EQ(window_menu_label(rows[0]), "\u2713 " + rows[0].title);
    ASSERT_TRUE(f.app.engine->new_window().has_value());
    // The edit is made once but marks both rows as changed, since the two windows show the same
    // workbook. Their titles differ only in the number after the colon.
    ASSERT_FALSE(f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}}).contains("error"));
    rows = window_menu_entries(*f.app.engine);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Book1:1");
    EXPECT_EQ(rows[1].title, "Book1:2");
    EXPECT_TRUE(rows[0].dirty && rows[1].dirty);
    // The test does not assume which window is active after the second one is made; it picks the
    // rows by their flag.
    const WindowMenuEntry& active = rows[0].active ? rows[0] : rows[1];
    const WindowMenuEntry& other = rows[0].active ? rows[1] : rows[0];
    // An inactive row has four spaces where the active one has its tick, and unsaved changes add a
    // bullet at the end. If the first window is the inactive one, its label is "    Book1:1 •".
    EXPECT_EQ(window_menu_label(other), "    " + other.title + " \u2022");
    // The menu was opened with one window, so it is reopened to show both. The label is then put
    // through the glyph fallback before the lookup, because the drawn text may use substitutes for
    // characters such as the tick.
    f.reopen();
    // A click on the active row still sends its id, and closes the menu.
    ASSERT_TRUE(f.click_entry(theme::ui_glyph_fallback_text(f.context, window_menu_label(active))));
    EXPECT_EQ(f.take(),
              Json::array({Json::array({"view.switchWindows", Json{{"window", active.window}}})}));
    EXPECT_FALSE(f.is_open());
}

// The part of the popup id after the colon chooses the category, so one menu serves them all. Rows
// outside the view are not recorded, which means labels() gives the visible part of the list and
// not the whole category.
TEST(FunctionCategoryMenus, ListsOneCategoryWithOnlyTheRowsInViewLaidOut) {
    MenuFixture f{"function_category_menu:MathTrig"};
    ASSERT_NE(BarFixture::open_popup(), nullptr);
    EXPECT_LE(BarFixture::open_popup()->Size.y, 420.5f);
    const std::vector<std::string> shown = f.labels();
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 30u) << "rows out of view were laid out";
    EXPECT_EQ(shown.front(), "ABS");
    ASSERT_TRUE(f.click_entry("ABS"));
    EXPECT_EQ(f.take(), Json::parse(R"([["formulas.insertFunction",{"name":"ABS"}]])"));
    EXPECT_FALSE(f.is_open());
    // A short category gives a drop-down no taller than its list.
    MenuFixture none{"function_category_menu:NoSuchCategory"};
    // An unknown category still opens a popup, and the height limit shows that no space is kept
    // for rows that do not exist.
    ASSERT_NE(BarFixture::open_popup(), nullptr);
    EXPECT_LT(BarFixture::open_popup()->Size.y, 60);
}

// A translated name is shown only while it cannot be mistaken for a name in the workbook. "Si"
// matches SI regardless of case, so that one row goes back to IF while FALSO stays translated. AND
// reads the same in both languages here. Whatever the row shows, the command carries the English
// name.
TEST(FunctionCategoryMenus, SpanishRowsShowTheSpanishNamesAndSendTheEnglishOnes) {
    struct Case {
        const char* what;
        std::uint8_t language;
        bool name_si;  // the workbook defines the name "Si"
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"English", 0, false, {"IF", "FALSE", "AND"}},
        {"Spanish", 1, false, {"SI", "FALSO", "AND"}},
        {"Spanish with a name spelled SI", 1, true, {"IF", "FALSO", "AND"}},
    };
    for (const Case& c : cases) {
        MenuFixture f{"function_category_menu:Logical"};
        f.app.ui_state.language = c.language;
        // The name goes straight into the workbook's model, without a command, and must be there
        // before the frames below lay out the rows that are checked.
        if (c.name_si) {
            model::DefinedName si;
            si.name = "Si";
            si.formula = "=1";
            si.scope = 0;
            (*f.app.engine->active_document())->workbook_mut().names.write().push_back(si);
        }
        f.frames(2);
        for (const std::string& row : c.rows)
            EXPECT_NE(f.entry(row), nullptr) << c.what << ": no row " << row;
        // The first row of each case is IF or SI, so one expected command fits all three cases.
        ASSERT_TRUE(f.click_entry(c.rows.front())) << c.what;
        EXPECT_EQ(f.take(), Json::parse(R"([["formulas.insertFunction",{"name":"IF"}]])"))
            << c.what;
    }
}

TEST(FunctionCategoryMenus, ARowShowsItsFunctionsDescriptionInTheInterfaceLanguageWhenHovered) {
    const std::pair<std::uint8_t, std::string_view> cases[] = {
        {0, "Returns the logical value FALSE."},
        {1, "Devuelve el valor l\u00F3gico FALSO."},
    };
    for (const auto& [language, description] : cases) {
        MenuFixture f{"function_category_menu:Logical"};
        f.app.ui_state.language = language;
        f.frames(2);
        // The tooltip must be empty before hovering; otherwise a text left showing could pass for
        // the hovered row's description.
        EXPECT_EQ(f.shown_tooltip(), "");
        ASSERT_TRUE(f.hover_entry(language == 1 ? "FALSO" : "FALSE")) << int(language);
        // The language is a std::uint8_t, which a stream would print as a character, so it is
        // converted to int to be readable in a failure.
        EXPECT_EQ(f.shown_tooltip(), description) << int(language);
    }
}

TEST(FormulaMenus, AutoSumEntriesNameTheirFunctionOrOpenInsertFunction) {
    const EntryCase cases[] = {
        {"SUM", R"([["formulas.autoSum",{"function":"SUM"}]])"},
        {"AVERAGE", R"([["formulas.autoSum",{"function":"AVERAGE"}]])"},
        {"COUNT", R"([["formulas.autoSum",{"function":"COUNT"}]])"},
        {"MAX", R"([["formulas.autoSum",{"function":"MAX"}]])"},
        {"MIN", R"([["formulas.autoSum",{"function":"MIN"}]])"},
        {"More Functions…", "[]", R"([["insertFunction",{}]])"},
    };
    expect_entries("autosum_menu", cases);
}

// The function names and "More Functions…" are the same in every
// language.
TEST(FormulaMenus, AutoSumEntriesAreTheSameInEveryLanguage) {
    const std::vector<std::string> english = {"SUM", "AVERAGE", "COUNT",
                                              "MAX", "MIN",     "More Functions…"};
    MenuFixture f{"autosum_menu"};
    EXPECT_EQ(f.labels(), english);
    // The language changes while the menu is open, and the next frame would already show any
    // translated label.
    f.app.ui_state.language = 1;
    f.frame();
    EXPECT_EQ(f.labels(), english);
}

TEST(FormulaMenus, UseInFormulaListsTheNamesInScope) {
    MenuFixture f{"use_in_formula_menu"};
    // The paste entry does not depend on the workbook having names; defined names are listed above
    // it.
    EXPECT_EQ(f.labels(), std::vector<std::string>{"Paste Names…"});
    ASSERT_FALSE(f.run("formulas.defineName", Json{{"name", "Rate"}, {"refersTo", "=Sheet1!$A$1"}})
                     .contains("error"));
    // A name defined while the menu is open shows up in the next frame, so a list kept from an
    // earlier frame must be renewed when the names change.
    f.frame();
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"Rate", "Paste Names…"}));
    ASSERT_TRUE(f.click_entry("Rate"));
    EXPECT_EQ(f.take(), Json::parse(R"([["formulas.useInFormula",{"name":"Rate"}]])"));
    f.reopen();
    ASSERT_TRUE(f.click_entry("Paste Names…"));
    EXPECT_EQ(f.take_dialogs(), Json::parse(R"([["pasteName",{}]])"));
}

TEST(FormulaMenus, ErrorCheckingOpensItsDialogAndGreysAnEmptyCircularList) {
    MenuFixture f{"error_checking_menu"};
    // No circular references: the submenu stays greyed and closed.
    ASSERT_TRUE(f.hover_entry("Circular References"));
    // This menu's own window sits at y 80. A submenu would become the open popup and lie
    // elsewhere, so an unchanged position means that none opened.
    EXPECT_EQ(BarFixture::open_popup()->Pos.y, 80) << "a submenu opened";
    ASSERT_TRUE(f.click_entry("Error Checking…"));
    EXPECT_EQ(f.take_dialogs(), Json::parse(R"([["errorChecking",{}]])"));
}

TEST(FormulaMenus, TheCircularReferencesListSelectsTheChosenCell) {
    MenuFixture f{"error_checking_menu"};
    // B2 refers to itself, which is the shortest circular reference. The edit must be accepted
    // without an error, or the list would have nothing to show.
    ASSERT_FALSE(f.run("cell.set", Json{{"cell", "B2"}, {"input", "=B2+1"}}).contains("error"));
    f.reopen();
    ASSERT_TRUE(f.hover_entry("Circular References"));
    const ImGuiWindow* list = BarFixture::open_popup();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->Pos.y, 80) << "the submenu did not open";
    EXPECT_GE(list->Size.x, 240);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The submenu's row is clicked by position: 40 in from the left, and down by the window
    // padding, one item spacing and half the font size to reach the middle of the first row. A
    // change to the row's layout or to these style values moves the target.
    f.click(ImVec2(list->Pos.x + 40, list->Pos.y + style.WindowPadding.y + style.ItemSpacing.y +
                                         ImGui::GetFontSize() / 2));
    EXPECT_EQ(f.take(), Json::parse(R"([["selection.set",{"range":"B2","sheet":0}]])"));
    // Selecting the cell is not enough when it lies out of view, so the entry also sets the flag
    // that asks for the active cell to be revealed.
    EXPECT_TRUE(f.app.reveal_active_cell);
}

}  // namespace
}  // namespace calvix::ui::test

namespace calvix::ui::test {
namespace {

// The digit after the colon picks the band, 1 for footer and 0 for header, and the editor's kind
// picks the page set: First with a header gives firstHeader, Default with a footer gives footer.
// Labels show current values while the command carries codes, so "Sheet1, Page 1" is sent as
// "&C&A, Page &P". "(none)" sends an empty string, which clears the band, instead of leaving the
// key out.
TEST(HeaderFooterPresets, APresetClosesTheEditorAndSetsTheEditedBand) {
    struct Case {
        std::string_view popup;
        paper_view::HeaderFooterKind kind;
        std::string_view label;
        std::string_view sent;
    };
    using K = paper_view::HeaderFooterKind;
    const Case cases[] = {
        {"header_footer_presets_menu:1", K::Default, "Page 1 of ?",
         R"([["pageLayout.headerFooter",{"footer":"&CPage &P of &N","sheet":0}]])"},
        {"header_footer_presets_menu:0", K::First, "(none)",
         R"([["pageLayout.headerFooter",{"firstHeader":"","sheet":0}]])"},
        {"header_footer_presets_menu:0", K::Even, "Sheet1, Page 1",
         R"([["pageLayout.headerFooter",{"evenHeader":"&C&A, Page &P","sheet":0}]])"},
        {"header_footer_presets_menu:1", K::Default, "Book1",
         R"([["pageLayout.headerFooter",{"footer":"&C&F","sheet":0}]])"},
    };
    for (const Case& c : cases) {
        MenuFixture f{std::string(c.popup)};
        EXPECT_TRUE(f.labels().empty()) << "no editor, no presets";
        paper_view::HeaderFooterEditor editor;
        editor.kind = c.kind;
        // The editor's band is taken from the popup id's last digit, so the open editor and the
        // menu always refer to the same band.
        editor.footer = c.popup.ends_with("1");
        // The presets appear only while the paper view holds an open editor, so it is stored in
        // the state before the menu is reopened.
        paper_view::paper_view_state(f.context).editor = editor;
        f.reopen();
        EXPECT_EQ(f.labels(),
                  (std::vector<std::string>{"(none)", "Page 1", "Page 1 of ?", "Sheet1", "Book1",
                                            "Sheet1, Page 1", "Book1, Page 1"}));
        ASSERT_TRUE(f.click_entry(c.label)) << c.label;
        EXPECT_EQ(f.take(), Json::parse(c.sent)) << c.label;
        // Choosing a preset must also end the edit, because an editor left open would still hold
        // the band's earlier text.
        EXPECT_FALSE(paper_view::paper_view_state(f.context).editor.has_value());
        EXPECT_FALSE(f.is_open());
    }
}

}  // namespace
}  // namespace calvix::ui::test
