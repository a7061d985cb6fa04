// ui/dialogs/tests/find_test.cpp — Find and Replace and Go To in headless
// frames: Enter steps through the matches and wraps, the engine's failures
// reach the message box, the Find All rows laid out only in view, and
// Go To by keyboard with its recent list.
#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/find/find_dialog.h"
#include "ui/dialogs/find/go_to_dialog.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;
using test::typed;

struct FindDialog : ::testing::Test {
    test::AppFixture f;
    FindDialog() {
        install_dialogs(f.app);
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "apple"}});
        f.run("cell.set", Json{{"cell", "C3"}, {"input", "pineapple"}});
        f.run("cell.set", Json{{"cell", "E5"}, {"input", "pear"}});
        f.select("A1");
    }
    void open_and_type(const std::string& what, Json params = Json::object()) {
        f.app.open_dialog_by_name("find", std::move(params));
        f.frames(2);
        f.frame(typed(what));
        f.frames(1);
    }
    void enter() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
};

TEST_F(FindDialog, EnterFindsTheNextMatchAndWrapsAround) {
    open_and_type("apple");
    EXPECT_EQ(f.app.dialog->values["what"], "apple");
    enter();
    EXPECT_EQ(f.active_cell(), "C3");
    enter();
    EXPECT_EQ(f.active_cell(), "A1");
    EXPECT_TRUE(f.app.dialog) << "Find never closes on Enter";
    EXPECT_FALSE(f.app.message_box);
}

TEST_F(FindDialog, EnterOnTheReplaceTabFindsAndNeverReplaces) {
    open_and_type("apple", Json{{"replace", true}});
    EXPECT_EQ(f.app.dialog->tab, "Replace");
    f.app.dialog->values["with"] = "plum";
    enter();
    EXPECT_EQ(f.active_cell(), "C3");
    EXPECT_EQ(f.value("A1"), "apple");
    EXPECT_EQ(f.value("C3"), "pineapple");
}

TEST_F(FindDialog, FailuresShowTheEngineTextInAFindAndReplaceBox) {
    struct Case {
        std::string what, message;
    } cases[]{{"", "missing `what`"}, {"kiwi", "We couldn't find what you were looking for: kiwi"}};
    for (const Case& c : cases) {
        open_and_type(c.what);
        enter();
        ASSERT_TRUE(f.app.message_box) << c.what;
        EXPECT_EQ(f.app.message_box->title, "Find and Replace");
        EXPECT_EQ(f.app.message_box->text, c.message);
        f.app.message_box.reset();
        f.app.dialog.reset();
    }
}

TEST(FindRecord, BaseParametersReadTheirDefaults) {
    EXPECT_EQ(
        find_base_params(Json{{"what", 3}, {"matchCase", "yes"}, {"within", "Workbook"}}),
        (Json{{"what", ""}, {"matchCase", false}, {"wholeCell", false}, {"within", "sheet"}}));
    EXPECT_EQ(
        find_base_params(Json{{"what", "a"}, {"wholeCell", true}, {"within", "workbook"}}),
        (Json{{"what", "a"}, {"matchCase", false}, {"wholeCell", true}, {"within", "workbook"}}));
    EXPECT_EQ(find_result_row_text(Json{{"sheet", "Sheet1"}, {"cell", "B7"}, {"value", "x"}}),
              "Sheet1  B7  x");
    EXPECT_EQ(find_result_row_text(Json{{"cell", "B7"}, {"value", 4}}), "  B7  ");
}

TEST_F(FindDialog, ReplaceAllCountsItsReplacementsAndFindAllKeepsOrClearsTheRows) {
    open_and_type("apple");
    Dialog& d = *f.app.dialog;
    const Json base = find_base_params(d.values);
    find_act(f.app, d, FindAction::FindAll, base, "");
    ASSERT_TRUE(d.payload);
    EXPECT_EQ((*d.payload)["results"].size(), 2u);
    find_act(f.app, d, FindAction::ReplaceAll, base, "plum");
    ASSERT_TRUE(f.app.toast);
    EXPECT_EQ(f.app.toast->text, "All done. We made 2 replacements.");
    EXPECT_EQ(f.value("C3"), "pineplum");
    // Nothing left to replace: no failure, and the count is 0.
    find_act(f.app, d, FindAction::ReplaceAll, base, "plum");
    EXPECT_EQ(f.app.toast->text, "All done. We made 0 replacements.");
    EXPECT_FALSE(f.app.message_box);
    // Find All with no match hides the rows without a message.
    find_act(f.app, d, FindAction::FindAll, base, "");
    EXPECT_FALSE(d.payload);
    EXPECT_FALSE(f.app.message_box);
}

TEST_F(FindDialog, ReplaceChangesOnlyAMatchInTheActiveCellThenMovesOn) {
    open_and_type("apple");
    Dialog& d = *f.app.dialog;
    const Json base = find_base_params(d.values);
    f.select("E5");
    find_act(f.app, d, FindAction::Replace, base, "fig");
    EXPECT_EQ(f.value("A1"), "apple");
    EXPECT_EQ(f.value("C3"), "pineapple");
    EXPECT_EQ(f.active_cell(), "A1");
    find_act(f.app, d, FindAction::Replace, base, "fig");
    EXPECT_EQ(f.value("A1"), "fig");
    EXPECT_EQ(f.active_cell(), "C3");
}

TEST_F(FindDialog, FindAllOverManyRowsLaysOutOnlyTheRowsInView) {
    open_and_type("apple");
    Json results = Json::array();
    for (int i = 0; i < 200000; ++i)
        results.push_back(Json{{"sheet", "Sheet1"}, {"cell", "A1"}, {"value", "apple"}});
    f.app.dialog->payload = Json{{"count", 200000}, {"results", std::move(results)}};
    f.frames(2);
    // A row per result would hold a vertex buffer far above this.
    std::size_t vertices = 0;
    for (int i = 0; i < f.last_draw->CmdListsCount; ++i)
        vertices += static_cast<std::size_t>(f.last_draw->CmdLists[i]->VtxBuffer.Size);
    EXPECT_LT(vertices, 200000u);
}

struct GoTo : ::testing::Test {
    test::AppFixture f;
    GoTo() { install_dialogs(f.app); }
    void enter() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
};

TEST_F(GoTo, TypedReferenceAndEnterGoThereCloseAndAreListedNextTime) {
    f.app.open_dialog_by_name("goTo", {});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->payload, Json::array());
    f.frames(2);
    f.frame(typed("D7"));
    enter();
    EXPECT_EQ(f.active_cell(), "D7");
    EXPECT_FALSE(f.app.dialog);
    EXPECT_TRUE(f.app.reveal_active_cell);
    f.app.open_dialog_by_name("goTo", {});
    EXPECT_EQ(f.app.dialog->payload, Json::array({"Sheet1!D7"}));
}

TEST_F(GoTo, AnEmptyReferenceClosesWithTheEnginesMessage) {
    f.app.open_dialog_by_name("goTo", {});
    f.frames(2);
    enter();
    EXPECT_FALSE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, "Reference isn't valid.");
}

// One click on a row, held for a few frames as a person holds the button,
// puts the name into the reference; OK then goes there.
TEST_F(GoTo, OneClickOnANameFillsTheReference) {
    f.run("formulas.defineName", Json{{"name", "Totals"}, {"refersTo", "=Sheet1!$B$2"}});
    f.app.open_dialog_by_name("goTo", {});
    // A new dialog is measured unseen for a frame before it shows.
    f.frames(5);
    const std::optional<ImVec2> row = f.widget_centre("goTo:item:Totals");
    ASSERT_TRUE(row);
    f.click(*row, 3);
    f.frames(2);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->values["reference"], "Totals");
    enter();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.message_box);
    EXPECT_EQ(f.active_cell(), "B2");
}

TEST_F(GoTo, NamesComeBeforeTheRecentReferences) {
    f.run("formulas.defineName", Json{{"name", "Totals"}, {"refersTo", "=Sheet1!$B$2"}});
    f.run("edit.goTo", Json{{"reference", "C4"}, {"record", true}});
    EXPECT_EQ(go_to_names(*f.app.engine), (std::vector<std::string>{"Totals", "Sheet1!C4"}));
}

}  // namespace
}  // namespace calvix::ui::dialogs
