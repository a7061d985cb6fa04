// The path picker that answers in a later frame: the window takes no input
// while it is up, its path is then saved to in the window that asked, and
// a picker that could not be shown asks for the path typed, with why.
#include "ui/app_state/path_pick.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/typed_path.h"

namespace calvix::ui {
namespace {

using test::AppFixture;
using test::typed;

struct PathPickTest : ::testing::Test {
    AppFixture f;
    std::vector<std::shared_ptr<PathSlot>> handed;
    std::vector<std::string> suggested;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("calvix_path_pick_" + std::to_string(::getpid()));
    PathPickTest() {
        std::filesystem::create_directories(dir);
        f.app.hooks.pick_save_path_async = [this](const std::string& s,
                                                  std::shared_ptr<PathSlot> slot) {
            suggested.push_back(s);
            handed.push_back(std::move(slot));
        };
        f.app.hooks.pick_workbook_to_open_async = [this](std::shared_ptr<PathSlot> slot) {
            handed.push_back(std::move(slot));
        };
    }
    ~PathPickTest() override { std::filesystem::remove_all(dir); }
};

TEST_F(PathPickTest, TheWindowWaitsForTheSavePickerThenSavesToItsChoice) {
    f.app.open_dialog(DialogId::SaveAs, Json::object());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(suggested, std::vector<std::string>{"Book1"});
    EXPECT_TRUE(picker_waiting(f.app));
    // Frames go on; typing meanwhile reaches no cell, and asking again
    // starts no second picker.
    f.frame(typed("5"));
    f.frames(2);
    EXPECT_FALSE(f.app.cell_edit);
    f.app.open_dialog(DialogId::SaveAs, Json::object());
    EXPECT_EQ(handed.size(), 1u);

    handed[0]->push(std::optional<std::string>((dir / "picked.json").string()));
    f.frames(2);
    EXPECT_FALSE(picker_waiting(f.app));
    auto doc = f.app.engine->active_document();
    ASSERT_TRUE((*doc)->path) << (f.app.message_box ? f.app.message_box->text : "");
    EXPECT_EQ(std::filesystem::path(*(*doc)->path).filename(), "picked.json");
    EXPECT_TRUE(std::filesystem::exists(dir / "picked.json"));
}

// A cancelled picker ends the wait and changes nothing; one that could not
// be shown opens the typed-path dialog with its reason and the request.
TEST_F(PathPickTest, ACancelEndsTheWaitAndAFailureAsksForTheTypedPath) {
    f.app.open_dialog(DialogId::Open, Json::object());
    ASSERT_EQ(handed.size(), 1u);
    handed[0]->push(std::optional<std::string>());
    f.frames(2);
    EXPECT_FALSE(picker_waiting(f.app));
    EXPECT_FALSE(f.app.dialog);

    f.app.dispatch("file.exportPdf", Json::object());
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(suggested.back(), "Book1.pdf");
    const std::string reason = "The file picker (zenity) could not start: No such file.";
    handed[1]->push(std::unexpected(reason));
    f.frames(2);
    EXPECT_FALSE(picker_waiting(f.app));
    ASSERT_TRUE(f.app.dialog);
    EXPECT_TRUE(dialog_is(f.app.dialog, DialogId::FilePath));
    EXPECT_EQ((*f.app.dialog->values)["reason"], reason);
    EXPECT_EQ((*f.app.dialog->values)["command"], "file.exportPdf");
}

// A late answer to a picker that was replaced is never read.
TEST_F(PathPickTest, OnlyTheWaitingPickersAnswerCounts) {
    f.app.open_dialog(DialogId::SaveAs, Json::object());
    const std::shared_ptr<PathSlot> first = handed.at(0);
    f.app.path_pick.reset();
    f.app.open_dialog(DialogId::Open, Json::object());
    ASSERT_EQ(handed.size(), 2u);
    first->push(std::optional<std::string>((dir / "late").string()));
    f.frames(2);
    EXPECT_TRUE(picker_waiting(f.app));
    EXPECT_FALSE(std::filesystem::exists(dir / "late.xlsx"));
}

// The answer of a picker whose window (and its workbook) was closed while it
// was up is dropped with a word, never carried out in the workbook that is
// active then: Save As, Open, an export and Save a Copy alike.
TEST_F(PathPickTest, AnAnswerForAClosedWindowIsDroppedWithAWord) {
    std::ofstream(dir / "data.csv") << "1\n";
    struct Case {
        const char* what;
        std::function<void()> ask;
        std::string path;
    };
    const Case cases[] = {
        {"save as", [&] { f.app.open_dialog(DialogId::SaveAs, Json::object()); },
         (dir / "saved.json").string()},
        {"open", [&] { f.app.open_dialog(DialogId::Open, Json::object()); },
         (dir / "data.csv").string()},
        {"export", [&] { f.app.dispatch("file.exportPdf", Json::object()); },
         (dir / "exported.pdf").string()},
        // Save a Copy asks by the same request as an export.
        {"save a copy",
         [&] { ask_for_path(f.app, export_request("file.saveAs", "xlsx"), "Copy.xlsx"); },
         (dir / "copy.xlsx").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The workbook that asks, in a window of its own beside another.
        f.run("file.new");
        f.app.sync_window_state();
        f.frames(1);
        const std::uint64_t asking = *f.app.engine->active_window;
        const std::size_t before = handed.size();
        c.ask();
        ASSERT_EQ(handed.size(), before + 1);
        ASSERT_TRUE(picker_waiting(f.app));
        f.app.dialog.reset();
        f.run("window.close", Json{{"window", asking}, {"force", true}});
        f.app.sync_window_state();
        f.frames(1);
        const std::uint64_t other = (*f.app.engine->active_document())->id;
        const std::size_t documents = f.app.engine->documents.size();

        handed.back()->push(std::optional<std::string>(c.path));
        f.frames(2);
        EXPECT_FALSE(picker_waiting(f.app));
        EXPECT_EQ(f.app.engine->documents.size(), documents) << "a file was opened";
        EXPECT_EQ((*f.app.engine->active_document())->id, other);
        EXPECT_FALSE((*f.app.engine->active_document())->path) << "the other workbook was saved";
        if (std::string(c.what) != "open") EXPECT_FALSE(std::filesystem::exists(c.path));
        EXPECT_FALSE(f.app.dialog);
        EXPECT_FALSE(f.app.message_box);
        ASSERT_TRUE(f.app.toast);
        EXPECT_NE(f.app.toast->text.find("was closed"), std::string::npos) << f.app.toast->text;
        f.app.toast.reset();
    }
}

// The same for the picture picker of an Insert Picture dialog whose window
// closed: the window that is left waits no longer, and is told.
TEST_F(PathPickTest, APicturePickedForAClosedWindowIsNotInserted) {
    std::shared_ptr<PictureSlot> asked;
    f.run("file.new");
    f.app.sync_window_state();
    f.frames(1);
    const std::uint64_t asking = *f.app.engine->active_window;
    // The dialog as its Browse button leaves it, its picker up.
    f.app.dialog = Dialog::make(DialogId::InsertPicture, "Insert Picture", Json::object());
    f.app.dialog->picture_slot = std::make_shared<PictureSlot>();
    asked = f.app.dialog->picture_slot;
    f.run("window.close", Json{{"window", asking}, {"force", true}});
    f.app.sync_window_state();
    f.frames(1);
    EXPECT_TRUE(picker_waiting(f.app)) << "the picker is still up";
    asked->push(PicturePick{"p.png", std::string(64, '\x89')});
    f.frames(2);
    EXPECT_FALSE(picker_waiting(f.app));
    ASSERT_TRUE(f.app.toast);
    EXPECT_NE(f.app.toast->text.find("picture"), std::string::npos) << f.app.toast->text;
    EXPECT_FALSE(f.app.dialog);
}

}  // namespace
}  // namespace calvix::ui
