// ui/dialogs/tests/app_dialogs_test.cpp — the save prompt's answers (while
// quitting and alone), Save a Copy's target and command, and the
// information dialogs: report lines made once and cut, the sheet's comments,
// the agent help's count, their windows.
#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <unistd.h>

#include <filesystem>

#include "engine/command_kit/command_registry.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/typed_path.h"
#include "ui/dialogs/app_dialogs/info_dialogs.h"
#include "ui/dialogs/app_dialogs/save_prompts.h"
#include "ui/dialogs/info.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"

namespace calvix::ui::dialogs {
namespace {

namespace fs = std::filesystem;

struct AppDialogs : ::testing::Test {
    test::AppFixture f;
    void SetUp() override { install_dialogs(f.app); }
    // ImGui takes a window's id from "###" onwards, so this finds the dialog window whatever title
    // stands before it.
    ImGuiWindow* window() { return ImGui::FindWindowByName("###dialog"); }
    // An edit to A1 gives the active document unsaved changes, which the save prompt tests depend
    // on.
    void change(const char* input) { f.run("cell.set", Json{{"cell", "A1"}, {"input", input}}); }
};

TEST_F(AppDialogs, SavePromptOpensWithItsValuesInTheDialogWindow) {
    f.app.open_dialog(DialogId::SaveChanges, {});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Save Changes?");
    // Parameters that were not passed are present as nulls rather than left out.
    EXPECT_EQ(*f.app.dialog->values, (Json{{"title", nullptr}, {"quit", nullptr}}));
    f.frames(2);
    ImGuiWindow* w = window();
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->Size.x, 380);
    // The window's name carries more than the title, so just its first 13 characters, the length
    // of "Save Changes?", are compared.
    EXPECT_EQ(std::string(w->Name).substr(0, 13), "Save Changes?");
}

TEST_F(AppDialogs, DontSaveWhileQuittingGoesOnAndCancelStops) {
    // Two documents with unsaved changes are needed: the first edit goes to the workbook the
    // fixture starts with, the second to the new one. Quitting then has a second document to ask
    // about after the first is discarded.
    change("1");
    engine::new_blank_workbook(*f.app.engine);
    // The workbook was made directly in the engine, so the app's window state is brought in line
    // with it before the next edit.
    f.app.sync_window_state();
    change("2");
    f.frame({}, /*close_requested=*/true);
    ASSERT_TRUE(f.app.dialog);
    ASSERT_EQ(f.app.dialog->name, "saveChanges");
    (void)f.context.take_commands();

    // Discard closes one of the two documents, and because the app is quitting the prompt comes
    // straight back for the other.
    answer_save_prompt(test::DialogsHost(f.app), f.context, SaveAnswer::Discard);
    EXPECT_EQ(f.app.engine->documents.size(), 1u);
    ASSERT_TRUE(f.app.dialog) << "the next changed document is asked about";
    EXPECT_EQ(f.app.dialog->name, "saveChanges");
    // The flag must pass to the second prompt, or its answer would close a single document instead
    // of going on with quitting.
    EXPECT_EQ((*f.app.dialog->values)["quit"], true);

    // Cancel ends the whole quit: the prompt goes, `quitting` is cleared, no close is asked of the
    // window, and the remaining document stays open.
    answer_save_prompt(test::DialogsHost(f.app), f.context, SaveAnswer::Cancel);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.quitting);
    EXPECT_FALSE(f.context.commands().close);
    EXPECT_EQ(f.app.engine->documents.size(), 1u);
}

// The prompt's typed state follows what an agent sets: a prompt opened
// while quitting and set not to quit closes its document only, asking
// about no other.
TEST_F(AppDialogs, TheSavePromptAnswersWithTheQuittingFlagAnAgentSet) {
    change("1");
    engine::new_blank_workbook(*f.app.engine);
    f.app.sync_window_state();
    change("2");
    f.app.open_dialog(DialogId::SaveChanges, Json{{"title", "Book2"}, {"quit", true}});
    ASSERT_TRUE(f.app.dialog);
    // Changes the flag after opening, so the answer below shows that it is read when answering and
    // not fixed when the prompt opened.
    f.app.dialog->set_field("quit", false);
    EXPECT_EQ(f.app.dialog->shown_values(), (Json{{"title", "Book2"}, {"quit", false}}));
    answer_save_prompt(test::DialogsHost(f.app), f.context, SaveAnswer::Discard);
    // The first workbook is still changed and open. Had the quit flag stayed true, a second prompt
    // would have appeared for it.
    EXPECT_EQ(f.app.engine->documents.size(), 1u);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.quitting);
}

TEST_F(AppDialogs, AFailedSaveKeepsTheDocumentOpen) {
    change("1");
    engine::new_blank_workbook(*f.app.engine);
    f.app.sync_window_state();
    change("2");
    f.app.open_dialog(DialogId::SaveChanges, Json{{"title", "Book2"}});
    // A new workbook has no path and the host no save picker: nothing saves.
    answer_save_prompt(test::DialogsHost(f.app), f.context, SaveAnswer::Save);
    // Both documents remain: a document is closed only once its save has succeeded.
    EXPECT_EQ(f.app.engine->documents.size(), 2u);
    // Another dialog may have taken the slot, so the test rules out the save prompt and does not
    // demand an empty slot.
    EXPECT_FALSE(f.app.dialog && f.app.dialog->name == "saveChanges");
}

TEST_F(AppDialogs, SaveCopyTargets) {
    std::vector<std::string> offered;
    // The picker captures this by reference, so the later reset turns the same hook into one that
    // is cancelled.
    std::optional<std::string> picked = "/chosen/file";
    f.app.hooks.pick_save_path = [&](const std::string& suggested) {
        offered.push_back(suggested);
        return picked;
    };
    struct Case {
        const char* text;
        const char* format;
        std::optional<std::string> target;
        const char* offered;  // nullptr: no picker
    };
    // A bare name goes to the picker with the format's extension: "report" is offered as
    // "report.csv", "report.csv" is not given a second one, and an empty text becomes "Copy". A
    // path from the root, with a drive letter or starting with two backslashes is returned as
    // typed. "sub/dir" is relative, so it still goes to the picker.
    const Case cases[] = {
        {"report", "csv", "/chosen/file", "report.csv"},
        {"report.csv", "csv", "/chosen/file", "report.csv"},
        {"", "xlsx", "/chosen/file", "Copy.xlsx"},
        {"/tmp/plain", "csv", "/tmp/plain", nullptr},
        {"C:\\out\\x", "xlsx", "C:\\out\\x", nullptr},
        {"\\\\host\\share\\x", "xlsx", "\\\\host\\share\\x", nullptr},
        {"sub/dir", "html", "/chosen/file", "sub/dir.html"},
    };
    for (const Case& c : cases) {
        offered.clear();
        EXPECT_EQ(save_copy_target(test::DialogsHost(f.app), c.text, c.format), c.target) << c.text;
        // The picker must have been asked exactly once with this name, or not at all for an
        // absolute path.
        if (c.offered)
            EXPECT_EQ(offered, std::vector<std::string>{c.offered}) << c.text;
        else
            EXPECT_TRUE(offered.empty()) << c.text;
    }
    picked.reset();
    EXPECT_EQ(save_copy_target(test::DialogsHost(f.app), "report", "csv"), std::nullopt)
        << "picker cancelled";
    f.app.hooks.pick_save_path = nullptr;
    // Without a picker there is nothing to name the copy from an empty text, so there is no
    // target; the next line shows that a relative name is then used as typed, with no extension
    // added.
    EXPECT_EQ(save_copy_target(test::DialogsHost(f.app), "", "csv"), std::nullopt);
    EXPECT_EQ(save_copy_target(test::DialogsHost(f.app), "out", "csv"), "out");
}

TEST_F(AppDialogs, SaveCopyAsCsvExportsToTheAbsolutePathTyped) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("calvix_copy_" + std::to_string(getpid()));
    fs::create_directories(dir);
    change("41");
    f.app.open_dialog(DialogId::SaveCopy, Json{{"format", "csv"}});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Save a Copy");
    bool asked = false;
    f.app.hooks.pick_save_path = [&](const std::string&) {
        // Records a call to the picker, and the empty answer would cancel the copy if it were
        // asked.
        asked = true;
        return std::optional<std::string>();
    };
    // Taken as typed, with no picker; the export itself names the file .csv.
    EXPECT_TRUE(save_copy(test::DialogsHost(f.app), (dir / "copy").string(), "csv"));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    // The path typed was "copy", so the extension on disk comes from the export. The check after
    // it makes sure the format chosen was used and no xlsx was written.
    EXPECT_TRUE(fs::exists(dir / "copy.csv"));
    EXPECT_FALSE(fs::exists(dir / "copy.xlsx"));
    fs::remove_all(dir);
}

TEST_F(AppDialogs, SaveCopyOkInTheWindowClosesItWithoutATarget) {
    f.app.open_dialog(DialogId::SaveCopy, {});
    f.frames(2);
    // Enter stands for OK. The path box is empty and the fixture has no picker, so there is no
    // target: the dialog closes, nothing is written and no message appears.
    f.frame(test::key(toolkit::Key::Enter));
    f.settle();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.message_box);
}

// Save a Copy's OK sends the path the box holds: an agent's text, or the
// empty text (and so no copy) for a value of another type once a frame has
// drawn the box.
TEST_F(AppDialogs, SaveCopySendsThePathTheBoxHolds) {
    const fs::path dir = fs::temp_directory_path() / ("calvix_copy_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // `set` is what an agent puts in the path box; `sent` lists the parameters of each CSV export
    // expected from OK.
    struct Case {
        Json set;
        std::vector<Json> sent;
    };
    const Case cases[] = {
        {(dir / "copy").string(), {Json{{"path", (dir / "copy").string()}}}},
        {17, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.dump());
        std::vector<Json> sent;
        // Installed anew in each pass because it writes to that pass's own `sent`; other commands
        // are ignored.
        f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
            if (id == "file.exportCsv") sent.push_back(params);
        };
        // Set before the box takes the keyboard, which keeps its own text
        // while it holds it.
        f.app.open_dialog(DialogId::SaveCopy, Json{{"format", "csv"}});
        f.app.dialog->set_field("path", c.set);
        // No frame has run since the value was set, so even the number 17 shows unchanged; the
        // frames below are what turn it into the empty text.
        EXPECT_EQ(f.app.dialog->shown_values()["path"], c.set) << "until a frame";
        f.frames(2);
        f.frame(test::key(toolkit::Key::Enter));
        f.settle();
        EXPECT_FALSE(f.app.dialog);
        // Comparing the dumped texts also checks the JSON types and that no extra parameter is
        // sent. For 17 both sides are "[]".
        EXPECT_EQ(Json(sent).dump(), Json(c.sent).dump());
    }
    fs::remove_all(dir);
}

// The typed-path prompt uses the path its box holds with the request it
// opened with: a value of another type set by an agent is no path, and the
// prompt stays.
TEST_F(AppDialogs, TypedPathUsesThePathTheBoxHolds) {
    const fs::path dir = fs::temp_directory_path() / ("calvix_typed_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Opens the prompt with the export it is to carry out; the path typed later completes that
    // request.
    ASSERT_TRUE(offer_typed_path(f.app, export_request("file.exportCsv", "csv"), "no picker"));
    f.frames(2);
    f.app.dialog->set_field("path", 3);
    f.frames(1);
    // One frame is enough for the box to take the number 3 as the empty text.
    EXPECT_EQ(f.app.dialog->shown_values()["path"], "");
    f.frame(test::key(toolkit::Key::Enter));
    f.settle();
    ASSERT_TRUE(f.app.dialog) << "no path yet";
    // The same prompt is used again, which shows that the refused Enter left its request in place.
    f.app.dialog->set_field("path", (dir / "typed").string());
    f.frames(1);
    f.frame(test::key(toolkit::Key::Enter));
    f.settle();
    EXPECT_FALSE(f.app.dialog);
    // The path given had no extension; the export adds it.
    EXPECT_TRUE(fs::exists(dir / "typed.csv"));
    fs::remove_all(dir);
}

TEST(ReportLines, PrettyJsonLinesCutAtAThousandCharacters) {
    EXPECT_EQ(report_lines(nullptr), std::vector<std::string>{"null"});
    const auto lines = report_lines(Json{{"a", 1}, {"picture", std::string(5000, 'x')}});
    // The two braces and one line for each of the two keys.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{");
    EXPECT_EQ(lines[1], "  \"a\": 1,");
    EXPECT_TRUE(lines[2].ends_with("\xE2\x80\xA6"));
    // Cutting a line that has been cut already must change nothing.
    EXPECT_EQ(lines[2], cut_line(lines[2]));
    // The limit counts characters and size() counts bytes: a thousand one-byte characters and the
    // three-byte ellipsis make 1003, just under the bound.
    EXPECT_LT(lines[2].size(), 1010u);
}

TEST_F(AppDialogs, CommentsReportListsTheActiveSheetsComments) {
    // No document gives null, while a document without comments gives an empty array, so the two
    // can be told apart.
    EXPECT_TRUE(sheet_comments_json(nullptr).is_null());
    auto doc = f.app.engine->active_document();
    EXPECT_EQ(sheet_comments_json(*doc), Json::array());
    f.run("review.newNote", Json{{"cell", "C4"}, {"text", "late"}});
    // Added after C4 but expected first, so the list follows the position of the cells and not the
    // order in which the notes were made.
    f.run("review.newNote", Json{{"cell", "B2"}, {"text", "first"}});
    // The document is fetched again after the two commands instead of reusing the one taken before
    // them.
    const Json listed = sheet_comments_json(*f.app.engine->active_document());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["cell"], "B2");
    EXPECT_EQ(listed[0]["text"], "first");
    EXPECT_TRUE(listed[0].contains("author"));
    EXPECT_EQ(listed[1]["cell"], "C4");
}

TEST_F(AppDialogs, InformationDialogsOpenWithTheirTitlesAndWidths) {
    EXPECT_EQ(agents_command_line(7),
              "7 engine commands are available. See docs/mcp.md and docs/control-protocol.md.");
    // A low bound and not an exact count, so that adding commands does not break the test.
    EXPECT_GT(engine::command_registry().size(), 100u);
    struct Case {
        DialogId name;
        Json params;
        const char* title;
        const char* tab;
        float width;
    };
    // Tab names are matched with their case: "Models" is taken, while "models" is not known and
    // falls back to "About". Dialogs without tabs have an empty tab.
    const Case cases[] = {
        {DialogId::About, {{"tab", "Models"}}, "Morvane Website", "Models", 660},
        {DialogId::About, {{"tab", "models"}}, "Morvane Website", "About", 660},
        {DialogId::Agents, {}, "Agent Control", "", 520},
        {DialogId::Statistics, {}, "Workbook Statistics", "", 380},
    };
    for (const Case& c : cases) {
        f.app.open_dialog(c.name, c.params);
        ASSERT_TRUE(f.app.dialog) << dialog_wire_name(c.name);
        EXPECT_EQ(f.app.dialog->title, c.title) << dialog_wire_name(c.name);
        EXPECT_EQ(f.app.dialog->tab, c.tab) << dialog_wire_name(c.name);
        // These dialogs only show information, so they have no command for OK to run.
        EXPECT_FALSE(f.app.dialog->ok_command) << dialog_wire_name(c.name);
        f.frames(2);
        ASSERT_TRUE(window()) << dialog_wire_name(c.name);
        EXPECT_FLOAT_EQ(window()->Size.x, c.width) << dialog_wire_name(c.name);
        // Escape must close each dialog, which also leaves the slot empty for the next case.
        f.frame(test::key(toolkit::Key::Escape));
        EXPECT_FALSE(f.app.dialog) << dialog_wire_name(c.name);
    }
}

TEST_F(AppDialogs, ALongReportScrollsInItsAreaAndIsMadeOnce) {
    Json big = Json::array();
    // Printed one element to a line, the 2000 numbers and two brackets make 2002 lines, far more
    // than the area can show at once.
    for (int i = 0; i < 2000; ++i) big.push_back(i);
    Dialog d = Dialog::make(DialogId::Statistics, "Workbook Statistics", Json::object());
    d.payload = big;
    // Put into the app directly, so that the body draws this payload and not statistics taken from
    // the workbook.
    f.app.dialog = std::move(d);
    f.frames(3);
    ImGuiWindow* w = window();
    ASSERT_TRUE(w);
    // The allowance above the area's height is for the rest of the window; without scrolling, the
    // lines would go far beyond it.
    EXPECT_LT(w->Size.y, kInfoAreaHeight + 120) << "the window stops growing";
    // The lines are kept with the dialog and made again only for a new payload.
    ASSERT_TRUE(f.app.dialog->body_state);
    // Kept only to compare addresses: the same state object after further frames means the lines
    // were not made again.
    const void* kept = f.app.dialog->body_state.get();
    f.frames(2);
    EXPECT_EQ(f.app.dialog->body_state.get(), kept);
}

}  // namespace
}  // namespace calvix::ui::dialogs
