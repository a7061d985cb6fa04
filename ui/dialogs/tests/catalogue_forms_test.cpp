// ui/dialogs/tests/catalogue_forms_test.cpp — the view, sheet, data, review
// and insert forms opened by name on a small workbook (a table with a totals
// row, a note, changed margins, a second sheet) and with no document; what
// every catalogue name does; the edit-range list and its masked password;
// the quick rule by formula; the default data range.
#include <gtest/gtest.h>

#include <set>

#include "model/objects/table.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/defaults.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

// The key of each field in form order. A note has no key of its own and shows up as "", so the
// expected lists also fix where the notes stand among the inputs: Move or Copy gives "to", "copy",
// "".
std::vector<std::string> form_keys(const Dialog& d) {
    std::vector<std::string> out;
    for (const DialogField& f : d.form) out.push_back(f.key);
    return out;
}

// Labels of the notes alone, so an index into this list is not an index into the form.
std::vector<std::string> form_notes(const Dialog& d) {
    std::vector<std::string> out;
    for (const DialogField& f : d.form)
        if (f.kind == DialogField::Kind::Note) out.push_back(f.label);
    return out;
}

// Each test starts from the workbook SetUp builds, with Sheet1 active and B2 selected; many
// expected values below depend on both.
struct Forms : ::testing::Test {
    test::AppFixture f;
    // Built here and not in a constructor because ASSERT_EQ returns from the function it stands
    // in, which a constructor does not allow. When it fails, gtest skips the test body.
    void SetUp() override {
        install_dialogs(f.app);
        // A table D2:E6 (header D2:E2, totals row 6), a note on B2, changed
        // margins and header, a second sheet.
        for (const char* cell : {"D2", "E2", "D3", "E3", "D4", "E4", "D5", "E5"})
            f.run("cell.set", Json{{"cell", cell}, {"input", "1"}});
        // The headings replace the "1" typed into D2 and E2 above, and do so before the table is
        // made over them.
        f.run("cell.set", Json{{"cell", "D2"}, {"input", "Item"}});
        f.run("cell.set", Json{{"cell", "E2"}, {"input", "Cost"}});
        EXPECT_FALSE(
            f.run("insert.table", Json{{"range", "D2:E5"}, {"name", "Costs"}}).contains("error"));
        // The totals row is written straight into the model. Rows count from 0 there, so end.row =
        // 5 is row 6 and the range grows from D2:E5 to D2:E6. Row 6 itself holds no cells. This
        // has to come before the second sheet is inserted, because it changes whichever sheet is
        // active.
        auto doc = f.app.engine->active_document();
        auto& sheet = (*doc)->workbook_mut().sheet_mut((*doc)->active_sheet());
        auto& tables = sheet.tables.write();
        ASSERT_EQ(tables.size(), 1u);
        tables[0].range.end.row = 5;  // D2:E6 with a totals row
        tables[0].totals_row = true;
        // The text of this note is what the Comment dialog is expected to offer while B2 is
        // selected.
        f.run("review.newNote", Json{{"cell", "B2"}, {"text", "check this"}});
        f.run("pageLayout.margins", Json{{"left", 1.25}, {"top", 2}});
        f.run("pageLayout.headerFooter", Json{{"header", "&CTitle"}});
        f.run("home.insertSheet", Json::object());
        // Names Sheet1 explicitly, so the selection below and the tests do not depend on which
        // sheet the insert left active.
        f.run("sheet.activate", Json{{"sheet", "Sheet1"}});
        f.app.sync_window_state();
        // B2 lies outside the table D2:E6 and carries the note. That is why Resize Table opens
        // with an empty range, while Text to Columns and Sparkline propose B2.
        f.select("B2");
    }
    // Clears the message box first, so that one found afterwards belongs to this call. The dialog
    // comes back as a copy of the optional, which a test can keep while it opens the next one; it
    // is empty when no dialog is open.
    std::optional<Dialog> open(DialogId id, Json params = Json::object()) {
        f.app.message_box.reset();
        f.app.open_dialog(id, std::move(params));
        return f.app.dialog;
    }
};

TEST_F(Forms, OpenWithTheirTitlesCommandsRowsAndValues) {
    // One dialog as it must look right after opening. The values are compared as a whole, so a key
    // too many fails just like a missing one.
    struct Case {
        DialogId name;
        Json params;
        const char* title;
        const char* command;
        std::vector<std::string> keys;
        Json values;
    };
    // Params written as {} are a null Json, not an empty object, so these rows also cover opening
    // with null. Several rows pass values of the wrong kind: the sheets "B", 3, "C" preselect "B",
    // a url of 5 becomes "", and a threaded flag given as the text "false" still means a threaded
    // comment, since just the boolean false opens New Note. For the quick rule, a missing type
    // becomes cellIs, "between" adds the field value2, and period is among the values even where
    // the form has no such field.
    const Case cases[] = {
        {DialogId::ArrangeAll,
         {},
         "Arrange Windows",
         "view.arrangeAll",
         {"arrange", "activeWorkbook"},
         {{"arrange", "tiled"}, {"activeWorkbook", false}}},
        {DialogId::HeaderFooter,
         {},
         "Header & Footer",
         "pageLayout.headerFooter",
         {"header", "footer"},
         {{"header", "&CTitle"}, {"footer", ""}}},
        {DialogId::RenameSheet, {}, "Rename Sheet", "sheet.rename", {"name"}, {{"name", "Sheet1"}}},
        {DialogId::MoveSheet,
         {{"sheet", "Sheet2"}},
         "Move or Copy",
         "sheet.move",
         {"to", "copy", ""},
         {{"to", 0}, {"copy", false}, {"sheet", "Sheet2"}}},
        {DialogId::UnhideSheet,
         {{"sheets", {"B", 3, "C"}}},
         "Unhide",
         "sheet.unhide",
         {"sheet", ""},
         {{"sheet", "B"}}},
        {DialogId::UnhideSheet, {}, "Unhide", "sheet.unhide", {"sheet", ""}, {{"sheet", ""}}},
        {DialogId::TableResize,
         {},
         "Resize Table",
         "table.resize",
         {"range"},
         {{"range", ""}, {"table", ""}}},
        {DialogId::GoToSpecial,
         {},
         "Go To Special",
         "edit.goToSpecial",
         {"kind"},
         {{"kind", "blanks"}}},
        {DialogId::TextToColumns,
         {},
         "Convert Text to Columns",
         "data.textToColumns",
         {"tab", "semicolon", "comma", "space", "other", "treatConsecutive", "destination"},
         {{"tab", true}, {"comma", true}, {"destination", "B2"}}},
        {DialogId::OutlineSettings,
         {},
         "Settings",
         "data.outlineSettings",
         {"summaryBelow", "summaryRight"},
         {{"summaryBelow", true}, {"summaryRight", true}}},
        {DialogId::ProtectWorkbook,
         {},
         "Protect Structure and Windows",
         "review.protectWorkbook",
         {"password", ""},
         {{"on", true}}},
        {DialogId::UnprotectWorkbook,
         {},
         "Unprotect Workbook",
         "review.protectWorkbook",
         {"password"},
         {{"on", false}}},
        {DialogId::Comment,
         {},
         "New Comment",
         "review.newComment",
         {"text"},
         {{"text", "check this"}}},
        {DialogId::Comment,
         {{"threaded", "false"}},
         "New Comment",
         "review.newComment",
         {"text"},
         {{"text", "check this"}}},
        {DialogId::Comment,
         {{"threaded", false}},
         "New Note",
         "review.newNote",
         {"text"},
         {{"text", "check this"}}},
        {DialogId::InsertLink,
         {},
         "Insert Hyperlink",
         "insert.link",
         {"text", "target", "tooltip"},
         {{"target", "https://"}}},
        {DialogId::OpenLink, {{"url", 5}}, "Open Hyperlink", "link.open", {""}, {{"url", ""}}},
        {DialogId::Sparkline,
         {{"type", "column"}},
         "Create Sparklines",
         "insert.sparkline",
         {"range", "location", "markers"},
         {{"range", "B2"}, {"location", "B2"}, {"type", "column"}}},
        {DialogId::PivotCalculatedField,
         {{"pivot", 3}, {"name", "Margin"}},
         "Insert Calculated Field",
         "pivot.calculatedField",
         {"name", "formula"},
         {{"pivot", 3}, {"name", "Margin"}}},
        {DialogId::ChartTitle,
         {{"chart", 2}},
         "Chart Title",
         "chart.set",
         {"title", "xTitle", "yTitle"},
         {{"chart", 2}}},
        {DialogId::CfQuick,
         {{"type", "cellIs"}, {"operator", "between"}},
         "Conditional Formatting",
         "home.conditionalFormat",
         {"value", "value2", "preset"},
         {{"preset", "lightRedFillDarkRedText"},
          {"period", "today"},
          {"type", "cellIs"},
          {"operator", "between"}}},
        {DialogId::CfQuick,
         {{"operator", "greaterThan"}, {"title", "Greater Than"}},
         "Greater Than",
         "home.conditionalFormat",
         {"value", "preset"},
         {{"preset", "lightRedFillDarkRedText"},
          {"period", "today"},
          {"type", "cellIs"},
          {"operator", "greaterThan"}}},
        {DialogId::CfQuick,
         {{"type", "timePeriod"}},
         "Conditional Formatting",
         "home.conditionalFormat",
         {"period", "preset"},
         {{"preset", "lightRedFillDarkRedText"}, {"period", "today"}, {"type", "timePeriod"}}},
        {DialogId::CfQuick,
         {{"type", "containsText"}},
         "Conditional Formatting",
         "home.conditionalFormat",
         {"text", "preset"},
         {{"preset", "lightRedFillDarkRedText"}, {"period", "today"}, {"type", "containsText"}}},
    };
    for (const Case& c : cases) {
        const auto d = open(c.name, c.params);
        // Stops the whole test at the first dialog that does not open, because the lines below
        // dereference it.
        ASSERT_TRUE(d) << dialog_wire_name(c.name) << " " << c.params.dump();
        EXPECT_EQ(d->title, c.title) << dialog_wire_name(c.name);
        EXPECT_EQ(d->ok_command, c.command) << dialog_wire_name(c.name);
        EXPECT_EQ(form_keys(*d), c.keys) << dialog_wire_name(c.name) << " " << c.params.dump();
        EXPECT_EQ(*d->values, c.values) << dialog_wire_name(c.name) << " " << c.params.dump();
    }
}

// The notes are built from the workbook or from the params. A "sheets" param that is plain text
// and not an array counts as no sheets, leaving "Hidden: " with nothing after it.
TEST_F(Forms, NotesNameTheSheetsAndTheLink) {
    EXPECT_EQ(form_notes(*open(DialogId::MoveSheet)),
              std::vector<std::string>{"Sheets: Sheet1, Sheet2"});
    EXPECT_EQ(form_notes(*open(DialogId::UnhideSheet, {{"sheets", {"B", "C"}}})),
              std::vector<std::string>{"Hidden: B, C"});
    EXPECT_EQ(form_notes(*open(DialogId::UnhideSheet, {{"sheets", "B"}})),
              std::vector<std::string>{"Hidden: "});
    const auto link = open(DialogId::OpenLink, {{"url", "https://example.org/x"}});
    // Guards the [0] below. Of the link's note just the ending is fixed: the address stands alone
    // after a blank line.
    ASSERT_EQ(form_notes(*link).size(), 1u);
    EXPECT_TRUE(form_notes(*link)[0].ends_with("trust the workbook.\n\nhttps://example.org/x"));
    EXPECT_EQ(*link->values, (Json{{"url", "https://example.org/x"}}));
}

TEST_F(Forms, TablesGiveResizeAndRemoveDuplicatesTheirRanges) {
    // A cell inside the table, so Resize Table finds it and offers the full D2:E6, totals row
    // included, along with the table's name.
    f.select("E4");
    const auto resize = open(DialogId::TableResize);
    EXPECT_EQ(*resize->values, (Json{{"range", "D2:E6"}, {"table", "Costs"}}));
    // Inside the table: the table without its totals row.
    EXPECT_EQ(open(DialogId::RemoveDuplicates)->values,
              (Json{{"range", "D2:E5"}, {"header", true}}));
    // Outside every table: the current region; several cells: the selection.
    f.run("cell.set", Json{{"cell", "H8"}, {"input", "1"}});
    // H8:H9 touches neither the table nor B2, so the region around H8 is exactly these two cells.
    f.run("cell.set", Json{{"cell", "H9"}, {"input", "2"}});
    f.select("H8");
    EXPECT_EQ((*open(DialogId::RemoveDuplicates)->values)["range"], "H8:H9");
    // D3:E4 lies inside the table, yet a selection of several cells is taken as it is and not
    // widened to the table.
    f.select("D3:E4");
    EXPECT_EQ((*open(DialogId::RemoveDuplicates)->values)["range"], "D3:E4");
    // An empty cell with nothing around it is its own region.
    f.select("K20");
    EXPECT_EQ((*open(DialogId::RemoveDuplicates)->values)["range"], "K20");
}

TEST_F(Forms, DefaultDataRangeKeepsATableWithoutDataRowsWhole) {
    auto doc = f.app.engine->active_document();
    auto& sheet = (*doc)->workbook_mut().sheet_mut((*doc)->active_sheet());
    auto& t = (sheet.tables.write())[0];
    // References are {row, column} counted from 0, so {1, 3} is D2 and {2, 4} is E3. totals_row is
    // still true from SetUp. Leaving out the totals row, as happens for D2:E6, would shrink this
    // range to the header D2:E2, so the whole table is expected instead.
    t.range = RangeRef{{1, 3}, {2, 4}};  // D2:E3: a header row and a totals row only
    f.select("D3");
    EXPECT_EQ(default_data_range(*f.app.engine, "D3"), "D2:E3");
    // Two cells are already a range and come back unchanged, even inside this table.
    f.select("D2:D3");
    EXPECT_EQ(default_data_range(*f.app.engine, "D2:D3"), "D2:D3");
}

TEST_F(Forms, AllowEditRangesListsRangesAndMasksItsPassword) {
    auto d = open(DialogId::AllowEditRanges);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->title, "Allow Edit Ranges");
    EXPECT_EQ(d->ok_command, "review.allowEditRanges");
    EXPECT_EQ(form_notes(*d),
              std::vector<std::string>{
                  "Ranges that stay editable when the sheet is protected:\nNo ranges yet."});
    EXPECT_EQ(form_keys(*d), (std::vector<std::string>{"", "action", "title", "range", "password",
                                                       "newTitle", "removePassword"}));
    // As opened, just the action and the range have values; the title and password fields are in
    // the form without one.
    EXPECT_EQ(*d->values, (Json{{"action", "add"}, {"range", "B2"}}));
    // Index 4 is "password" in the key list checked above; the leading note takes index 0.
    EXPECT_EQ(d->form[4].kind, DialogField::Kind::Password);

    f.run("review.allowEditRanges", Json{{"action", "add"}, {"title", "Open"}, {"range", "A1:B2"}});
    f.run("review.allowEditRanges",
          Json{{"action", "add"}, {"title", "Kept"}, {"range", "C3"}, {"password", "k"}});
    // The list is built when the dialog opens, so it is opened again to see the two ranges just
    // added. A range with a password is marked "(password)" and the password itself is not listed.
    d = open(DialogId::AllowEditRanges);
    EXPECT_EQ(form_notes(*d)[0],
              "Ranges that stay editable when the sheet is protected:\nOpen: A1:B2\nKept: C3 "
              "(password)");
    d->set_field("password", "secret");
    // shown_values gives the mask in place of what was typed.
    EXPECT_EQ(d->shown_values()["password"], kMaskedPassword);
}

TEST_F(Forms, QuickRuleByFormulaPicksItsCellsAndPassesThemOn) {
    f.select("B2:C4");
    auto d = open(DialogId::CfQuick, {{"type", "expression"}});
    ASSERT_TRUE(d);
    EXPECT_EQ(form_keys(*d), (std::vector<std::string>{"formula", "preset"}));
    // A rule by formula starts picking cells for its formula field as soon as it opens, and the
    // pick remembers the sheet it began on.
    ASSERT_TRUE(f.app.reference_pick);
    EXPECT_EQ(f.app.reference_pick->field, "formula");
    EXPECT_EQ(f.app.reference_pick->sheet_name, "Sheet1");
    d->set_field("formula", "=B2>1");
    // The sheet and the picked range go beside the rule and not into it: {"sheet": "Sheet1",
    // "range": "B2:C4", "rule": {...}}. For other rule types the rule is the one entry, as the
    // size of 1 below shows.
    const Json p = dialog_params(*d);
    EXPECT_EQ(p["sheet"], "Sheet1");
    EXPECT_EQ(p["range"], "B2:C4");
    EXPECT_EQ(p["rule"]["formula"], "=B2>1");
    EXPECT_FALSE(p["rule"].contains("sheet"));
    // Other rule types pick nothing and pass the rule alone.
    f.app.reference_pick.reset();
    const auto plain = open(DialogId::CfQuick);
    EXPECT_FALSE(f.app.reference_pick);
    EXPECT_EQ(dialog_params(*plain).size(), 1u);
}

// A format asked for without its rule (by a macro or the control channel)
// opens the form the ribbon's New Rule… opens.
TEST_F(Forms, ConditionalFormatWithoutARuleOpensTheNewRuleForm) {
    // The same selection serves both ways of opening, so the two forms can be compared.
    f.select("B2:C4");
    // The command does not have to open the form itself; the dialog is looked for after the
    // pending UI requests are drained. The message box is cleared in between, so one seen
    // afterwards comes from the drain.
    f.run("home.conditionalFormat", Json{{"range", "B2:C4"}});
    f.app.message_box.reset();
    f.app.drain_ui_requests();
    EXPECT_FALSE(f.app.message_box);
    ASSERT_TRUE(f.app.dialog);
    // A copy, because opening the ribbon's form next replaces the app's dialog.
    const Dialog asked = *f.app.dialog;
    const auto ribbon =
        open(DialogId::CfQuick, {{"type", "expression"}, {"title", "New Formatting Rule"}});
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(asked.name, "cfQuick");
    EXPECT_EQ(asked.title, ribbon->title);
    EXPECT_EQ(form_keys(asked), form_keys(*ribbon));
}

// Every catalogue name opens a dialog, sets a task pane or says why not;
// the ones answering "not available" here are the macro step editor and the
// command search, which the editor's and the ribbon's layers install.
TEST_F(Forms, EveryCatalogueNameIsAnswered) {
    const std::set<std::string> not_yet{"macroEditor", "commandSearch"};
    const std::set<std::string> panes{"watch", "formatChart", "selectionPane", "comments"};
    f.run("edit.copy", Json::object());
    for (std::string_view name : catalogue_names()) {
        const std::string n(name);
        // Dialog, task pane and message box are cleared for each name, so an answer left by the
        // previous name cannot pass for this one.
        f.app.dialog.reset();
        f.app.panes.task_pane.reset();
        Json params = Json::object();
        if (n == "selectData") params = Json{{"chart", 0}};
        // By name, as the control channel asks for it.
        f.app.message_box.reset();
        f.app.open_dialog_by_name(n, params);
        const std::optional<Dialog> d = f.app.dialog;
        // Recognised by its wording, so a change to that message has to be made here too.
        const bool unavailable =
            f.app.message_box &&
            f.app.message_box->text.find("not available in this version yet") != std::string::npos;
        // Pane names must open no dialog. selectData and recommendedCharts have no expectation
        // here, as they depend on charts or data; the chart dialogs have their own tests. Each
        // remaining name must open a dialog.
        if (not_yet.contains(n)) {
            EXPECT_TRUE(unavailable) << n;
        } else if (panes.contains(n)) {
            EXPECT_FALSE(d) << n;
        } else if (n != "selectData" && n != "recommendedCharts") {
            EXPECT_TRUE(d) << n << " " << (f.app.message_box ? f.app.message_box->text : "");
            EXPECT_FALSE(unavailable) << n;
        }
    }
}

TEST(FormsWithoutDocument, DefaultsStandIn) {
    // Declared before the app, so it is destroyed after it.
    toolkit::Context context{800, 600};
    // The engine is new and no document is opened in it, so each form below has to fill itself
    // without a workbook.
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    install_dialogs(app);
    app.open_dialog(DialogId::PageSetup, {});
    ASSERT_TRUE(app.dialog);
    for (const auto& [key, inches] :
         std::initializer_list<std::pair<const char*, double>>{{"left", 0.7},
                                                               {"right", 0.7},
                                                               {"top", 0.75},
                                                               {"bottom", 0.75},
                                                               {"header", 0.3},
                                                               {"footer", 0.3}})
        EXPECT_EQ((*app.dialog->values)[key], inches) << key;
    EXPECT_EQ((*app.dialog->values)["titleRows"], "");
    app.open_dialog(DialogId::RenameSheet, {});
    // With no sheet to name, the value is null and not an empty string, unlike titleRows above.
    EXPECT_TRUE((*app.dialog->values)["name"].is_null());
    app.open_dialog(DialogId::MoveSheet, {});
    EXPECT_EQ(form_notes(*app.dialog), std::vector<std::string>{"Sheets: "});
    app.open_dialog(DialogId::OutlineSettings, {});
    EXPECT_EQ(*app.dialog->values, (Json{{"summaryBelow", true}, {"summaryRight", true}}));
    app.open_dialog(DialogId::Comment, {});
    EXPECT_EQ(*app.dialog->values, (Json{{"text", ""}}));
    app.open_dialog(DialogId::RemoveDuplicates, {});
    EXPECT_EQ((*app.dialog->values)["range"], "");
}

}  // namespace
}  // namespace calvix::ui::dialogs
