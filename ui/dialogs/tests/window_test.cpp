// ui/dialogs/tests/window_test.cpp — the dialog window in headless frames:
// its width and place, focus with the text selected, Enter confirming, a
// refused OK keeping the dialog beside a message box titled like it.
#include "ui/dialogs/window.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;
using test::typed;

// Drives the dialog code through an app fixture and checks what it leaves in the app's dialog
// slot, message box and engine. Most tests open a dialog through f.app, run a few frames so the
// window is laid out and focused, feed typed text or a key, then read the slot again. Others skip
// the drawing and call confirm_in_window or BodyOpening directly. The fixture installs the dialogs
// before a test body runs, and window() finds the ImGui window by the fixed "###dialog" id,
// whatever title stands before it.
struct Window : ::testing::Test {
    test::AppFixture f;
    Window() { install_dialogs(f.app); }
    ImGuiWindow* window() { return ImGui::FindWindowByName("###dialog"); }
};

TEST(WindowWidths, ById) {
    const std::pair<DialogId, float> widths[] = {{DialogId::RowHeight, 380},
                                                 {DialogId::Zoom, 220},
                                                 {DialogId::AnalysisToolPak, 420},
                                                 {DialogId::Solver, 460},
                                                 {DialogId::Macros, 480},
                                                 {DialogId::PasteSpecial, 480},
                                                 {DialogId::Journal, 520},
                                                 {DialogId::NameManager, 520},
                                                 {DialogId::FormatCells, 560},
                                                 {DialogId::RecommendedCharts, 600},
                                                 {DialogId::About, 660},
                                                 // No row: the default width.
                                                 {DialogId::Note, 380}};
    // The wire name is streamed so that a failing row says which dialog it was.
    for (const auto& [id, width] : widths)
        EXPECT_EQ(dialog_width(id), width) << dialog_wire_name(id);
    // ImGui takes a window's identity from "###" onwards, so dialogs with different titles share
    // one window, which is what lets window() look it up without the title.
    EXPECT_EQ(dialog_window_label("Row Height"), "Row Height###dialog");
}

TEST_F(Window, OpensCentredFortyPointsAboveTheMiddle) {
    f.app.open_dialog(DialogId::RowHeight, {});
    f.frames(3);
    // The lookup comes after the frames because ImGui has no such window until it has been drawn,
    // and its size and place need a frame or more to settle.
    ImGuiWindow* w = window();
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->Size.x, 380);
    EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 720, 1);
    // The expected centre is y 410, which is 450 less the 40 of the test's name. The tolerance of
    // 1 allows for a window placed on whole pixels.
    EXPECT_NEAR(w->Pos.y + w->Size.y / 2, 450 - 40, 1);
}

TEST_F(Window, TypingReplacesTheSelectedValueAndEnterConfirms) {
    f.app.open_dialog(DialogId::RowHeight, {});
    f.frames(3);
    // A cleared flag shows that the box has already selected its text. Typing before that point
    // would not test that 30 replaces the old value.
    EXPECT_FALSE(f.app.dialog->select_all_pending);
    f.frame(typed("30"));
    f.frame(key(toolkit::Key::Enter));
    f.settle();
    // The typed text replaced 15 and Enter ran the OK command.
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    // The message box is checked first because a refused OK would leave both it and the dialog.
    // Its text is streamed only when the check fails, so the empty case is not dereferenced.
    EXPECT_FALSE(f.app.dialog);
    auto doc = f.app.engine->active_document();
    // The box takes points while row_height gives pixels: 30 points at 96 pixels to 72 points is
    // 30 * 96 / 72 = 40.
    EXPECT_FLOAT_EQ((*doc)->workbook().sheet((*doc)->active_sheet()).row_height(0), 40);
}

TEST_F(Window, RefusedOkKeepsTheDialogBesideAMessageTitledLikeIt) {
    f.app.open_dialog(DialogId::DefineName, {});
    // A defined name can neither start with a digit nor hold spaces, so OK must refuse this text.
    // Setting the field directly keeps the test independent of focus and typing.
    f.app.dialog->set_field("name", "1 bad name");
    f.frames(2);
    f.frame(key(toolkit::Key::Enter));
    f.settle();
    ASSERT_TRUE(f.app.dialog);
    // The refused text has to survive so that the user can correct it instead of typing it again.
    EXPECT_EQ((*f.app.dialog->values)["name"], "1 bad name");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "New Name");
    // Enter now closes the message, not the dialog.
    f.frame(key(toolkit::Key::Enter));
    // With both windows open, one Enter must reach just one of them. If the dialog took it too,
    // its bad name would be refused again and a new message would fail the next check.
    f.settle();
    EXPECT_FALSE(f.app.message_box);
    EXPECT_TRUE(f.app.dialog);
}

TEST_F(Window, EscapeCancels) {
    f.app.open_dialog(DialogId::ProtectSheet, {});
    f.frames(2);
    f.frame(key(toolkit::Key::Escape));
    // There is no settle() here: the frame that receives Escape must itself empty the slot.
    EXPECT_FALSE(f.app.dialog);
}

TEST_F(Window, SeriesFillsToTheStepTyped) {
    // A1 holds the start value and the selected range fixes how far the series runs, so both are
    // set before the dialog opens.
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.run("selection.set", Json{{"range", "A1:A5"}});
    f.app.open_dialog(DialogId::Series, {});
    f.frames(3);
    // The first box is the step.
    f.frame(typed("3"));
    f.frame(key(toolkit::Key::Enter));
    f.settle();
    EXPECT_FALSE(f.app.dialog);
    // Starting from 1 with step 3, the cells become 1, 4, 7, 10 and 13, so A5 holds the fifth
    // term, 1 + 4 * 3.
    EXPECT_EQ(f.value("A5"), 13);
}

TEST_F(Window, AValueSetFromOutsideReachesTheFocusedBox) {
    f.app.open_dialog(DialogId::ProtectSheet, {});
    f.frames(3);  // the password box has the focus
    // While an ImGui text box is being edited it keeps its own copy of the text. Without special
    // care the next frame would write that old copy back over the value set here, so the check
    // comes after more frames.
    f.app.dialog->set_field("password", "s3cret");
    f.frames(3);
    EXPECT_EQ((*f.app.dialog->values)["password"], "s3cret");
    f.app.open_dialog(DialogId::RowHeight, {});
    f.frames(3);
    // The same rule is checked for a numeric value, which must come back as the number 22.5 and
    // not as text.
    f.app.dialog->set_field("points", 22.5);
    f.frames(3);
    EXPECT_EQ((*f.app.dialog->values)["points"], 22.5);
}

TEST_F(Window, PasswordPromptNamesTheFileAndOpensIt) {
    const auto note = [&](Json params) {
        f.app.open_dialog(DialogId::OpenPassword, std::move(params));
        EXPECT_TRUE(f.app.dialog);
        // Falling back to an empty string lets a prompt that did not open fail the comparison
        // instead of dereferencing an empty slot.
        return f.app.dialog ? f.app.dialog->form.at(0).label : std::string();
    };
    EXPECT_EQ(note({{"path", "/home/me/Budget.xlsx"}}), "'Budget.xlsx' is protected.");
    EXPECT_EQ(note({{"name", "Plan.xlsx"}}), "'Plan.xlsx' is protected.");
    // The byte C3 begins a two-byte UTF-8 sequence that never ends, so the file name is not valid
    // text and the label uses the general wording, as it does when neither path nor name is given.
    EXPECT_EQ(note({{"path", std::string("/tmp/\xC3")}}), "'This workbook' is protected.");
    EXPECT_EQ(note(Json::object()), "'This workbook' is protected.");
    EXPECT_EQ(f.app.dialog->ok_command, "file.open");
    EXPECT_EQ(f.app.dialog->form.at(1).kind, DialogField::Kind::Password);

    // A refused password is wiped and the prompt stays, titled like it.
    f.app.open_dialog(DialogId::OpenPassword, {{"path", "/nonexistent/dir/x.xlsx"}});
    f.app.dialog->set_field("password", "wrong");
    // This runs the OK path without drawing a frame. The path does not exist, so the open fails
    // and the refusal can be checked.
    confirm_in_window(test::DialogsHost(f.app));
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ((*f.app.dialog->values)["password"], "");
    // The path must outlive the refusal, because the next OK sends it again with the new password.
    EXPECT_EQ((*f.app.dialog->values)["path"], "/nonexistent/dir/x.xlsx");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Password");

    // An accepted one opens the file as the File view would.
    f.app.message_box.reset();
    const std::string path = ::testing::TempDir() + "window_test_open.json";
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "7"}});
    // The file is written first so that the prompt has a real one to open. ASSERT stops the test
    // here if saving failed, as the later checks would then mean nothing.
    ASSERT_FALSE(f.run("file.saveAs", Json{{"path", path}}).contains("error"));
    f.app.open_dialog(DialogId::OpenPassword, {{"path", path}});
    confirm_in_window(test::DialogsHost(f.app));
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    ASSERT_FALSE(f.app.ui_state.recent.empty());
    EXPECT_EQ(f.app.ui_state.recent.front(), path);
    std::remove(path.c_str());
}

// An OK command that brings another window to the front: the dialog behind
// the confirmed one goes back to the window it was opened in.
TEST_F(Window, ParentStaysWithItsWindowWhenTheCommandSwitchesWindows) {
    // The new workbook brings a second window to the front. Its id is kept below, because the
    // command under test makes another window active.
    engine::new_blank_workbook(*f.app.engine);
    f.app.sync_window_state();
    f.frames(2);
    const auto second = f.app.engine->active_window;
    ASSERT_TRUE(second);
    // Index 0 activates a window other than the second one, so the switch happens inside the OK
    // command while the switcher still has a parent waiting behind it.
    Dialog switcher = Dialog::form_dialog(DialogId::ArrangeAll, "Switch", "window.activate", {},
                                          Json{{"index", 0}});
    switcher.parent =
        std::make_shared<Dialog>(Dialog::make(DialogId::NameManager, "Name Manager", {}));
    f.app.dialog = std::move(switcher);
    confirm_in_window(test::DialogsHost(f.app));
    ASSERT_NE(f.app.engine->active_window, second);
    // The slot now belongs to the newly active window, so a parent showing up here would have
    // followed the switch.
    EXPECT_FALSE(f.app.dialog) << f.app.dialog->name;
    // The state of a window that is not active is looked up by its id, and the parent must have
    // been stored there for its return.
    const auto kept = f.app.documents.saved_window_states.find(*second);
    ASSERT_NE(kept, f.app.documents.saved_window_states.end());
    ASSERT_TRUE(kept->second.dialog);
    EXPECT_EQ(kept->second.dialog->name, "nameManager");
}

// What a body's frame leaves in the slot when the body opens a dialog: the
// body's own dialog, its entries kept, behind the new one while it stays
// open; "goTo" never stays behind; a name that opens nothing gives the
// body's dialog back.
struct BodyOpensCase {
    // The row {nameManager, sort, defineName, false} reads: Name Manager, with Sort behind it,
    // opens Define Name and closes, so Define Name is in the slot with Sort alone behind it.
    const char* own;
    const char* behind_own;  // "" for none
    const char* opened;
    bool keep_open;
    const char* in_slot;  // "" for none
    std::vector<std::string> parents;
};

TEST_F(Window, ADialogOpenedByABodyKeepsTheBodysDialogBehindIt) {
    const BodyOpensCase cases[] = {
        {"nameManager", "", "defineName", true, "defineName", {"nameManager"}},
        {"nameManager", "sort", "defineName", true, "defineName", {"nameManager", "sort"}},
        {"nameManager", "sort", "defineName", false, "defineName", {"sort"}},
        {"goTo", "sort", "goToSpecial", true, "goToSpecial", {"sort"}},
        {"goTo", "", "goToSpecial", true, "goToSpecial", {}},
        {"nameManager", "sort", "noSuchDialog", true, "nameManager", {"sort"}},
        {"nameManager", "sort", "noSuchDialog", false, "sort", {}},
        {"nameManager", "", "watch", true, "nameManager", {}},
        {"nameManager", "", "watch", false, "", {}},
    };
    for (const BodyOpensCase& c : cases) {
        const std::string label = std::string(c.own) + " opens " + c.opened +
                                  (c.keep_open ? " and stays" : " and closes");
        // The rows share one app, so the dialog, message and task pane left by the previous row
        // are cleared before the next one starts.
        f.app.dialog.reset();
        f.app.message_box.reset();
        f.app.panes.task_pane.reset();
        f.app.open_dialog_by_name(c.own, {});
        ASSERT_TRUE(f.app.dialog) << label;
        (*f.app.dialog->values)["entry"] = "kept";
        // An empty string stands for no dialog behind, so its first character is tested before the
        // name is turned into an id.
        if (*c.behind_own)
            f.app.dialog->parent = std::make_shared<Dialog>(
                Dialog::make(dialog_id_of(c.behind_own).value(), "Behind", Json::object()));
        {
            // The opening must be created before the body asks for a dialog, as it needs the slot
            // as it was. The block ends its life before the slot is inspected.
            BodyOpening opening(f.app);
            f.app.open_dialog_by_name(c.opened, {});
            // The result is true in these rows even where the name opens nothing; a body that asks
            // for nothing gets false, as the next test checks.
            EXPECT_TRUE(opening.finish(c.keep_open)) << label;
        }
        if (!*c.in_slot) {
            EXPECT_FALSE(f.app.dialog) << label;
            continue;
        }
        ASSERT_TRUE(f.app.dialog) << label;
        EXPECT_EQ(f.app.dialog->name, c.in_slot) << label;
        // The marker entry tells the body's original dialog from a fresh one of the same name. It
        // is looked for here when that dialog is back in the slot, and in the loop below when it
        // is behind.
        if (f.app.dialog->name == c.own) {
            EXPECT_EQ(f.app.dialog->values->value("entry", ""), "kept") << label;
        }
        std::vector<std::string> parents;
        // Parents are gathered from the nearest outwards, so {"nameManager", "sort"} means Name
        // Manager directly behind the slot and Sort behind that.
        for (const Dialog* p = f.app.dialog->parent.get(); p; p = p->parent.get()) {
            parents.push_back(p->name);
            if (p->name == c.own) {
                EXPECT_EQ(p->values->value("entry", ""), "kept") << label;
            }
        }
        EXPECT_EQ(parents, c.parents) << label;
    }
}

// Closing the dialog opened over a body brings the body's dialog back, and
// a body that opens nothing leaves the slot alone.
TEST_F(Window, TheBodysDialogComesBackWhenTheOneItOpenedCloses) {
    f.app.open_dialog(DialogId::NameManager, {});
    {
        BodyOpening opening(f.app);
        EXPECT_FALSE(opening.finish(true));
    }
    ASSERT_TRUE(f.app.dialog);
    EXPECT_FALSE(f.app.dialog->parent);
    {
        BodyOpening opening(f.app);
        f.app.open_dialog(DialogId::RowHeight, {});
        // Passing true says that the body stays open, so Name Manager goes behind Row Height and
        // is there to return to after Escape.
        opening.finish(true);
    }
    f.frames(2);
    ASSERT_TRUE(f.app.dialog);
    ASSERT_EQ(f.app.dialog->name, "rowHeight");
    f.frame(key(toolkit::Key::Escape));
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "nameManager");
    // Once restored, the dialog must not keep a link to the closed one or to itself, or closing it
    // would bring a dialog back again.
    EXPECT_FALSE(f.app.dialog->parent);
}

}  // namespace
}  // namespace calvix::ui::dialogs
