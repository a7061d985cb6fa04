// ui/dialogs/tests/find_test.cpp — Find and Replace and Go To in headless
// frames: Enter steps through the matches and wraps, the engine's failures
// reach the message box, the values an agent sets and sees and the
// parameters the buttons send, the Find All rows laid out only in view, and
// Go To by keyboard with its recent list.
#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/find/find_dialog.h"
#include "ui/dialogs/find/go_to_dialog.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"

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
        f.app.open_dialog(DialogId::Find, std::move(params));
        f.frames(2);
        f.frame(typed(what));
        f.frames(1);
    }
    void enter() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
    // The parameters of the newest journal entry of `id`; null when none.
    Json last_sent(const std::string& id) const {
        const auto& entries = f.app.engine->journal.entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->id == id) return it->params.get();
        return Json();
    }
};

TEST_F(FindDialog, EnterFindsTheNextMatchAndWrapsAround) {
    open_and_type("apple");
    EXPECT_EQ(f.app.dialog->shown_values()["what"], "apple");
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
    f.app.dialog->set_field("with", "plum");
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
    struct Case {
        Json values, want;
    } cases[]{
        {Json{{"what", 3}, {"matchCase", "yes"}, {"within", "Workbook"}},
         Json{{"what", ""}, {"matchCase", false}, {"wholeCell", false}, {"within", "sheet"}}},
        {Json{{"what", "a"}, {"wholeCell", true}, {"within", "workbook"}},
         Json{{"what", "a"}, {"matchCase", false}, {"wholeCell", true}, {"within", "workbook"}}},
        {Json("junk"),
         Json{{"what", ""}, {"matchCase", false}, {"wholeCell", false}, {"within", "sheet"}}}};
    for (const Case& c : cases) {
        FindSetup setup;
        setup.read_set(c.values);
        EXPECT_EQ(setup.base_params(), c.want) << c.values;
    }
    EXPECT_EQ(find_result_row_text(Json{{"sheet", "Sheet1"}, {"cell", "B7"}, {"value", "x"}}),
              "Sheet1  B7  x");
    EXPECT_EQ(find_result_row_text(Json{{"cell", "B7"}, {"value", 4}}), "  B7  ");
}

TEST_F(FindDialog, SetValuesShowAsSetUntilAFrameThenAsTheBoxesHoldThem) {
    f.app.open_dialog(DialogId::Find, Json::object());
    ASSERT_TRUE(f.app.dialog);
    const Json opened{{"what", ""}, {"with", ""}, {"within", "sheet"}, {"lookIn", "formulas"}};
    EXPECT_EQ(f.app.dialog->shown_values(), opened);
    // Set before the first frame, while no box holds the focus.
    f.app.dialog->set_field("what", 3);
    EXPECT_EQ(f.app.dialog->shown_values()["what"], 3);
    f.frames(2);
    Json drawn = opened;
    drawn.update(Json{{"matchCase", false}, {"wholeCell", false}, {"focused", true}});
    EXPECT_EQ(f.app.dialog->shown_values(), drawn);
    // A value of the wrong kind, or a choice the dialog does not offer, is
    // refused at the next frame: the field falls back to its default.
    struct Case {
        const char* key;
        Json set, kept;
    } cases[]{{"with", "pear", "pear"},       {"with", Json(), ""},
              {"matchCase", true, true},      {"matchCase", "yes", false},
              {"wholeCell", true, true},      {"within", "workbook", "workbook"},
              {"within", "Workbook", "sheet"}};
    for (const Case& c : cases) {
        f.app.dialog->set_field(c.key, c.set);
        EXPECT_EQ(f.app.dialog->shown_values()[c.key], c.set) << c.key << " " << c.set;
        f.frames(1);
        EXPECT_EQ(f.app.dialog->shown_values()[c.key], c.kept) << c.key << " " << c.set;
    }
    EXPECT_EQ(f.app.dialog->shown_values()["lookIn"], "formulas");
}

TEST_F(FindDialog, AFocusedValueSetBeforeTheFirstFrameStays) {
    f.app.open_dialog(DialogId::Find, Json::object());
    f.app.dialog->set_field("focused", false);
    f.frames(2);
    EXPECT_EQ(f.app.dialog->shown_values()["focused"], false);
}

TEST_F(FindDialog, TheButtonsSendTheChoicesSet) {
    open_and_type("apple", Json{{"replace", true}});
    f.app.dialog->set_field("with", "fig");
    f.app.dialog->set_field("within", "workbook");
    f.frames(1);
    const std::optional<ImVec2> match_case = f.widget_centre("check:matchCase");
    ASSERT_TRUE(match_case);
    f.click(*match_case);
    const Json base{
        {"what", "apple"}, {"matchCase", true}, {"wholeCell", false}, {"within", "workbook"}};
    enter();
    EXPECT_EQ(last_sent("edit.find"), base);
    EXPECT_EQ(f.active_cell(), "C3");
    const std::optional<ImVec2> replace_all = f.widget_centre("button:Replace All");
    ASSERT_TRUE(replace_all);
    f.click(*replace_all);
    Json replace = base;
    replace.update(Json{{"with", "fig"}, {"all", true}});
    EXPECT_EQ(last_sent("edit.replace"), replace);
    EXPECT_EQ(f.value("A1"), "fig");
    EXPECT_EQ(f.value("C3"), "pinefig");
    EXPECT_FALSE(f.app.message_box);
}

TEST_F(FindDialog, ReplaceAllCountsItsReplacementsAndFindAllKeepsOrClearsTheRows) {
    open_and_type("apple");
    Dialog& d = *f.app.dialog;
    FindSetup& setup = find_setup(d);
    find_act(test::DialogsHost(f.app), d, FindAction::FindAll, setup);
    ASSERT_TRUE(d.payload);
    EXPECT_EQ((*d.payload)["results"].size(), 2u);
    setup.with = "plum";
    find_act(test::DialogsHost(f.app), d, FindAction::ReplaceAll, setup);
    ASSERT_TRUE(f.app.toast);
    EXPECT_EQ(f.app.toast->text, "All done. We made 2 replacements.");
    EXPECT_EQ(f.value("C3"), "pineplum");
    // Nothing left to replace: no failure, and the count is 0.
    find_act(test::DialogsHost(f.app), d, FindAction::ReplaceAll, setup);
    EXPECT_EQ(f.app.toast->text, "All done. We made 0 replacements.");
    EXPECT_FALSE(f.app.message_box);
    // Find All with no match hides the rows without a message.
    find_act(test::DialogsHost(f.app), d, FindAction::FindAll, setup);
    EXPECT_FALSE(d.payload);
    EXPECT_FALSE(f.app.message_box);
}

TEST_F(FindDialog, ReplaceChangesOnlyAMatchInTheActiveCellThenMovesOn) {
    open_and_type("apple");
    Dialog& d = *f.app.dialog;
    FindSetup& setup = find_setup(d);
    setup.with = "fig";
    f.select("E5");
    find_act(test::DialogsHost(f.app), d, FindAction::Replace, setup);
    EXPECT_EQ(f.value("A1"), "apple");
    EXPECT_EQ(f.value("C3"), "pineapple");
    EXPECT_EQ(f.active_cell(), "A1");
    find_act(test::DialogsHost(f.app), d, FindAction::Replace, setup);
    EXPECT_EQ(f.value("A1"), "fig");
    EXPECT_EQ(f.active_cell(), "C3");
}

// Replace on a protected sheet changes nothing and says why, in the
// dialog's box, and does not move on past the cell it refused.
TEST_F(FindDialog, AReplaceTheSheetRefusesSaysWhy) {
    open_and_type("apple", Json{{"replace", true}});
    f.app.dialog->set_field("with", "fig");
    f.run("review.protectSheet", Json::object());
    f.frames(1);
    const std::optional<ImVec2> replace = f.widget_centre("button:Replace");
    ASSERT_TRUE(replace);
    f.click(*replace);
    ASSERT_TRUE(f.app.message_box) << "the refusal was not shown";
    EXPECT_EQ(f.app.message_box->title, "Find and Replace");
    EXPECT_NE(f.app.message_box->text.find("protected"), std::string::npos)
        << f.app.message_box->text;
    EXPECT_EQ(f.value("A1"), "apple");
    EXPECT_EQ(f.active_cell(), "A1");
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
    f.app.open_dialog(DialogId::GoTo, {});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->payload, Json::array());
    f.frames(2);
    f.frame(typed("D7"));
    enter();
    EXPECT_EQ(f.active_cell(), "D7");
    EXPECT_FALSE(f.app.dialog);
    EXPECT_TRUE(f.app.reveal_active_cell);
    f.app.open_dialog(DialogId::GoTo, {});
    EXPECT_EQ(f.app.dialog->payload, Json::array({"Sheet1!D7"}));
}

TEST_F(GoTo, AnEmptyReferenceClosesWithTheEnginesMessage) {
    f.app.open_dialog(DialogId::GoTo, {});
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
    f.app.open_dialog(DialogId::GoTo, {});
    // A new dialog is measured unseen for a frame before it shows.
    f.frames(5);
    const std::optional<ImVec2> row = f.widget_centre("goTo:item:Totals");
    ASSERT_TRUE(row);
    f.click(*row, 3);
    f.frames(2);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->shown_values()["reference"], "Totals");
    enter();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.message_box);
    EXPECT_EQ(f.active_cell(), "B2");
}

// What OK sends: the reference an agent set once a frame has drawn the box
// (a value of another type as the empty text), or what a person typed.
TEST_F(GoTo, OkSendsTheReferenceTheBoxHolds) {
    struct Case {
        Json set;  // null: the person types "C3" instead
        Json sent;
    };
    const Case cases[] = {
        {"D4", Json{{"record", true}, {"reference", "D4"}}},
        {7, Json{{"record", true}, {"reference", ""}}},
        {Json(), Json{{"record", true}, {"reference", "C3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.dump());
        std::vector<Json> sent;
        f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
            if (id == "edit.goTo") sent.push_back(params);
        };
        // Set before the first frame draws the box.
        f.app.open_dialog(DialogId::GoTo, {});
        if (!c.set.is_null()) {
            f.app.dialog->set_field("reference", c.set);
            EXPECT_EQ(f.app.dialog->shown_values()["reference"], c.set) << "until a frame";
        }
        f.frames(5);
        if (c.set.is_null()) f.frame(test::typed("C3"));
        enter();
        f.app.message_box.reset();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].dump(), c.sent.dump());
    }
}

// A reference an agent sets while the box holds the keyboard stays: the
// box shows it from then on, typing goes on in the box, and Enter goes to
// the reference set.
TEST_F(GoTo, AReferenceSetWhileTheBoxHoldsTheKeyboardStays) {
    f.app.open_dialog(DialogId::GoTo, {});
    f.frames(3);
    f.frame(typed("B2"));
    f.frames(2);
    ASSERT_EQ(f.app.dialog->shown_values()["reference"], "B2");
    f.app.dialog->set_field("reference", "E9");
    f.frames(4);
    EXPECT_EQ(f.app.dialog->shown_values()["reference"], "E9");
    f.frame(typed("9"));
    f.frames(2);
    EXPECT_EQ(f.app.dialog->shown_values()["reference"], "E99") << "the box has the keyboard";
    enter();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_EQ(f.active_cell(), "E99");
}

TEST_F(GoTo, NamesComeBeforeTheRecentReferences) {
    f.run("formulas.defineName", Json{{"name", "Totals"}, {"refersTo", "=Sheet1!$B$2"}});
    f.run("edit.goTo", Json{{"reference", "C4"}, {"record", true}});
    EXPECT_EQ(go_to_names(*f.app.engine), (std::vector<std::string>{"Totals", "Sheet1!C4"}));
}

}  // namespace
}  // namespace calvix::ui::dialogs
