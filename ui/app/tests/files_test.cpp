// Opening, saving and quitting: recent files, open warnings, the save
// prompt of the close button and its answers, dialogs by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "engine/command_families/command_ids.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/files/xlsx_package_hook.h"
#include "ui/app_state/backstage_state.h"

namespace calvix::ui::test {
namespace {

// Follows a workbook's file through the App: opening it, the recent list and the notice made from
// the open's warnings, saving it under a new name, and the prompts that stand between a close
// request and quitting. Most tests call the App's methods directly; the close tests send the
// request through a frame and then read the window commands left in the context. Answers to the
// save prompt go to answer_save_changes, which either asks about the next changed workbook or ends
// the program. File pickers and the package reader are replaced by hooks, so no system dialog or
// real spreadsheet is needed.
TEST(AppFiles, TheRecentListKeepsTwentyDistinctPathsMostRecentFirst) {
    AppFixture f;
    // The 21 opens are book0 to book20, one more than the list holds, so book0 falls out. Opening
    // book5 again then moves it to the front instead of adding it twice, which leaves book5,
    // book20 and so on, still 20 in all.
    for (int i = 0; i < 21; ++i) f.app.after_open("/tmp/book" + std::to_string(i), Json::object());
    f.app.after_open("/tmp/book5", Json::object());
    const auto& recent = f.app.ui_state.recent;
    ASSERT_EQ(recent.size(), 20u);
    EXPECT_EQ(recent[0], "/tmp/book5");
    EXPECT_EQ(recent[1], "/tmp/book20");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), "/tmp/book5"), 1);
    EXPECT_EQ(std::find(recent.begin(), recent.end(), "/tmp/book0"), recent.end());
}

TEST(AppFiles, OpenWarningsBecomeOneNotice) {
    const std::string vba =
        "This workbook contains VBA macros. Tessary keeps them when you save as .xlsm, but does "
        "not run them.";
    const std::string dropped =
        "This workbook's VBA macros could not be loaded and were dropped, so they will not be in "
        "the saved file. Keep the original file.";
    struct Case {
        Json warnings;
        std::optional<std::string> macros;  // the reply's "macros" member
        // Without a text, the reply must leave no notice at all.
        std::optional<std::string> text;
        // Stands for two things in the checks: the notice's warning look and the presence of its
        // "What this means" button.
        bool warning;
    };
    // A VBA notice replaces the other notes, so "Fonts were replaced." does not appear in it.
    // Otherwise a single note is shown as it is, and several become a count and the first one.
    // Entries that are not strings are left out: the list with the 7 in it has four entries but
    // counts as 3 items. With an empty list even "kept" macros raise nothing, and a value that is
    // no list is treated as no warnings.
    const std::vector<Case> cases = {
        {Json::array({"Fonts were replaced.", "The project was kept."}), "kept", vba, true},
        {Json::array({"Fonts were replaced.", "Project dropped."}), "dropped", dropped, true},
        // The decision is the member's, never the notes' words: Tessary's own
        // macros told of in a note are no VBA macros, and a note that speaks
        // of dropped VBA beside a kept project does not turn the notice.
        {Json::array({"1 macro in the workbook couldn't be opened."}), std::nullopt,
         "1 macro in the workbook couldn't be opened.", false},
        {Json::array({"Legacy macro sheets were skipped.", "VBA dropped."}), "kept", vba, true},
        {Json::array({"One.", 7, "Two.", "Three."}), std::nullopt,
         "3 items in this file were handled differently. First: One.", false},
        {Json::array(), "kept", std::nullopt, false},
        {Json("not a list"), std::nullopt, std::nullopt, false},
    };
    AppFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warnings.dump());
        // An older notice is planted before each case, so that the cases without a text prove it
        // is removed and not merely that none was added.
        f.app.notice = Notice{"old", std::nullopt, false};
        // The "macros" member is left out of the reply, not set to null, when the case has none.
        Json reply{{"warnings", c.warnings}};
        if (c.macros) reply["macros"] = *c.macros;
        f.app.show_open_warnings(reply);
        if (!c.text) {
            EXPECT_FALSE(f.app.notice);
            continue;
        }
        ASSERT_TRUE(f.app.notice);
        EXPECT_EQ(f.app.notice->text, *c.text);
        EXPECT_EQ(f.app.notice->warning, c.warning);
        EXPECT_EQ(f.app.notice->action.has_value(), c.warning);
        if (c.warning) {
            EXPECT_EQ(f.app.notice->action->label, "What this means");
            EXPECT_EQ(f.app.notice->action->dialog, DialogId::Macros);
        }
    }
}

// A package reader that opens any file as one empty sheet with two notes.
calvix::Expected<engine::ReadPackage, std::string> read_with_notes(std::string_view,
                                                                   std::string_view,
                                                                   ReleasableBytes*) {
    engine::ReadPackage read{model::Workbook::without_sheets(), {"First note.", "Second note."}};
    // Adding the sheet can fail; its error then becomes the reader's own.
    if (const auto sheet = read.workbook.add_sheet("S"); !sheet)
        return std::unexpected(sheet.error());
    return read;
}

TEST(AppFiles, AnOpenedFilesNotesAreToldOnce) {
    // The reader is installed for the whole process, not for one App, so it has to be set before
    // either fixture opens the file.
    engine::set_xlsx_package_reader(read_with_notes);
    const engine::TempFolder temp;
    const std::string path = (temp.path / "noted.xlsx").string();
    // Only the leading signature resembles a package. The rest is filler, which is enough because
    // the reader above ignores the bytes it is given.
    engine::write_whole(path, std::string("PK\x03\x04", 4) + std::string(60, '\0'));
    // The interface's open shows the notes as its notice alone.
    AppFixture opened;
    opened.app.open_file(path);
    ASSERT_TRUE(opened.app.notice);
    EXPECT_EQ(opened.app.notice->text,
              "2 items in this file were handled differently. First: First note.");
    EXPECT_FALSE(opened.app.message_box) << opened.app.message_box->text;
    // A run of the command that raises no notice still tells them, in the
    // open's message.
    AppFixture run;
    run.app.dispatch(engine::command_ids::kFileOpen, Json{{"path", path}});
    // Clears the shared reader once both opens are done, so that later tests do not get its notes.
    engine::set_xlsx_package_reader(nullptr);
    EXPECT_FALSE(run.app.notice);
    ASSERT_TRUE(run.app.message_box);
    EXPECT_EQ(run.app.message_box->text, "First note.\n\nSecond note.");
}

TEST(AppFiles, TheCloseButtonAsksAboutEachChangedWorkbookThenCloses) {
    AppFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    engine::new_blank_workbook(*f.app.engine);
    // The workbook was added on the engine directly, behind the App's back, so the App's window
    // state has to catch up before the next command.
    f.app.sync_window_state();
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "2"}});
    const std::uint64_t first = f.app.engine->documents[0].id;

    // Both workbooks are changed and the second is active. The request is held back, and the
    // prompt starts with the first document in the engine's order, which becomes the active one so
    // that the user sees what is being asked about.
    f.frame({}, /*close_requested=*/true);
    EXPECT_TRUE(f.context.commands().cancel_close);
    EXPECT_FALSE(f.app.quitting);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "saveChanges");
    EXPECT_EQ((*f.app.dialog->values)["quit"], true);
    EXPECT_EQ((*f.app.engine->active_document())->id, first);
    (void)f.context.take_commands();

    // A second close request only marks the open prompt.
    (*f.app.dialog->values)["quit"] = false;
    f.frame({}, true);
    EXPECT_EQ((*f.app.dialog->values)["quit"], true);
    (void)f.context.take_commands();

    // Don't Save closes the first and asks about the second.
    f.app.dialog.reset();
    // Answer 1 is Don't Save. It drops the first workbook and, as another changed one remains,
    // raises the next prompt; the window's close command must wait until that is answered too.
    EXPECT_TRUE(f.app.answer_save_changes(1, true, f.context));
    ASSERT_EQ(f.app.engine->documents.size(), 1u);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "saveChanges");
    EXPECT_FALSE(f.context.commands().close);

    f.app.dialog.reset();
    // Nothing is left to ask about, so this answer is the one that sends the close.
    EXPECT_TRUE(f.app.answer_save_changes(1, true, f.context));
    EXPECT_TRUE(f.app.quitting);
    EXPECT_TRUE(f.context.commands().close);
}

TEST(AppFiles, CancelKeepsEverythingAndAnUnchangedWorkbookClosesAtOnce) {
    AppFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.frame({}, true);
    ASSERT_TRUE(f.app.dialog);
    f.app.dialog.reset();
    // Answer 2 is Cancel: the changed workbook stays and the program goes on.
    EXPECT_TRUE(f.app.answer_save_changes(2, true, f.context));
    EXPECT_EQ(f.app.engine->documents.size(), 1u);
    EXPECT_FALSE(f.app.quitting);

    AppFixture clean;
    // With nothing changed, the close request is simply not cancelled, which lets the window close
    // without a prompt.
    clean.frame({}, true);
    EXPECT_FALSE(clean.context.commands().cancel_close);
    EXPECT_FALSE(clean.app.dialog);
}

TEST(AppFiles, CloseIsRefusedWhileTheEditCannotBeEntered) {
    AppFixture f;
    // "=1+" is an unfinished formula, so the edit cannot be entered. The close stops there with a
    // message and the edit kept, before any save prompt is reached.
    f.app.begin_cell_edit(std::string("=1+"), false);
    f.frame({}, true);
    EXPECT_TRUE(f.context.commands().cancel_close);
    EXPECT_TRUE(f.app.cell_edit);
    EXPECT_TRUE(f.app.message_box);
    EXPECT_FALSE(f.app.dialog);
}

TEST(AppFiles, SaveAsAddsXlsxOnlyToAPathWithoutExtension) {
    AppFixture f;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("calvix_app_files_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> suggested;
    std::string answer;
    // The hook reads `answer` when it is called, so changing that variable before each dialog
    // decides which path the user seems to pick.
    f.app.hooks.pick_save_path = [&](const std::string& s) {
        suggested.push_back(s);
        return std::optional<std::string>(answer);
    };
    answer = (dir / "book.json").string();
    f.app.open_dialog(DialogId::SaveAs, Json::object());
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(suggested[0].find('.'), std::string::npos);  // a title without extension
    auto doc = f.app.engine->active_document();
    ASSERT_TRUE((*doc)->path);
    EXPECT_EQ(std::filesystem::path(*(*doc)->path).filename(), "book.json");

    answer = (dir / "other").string();
    // Clears what the first save may have shown, since a box found below has to come from the
    // second.
    f.app.message_box.reset();
    f.app.open_dialog(DialogId::SaveAs, Json::object());
    // The document has a path by now, so its file name is suggested in place of the bare title.
    EXPECT_EQ(suggested.back(), "book.json");
    // The path got ".xlsx"; either the file is written or the error names it.
    const bool written = std::filesystem::exists(dir / "other.xlsx");
    EXPECT_TRUE(written || (f.app.message_box &&
                            f.app.message_box->text.find("other.xlsx") != std::string::npos));
    std::filesystem::remove_all(dir);
}

TEST(AppFiles, DialogsByName) {
    AppFixture f;
    // A dialog that the App cannot show leaves a message instead and does not count as open.
    f.app.open_dialog(DialogId::FormatCells, Json::object());
    EXPECT_FALSE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text,
              "The dialog \"formatCells\" is not available in this version yet.");

    f.app.message_box.reset();
    f.app.open_dialog(DialogId::OpenPassword, Json{{"path", "/tmp/x.xlsx"}});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ((*f.app.dialog->values)["path"], "/tmp/x.xlsx");

    // An open macro editor is not replaced by another dialog: the request is answered with a
    // message and the editor stays.
    f.app.dialog = Dialog{"macroEditor"};
    f.app.open_dialog(DialogId::SaveChanges, Json::object());
    EXPECT_EQ(f.app.dialog->name, "macroEditor");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Macro");
    // The File view is not a dialog: it opens over the step editor.
    f.app.open_dialog(DialogId::Backstage, Json{{"page", "PRINT"}});
    ASSERT_TRUE(f.app.backstage);
    EXPECT_EQ(f.app.backstage->page, BackstagePage::Print);
    // An unknown page opens Home here, while the "ui.backstage" command answers the same mistake
    // with an error.
    f.app.open_dialog(DialogId::Backstage, Json{{"page", "nowhere"}});
    EXPECT_EQ(f.app.backstage->page, BackstagePage::Home);
}

TEST(AppFiles, OptionsDoNotOpenOverAnEditThatCannotBeEntered) {
    AppFixture f;
    f.app.begin_cell_edit(std::string("=1+"), false);
    // Options are a page of the File view, which is why the check looks at `backstage` rather than
    // at `dialog`.
    f.app.open_dialog(DialogId::Options, Json::object());
    EXPECT_FALSE(f.app.backstage);
    EXPECT_TRUE(f.app.message_box);
    EXPECT_TRUE(f.app.cell_edit);
}

TEST(AppFiles, AFailedOpenShowsTheErrorWithoutItsCommandPart) {
    AppFixture f;
    f.app.open_file("/nonexistent/folder/book.json");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Tessary");
    EXPECT_EQ(f.app.message_box->text.find("command `"), std::string::npos);
    // A path joins the recent list only when its open succeeds.
    EXPECT_TRUE(f.app.ui_state.recent.empty());
}

}  // namespace
}  // namespace calvix::ui::test
