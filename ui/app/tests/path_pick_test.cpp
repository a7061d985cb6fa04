// The path picker that answers in a later frame: the window takes no input
// while it is up, its path is then saved to in the window that asked, and
// a picker that could not be shown asks for the path typed, with why.
#include "ui/app/path_pick.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ui/app/tests/app_fixture.h"
#include "ui/app/typed_path.h"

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
    f.app.open_dialog_by_name("saveAs", Json::object());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(suggested, std::vector<std::string>{"Book1"});
    EXPECT_TRUE(picker_waiting(f.app));
    // Frames go on; typing meanwhile reaches no cell, and asking again
    // starts no second picker.
    f.frame(typed("5"));
    f.frames(2);
    EXPECT_FALSE(f.app.cell_edit);
    f.app.open_dialog_by_name("saveAs", Json::object());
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
    f.app.open_dialog_by_name("open", Json::object());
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
    EXPECT_EQ(f.app.dialog->name, kTypedPathDialog);
    EXPECT_EQ(f.app.dialog->values["reason"], reason);
    EXPECT_EQ(f.app.dialog->values["command"], "file.exportPdf");
}

// A late answer to a picker that was replaced is never read.
TEST_F(PathPickTest, OnlyTheWaitingPickersAnswerCounts) {
    f.app.open_dialog_by_name("saveAs", Json::object());
    const std::shared_ptr<PathSlot> first = handed.at(0);
    f.app.path_pick.reset();
    f.app.open_dialog_by_name("open", Json::object());
    ASSERT_EQ(handed.size(), 2u);
    first->push(std::optional<std::string>((dir / "late").string()));
    f.frames(2);
    EXPECT_TRUE(picker_waiting(f.app));
    EXPECT_FALSE(std::filesystem::exists(dir / "late.xlsx"));
}

}  // namespace
}  // namespace calvix::ui
