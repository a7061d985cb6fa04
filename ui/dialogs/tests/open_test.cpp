// ui/dialogs/tests/open_test.cpp — opening dialogs by name on a small
// workbook and with no document: titles, OK commands, rows, values,
// refusals, the names that set the task pane instead, and Protect Sheet by
// the sheet's protection.
#include "ui/dialogs/open.h"

#include <gtest/gtest.h>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"

namespace calvix::ui::dialogs {
namespace {

// Keeps the order of the form's rows, so comparing the result with an expected list checks their
// sequence as well as their presence.
std::vector<std::string> keys(const Dialog& d) {
    std::vector<std::string> out;
    for (const DialogField& f : d.form) out.push_back(f.key);
    return out;
}

// The selection B2:C5 made here is where Define Name's proposed "=Sheet1!$B$2:$C$5" comes from;
// changing it changes the expected values below.
struct Opening : ::testing::Test {
    test::AppFixture f;
    Opening() {
        install_dialogs(f.app);
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
        f.run("selection.set", Json{{"range", "B2:C5"}});
    }
    // Returns a copy of whatever dialog the app holds after the call, empty if none. Where a name
    // opens nothing but leaves an earlier dialog standing, that earlier one would be returned.
    std::optional<Dialog> open(const std::string& name, Json params = Json::object()) {
        f.app.open_dialog_by_name(name, std::move(params));
        return f.app.dialog;
    }
};

TEST_F(Opening, GenericFormsByName) {
    struct Case {
        const char* name;
        Json params;
        const char* title;
        const char* command;
        std::vector<std::string> keys;
        Json values;
    };
    // Parameters of the wrong type are passed over: direction 1 falls back to "columns", and the
    // name 5 is not taken into the values. An oldName turns New Name into Edit Name and is kept
    // along with oldScope. Rows without a default, such as "stop" or "comment", have a key in the
    // form but no entry in the values.
    const Case cases[] = {
        {"insertCells", {}, "Insert", "home.insertCells", {"shift"}, {{"shift", "down"}}},
        {"deleteCells", {}, "Delete", "home.deleteCells", {"shift"}, {{"shift", "up"}}},
        {"insertPaste",
         {},
         "Insert Paste",
         "home.insertCopiedCells",
         {"shift"},
         {{"shift", "down"}}},
        {"rowHeight", {}, "Row Height", "home.rowHeight", {"points"}, {{"points", 15.0}}},
        {"columnWidth", {}, "Column Width", "home.columnWidth", {"chars"}, {{"chars", 8.43}}},
        {"defaultWidth", {}, "Standard Width", "home.defaultWidth", {"width"}, {{"width", 64}}},
        {"series",
         {{"direction", "rows"}},
         "Series",
         "edit.fillSeries",
         {"direction", "type", "dateUnit", "step", "stop"},
         {{"direction", "rows"}, {"type", "linear"}, {"dateUnit", "day"}, {"step", 1}}},
        {"series",
         {{"direction", 1}},
         "Series",
         "edit.fillSeries",
         {"direction", "type", "dateUnit", "step", "stop"},
         {{"direction", "columns"}, {"type", "linear"}, {"dateUnit", "day"}, {"step", 1}}},
        {"defineName",
         {},
         "New Name",
         "formulas.defineName",
         {"name", "scope", "comment", "refersTo"},
         {{"scope", "Workbook"}, {"refersTo", "=Sheet1!$B$2:$C$5"}}},
        {"defineName",
         {{"oldName", "Tax"}, {"oldScope", "Sheet1"}, {"name", 5}},
         "Edit Name",
         "formulas.defineName",
         {"name", "scope", "comment", "refersTo"},
         {{"scope", "Workbook"},
          {"refersTo", "=Sheet1!$B$2:$C$5"},
          {"oldName", "Tax"},
          {"oldScope", "Sheet1"}}},
        {"subtotal",
         {},
         "Subtotal",
         "data.subtotal",
         {"groupBy", "function", "columns"},
         {{"groupBy", "A"}, {"function", "sum"}}},
        {"unprotectSheet",
         {},
         "Unprotect Sheet",
         "review.unprotectSheet",
         {"password"},
         Json::object()},
    };
    for (const Case& c : cases) {
        // The dialogs are opened one after another without closing, so each open also has to
        // replace the one before it.
        const auto d = open(c.name, c.params);
        ASSERT_TRUE(d) << c.name;
        EXPECT_EQ(d->name, c.name);
        EXPECT_EQ(d->title, c.title) << c.name;
        EXPECT_EQ(d->ok_command, c.command) << c.name;
        EXPECT_EQ(keys(*d), c.keys) << c.name;
        // The whole object is compared, so an unexpected extra default fails just as a missing one
        // does.
        EXPECT_EQ(*d->values, c.values) << c.name;
        EXPECT_TRUE(d->select_all_pending) << c.name;
    }
}

TEST_F(Opening, ProtectSheetHasItsThirteenRows) {
    const auto d = open("protectSheet");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->form.size(), 13u);
    EXPECT_EQ(d->form[0].kind, DialogField::Kind::Password);
    EXPECT_EQ(d->form[1].kind, DialogField::Kind::Note);
    // Only these two permissions start with a value; no other key, the password included, is
    // present at first.
    EXPECT_EQ(*d->values, (Json{{"selectLockedCells", true}, {"selectUnlockedCells", true}}));
}

TEST_F(Opening, NamesMustMatchByteForByte) {
    // A dialog is already open, so finding none after the first unknown name shows that such a
    // name closes it, and does so without a message.
    f.app.dialog = Dialog::make(DialogId::RowHeight, "Row Height", {});
    // Neither case nor a trailing space is forgiven, and the empty name counts as unknown.
    for (const char* name : {"RowHeight", "rowHeight ", "rowheight", "", "nothing"}) {
        f.app.message_box.reset();
        EXPECT_FALSE(open(name)) << name;
        EXPECT_FALSE(f.app.message_box) << name;
    }
}

TEST_F(Opening, TaskPaneNamesOpenNoneAndCloseTheDialog) {
    struct Case {
        const char* name;
        const char* pane;
    };
    // The dialog's name and the pane's name can differ: "selectionPane" sets the pane "selection".
    for (const Case c : {Case{"watch", "watch"}, Case{"formatChart", "formatChart"},
                         Case{"selectionPane", "selection"}}) {
        // Set again for each name, because the previous one has just closed it.
        f.app.dialog = Dialog::make(DialogId::RowHeight, "Row Height", {});
        EXPECT_FALSE(open(c.name)) << c.name;
        EXPECT_EQ(f.app.panes.task_pane, c.pane);
    }
    f.app.dialog = Dialog::make(DialogId::RowHeight, "Row Height", {});
    // The task pane still holds "selection" from the loop, so finding it empty afterwards shows
    // that "comments" clears it.
    EXPECT_FALSE(open("comments"));
    EXPECT_FALSE(f.app.panes.task_pane);
}

TEST_F(Opening, CatalogueNamesNotDrawnYetSaySo) {
    // Unlike an unknown name, which is dropped silently, this one is recognised and answers with a
    // message.
    EXPECT_FALSE(open("commandSearch"));
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("not available in this version yet"), std::string::npos);
}

TEST_F(Opening, ReportDialogsCarryTheirCommandsResult) {
    const auto d = open("statistics");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->title, "Workbook Statistics");
    // The payload must be there exactly when the command succeeds, so the command is run again
    // here to learn which of the two applies.
    EXPECT_EQ(d->payload.has_value(),
              f.run("review.workbookStatistics").contains("error") == false);
    // A report only displays its result, so OK has no command to run.
    EXPECT_FALSE(d->ok_command);
}

TEST(OpeningWithoutDocument, DefaultsStandIn) {
    // No fixture is used, so the test sets up its own toolkit context. It is declared before the
    // app because locals are destroyed in reverse order, which keeps it alive until the app is
    // gone.
    toolkit::Context context{800, 600};
    // The engine is new and has no document, so there is no sheet or selection to read sizes from.
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    install_dialogs(app);
    app.open_dialog(DialogId::RowHeight, {});
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ((*app.dialog->values)["points"], 15.0);
    app.open_dialog(DialogId::ColumnWidth, {});
    EXPECT_EQ((*app.dialog->values)["chars"], 8.43);
    app.open_dialog(DialogId::DefineName, {});
    // With no selection there is no reference to propose. Indexing a non-const Json with a missing
    // key yields null, so this holds whether the key is absent or stored as null.
    EXPECT_TRUE((*app.dialog->values)["refersTo"].is_null());
}

TEST(LineSizes, PixelsToPointsAndCharacters) {
    // The expected widths fit (pixels - 5) / 7 rounded to two decimals from 12 pixels up: 64 gives
    // 59 / 7 = 8.43 and 100 gives 95 / 7 = 13.57. Below that they fit pixels / 12, so 6 gives 0.5
    // and 0 stays 0.
    const std::pair<double, double> widths[] = {
        {64, 8.43}, {12, 1}, {0, 0}, {100, 13.57}, {6, 0.5}};
    for (const auto& [pixels, chars] : widths)
        EXPECT_DOUBLE_EQ(column_width_chars(pixels), chars) << pixels;
    // Three quarters of a point per pixel: 20 pixels make 15 points.
    EXPECT_DOUBLE_EQ(row_height_points(20), 15);
    EXPECT_DOUBLE_EQ(row_height_points(0), 0);
}

// Protect Sheet and Unprotect Sheet by the sheet's protection: the dialog
// that opens (none: the sheet was unprotected at once) and whether the sheet
// is still protected after. A dialog open before stays when none opens.
TEST(OpeningByName, SheetProtectionChoosesTheDialogOrUnprotectsAtOnce) {
    struct Case {
        std::optional<std::string> password;  // none: the sheet is not protected
        std::string asked;
        std::optional<std::string> opens;
        bool protected_after;
    };
    // Three states are tried with both names: unprotected, protected with a password, and
    // protected without one. With a password either name leads to Unprotect Sheet and the sheet
    // stays protected until that is confirmed; without one there is nothing to ask, so protection
    // goes at once.
    const Case cases[] = {
        {std::nullopt, "protectSheet", "protectSheet", false},
        {std::nullopt, "unprotectSheet", "unprotectSheet", false},
        {"s3cret", "protectSheet", "unprotectSheet", true},
        {"s3cret", "unprotectSheet", "unprotectSheet", true},
        {"", "protectSheet", std::nullopt, false},
        {"", "unprotectSheet", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // A new app for each case, since protection set in one would otherwise still be there in
        // the next.
        test::AppFixture f;
        install_dialogs(f.app);
        if (c.password) {
            Json params = Json::object();
            // An empty text stands for protection without a password, so the parameter is left out
            // altogether.
            if (!c.password->empty()) params["password"] = *c.password;
            f.run(engine::command_ids::kReviewProtectSheet, params);
        }
        // Go To serves as a marker: if its name is still there after the call, no other dialog was
        // opened.
        f.app.open_dialog(DialogId::GoTo, Json::object());
        ASSERT_TRUE(f.app.dialog) << c.asked;
        f.app.open_dialog_by_name(c.asked, Json::object());
        ASSERT_TRUE(f.app.dialog) << c.asked;
        EXPECT_EQ(f.app.dialog->name, c.opens.value_or("goTo")) << c.asked;
        auto doc = f.app.engine->active_document();
        const model::Sheet& sheet = (*doc)->workbook().sheet((*doc)->active_sheet());
        EXPECT_EQ(sheet.protection->has_value(), c.protected_after)
            << c.asked << " " << c.password.value_or("(none)");
    }
}

}  // namespace
}  // namespace calvix::ui::dialogs
