// Home, New, Open, Save As and Export: the tiles' commands, the recent rows,
// the picker's path and extension, and cancelled pickers.
#include "ui/backstage/file_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backstage_fixture.h"
#include "ui/app_state/backstage_state.h"
#include "ui/backstage/tiles.h"

namespace calvix::ui::test {
namespace {

namespace fs = std::filesystem;

// A folder of this process's own (suites of two builds may run at once),
// removed with the test that made it.
class TempDir {
  public:
    // The process id keeps two running test programs apart, but ids are reused, so a folder left
    // by an earlier run is emptied before use.
    explicit TempDir(const std::string& name)
        : path_(fs::path(::testing::TempDir()) /
                ("backstage_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Only joins the names; the file need not exist, which the tests use for missing files and for
    // targets yet to be written.
    std::string operator/(const std::string& file) const { return (path_ / file).string(); }

  private:
    fs::path path_;
};

// Only the last extension is replaced, so the dot inside "Q3.Report" survives, and a name without
// one gets the extension added. A missing name and an empty one both become "Book1".
TEST(FileNames, TheDefaultNameAndThePickedPathTakeTheCopysKind) {
    EXPECT_EQ(backstage::export_default_name("Q3.Report.xlsx", "csv"), "Q3.Report.csv");
    EXPECT_EQ(backstage::export_default_name("Book3", "html"), "Book3.html");
    EXPECT_EQ(backstage::export_default_name(std::nullopt, "pdf"), "Book1.pdf");
    EXPECT_EQ(backstage::export_default_name("", "csv"), "Book1.csv");
    EXPECT_EQ(backstage::with_extension("/tmp/out", "csv"), "/tmp/out.csv");
    EXPECT_EQ(backstage::with_extension("/tmp/Q3.Report.xlsx", "csv"), "/tmp/Q3.Report.csv");
    // A workbook in its own format has no export command, so the result is empty.
    EXPECT_FALSE(backstage::export_command("xlsx"));
    EXPECT_EQ(*backstage::export_command("html"), "file.exportHtml");
}

TEST(FileNames, SampleBarsFollowTheirRule) {
    // Tile 0, row 1: 14 mod 10 = 4.
    EXPECT_DOUBLE_EQ(backstage::sample_bar_fraction(0, 1), 0.55);
    EXPECT_DOUBLE_EQ(backstage::sample_bar_fraction(1, 1), 0.25 + 0.75 * 0.4);
    // The remainder 0 still gives a bar of 0.25. With remainders from 0 to 9 the fractions run
    // from 0.25 to 0.925.
    EXPECT_DOUBLE_EQ(backstage::sample_bar_fraction(2, 3), 0.25 + 0.75 * 0.0);
}

TEST(NewPage, TheTilesRunFileNewAndClose) {
    const std::pair<std::string, Json> tiles[] = {
        {"Blank workbook", Json::object()},
        {"Household Budget", Json{{"sample", "budget"}}},
        {"Quarterly Sales Dashboard", Json{{"sample", "sales"}}},
        {"Gradebook", Json{{"sample", "grades"}}},
    };
    for (const auto& [label, params] : tiles) {
        // A fresh App for each tile, because a click closes the view and adds a workbook. The
        // count of 2 below is the workbook the App starts with plus the new one.
        BackstageFixture f;
        f.open(BackstagePage::New);
        f.click_on(label);
        // Must stop the test on failure, since back() on an empty list is undefined.
        ASSERT_FALSE(f.dispatched.empty()) << label;
        EXPECT_EQ(f.dispatched.back().first, "file.new");
        EXPECT_EQ(f.dispatched.back().second, params);
        EXPECT_FALSE(f.app.backstage) << label;
        EXPECT_EQ(f.app.engine->documents.size(), 2u) << label;
    }
}

TEST(HomePage, EightRowsAndALinkFromNinePaths) {
    for (const std::size_t n : {8u, 9u}) {
        BackstageFixture f;
        // add_recent puts the newest path first, so adding from the highest number down leaves
        // book0 at the top. With nine paths book8 is the ninth and falls outside the eight rows.
        for (std::size_t i = n; i-- > 0;)
            add_recent(f.app.ui_state, "/nowhere/book" + std::to_string(i) + ".xlsx");
        f.open(BackstagePage::Home);
        EXPECT_TRUE(f.find("book7.xlsx")) << n;
        EXPECT_FALSE(f.find("book8.xlsx")) << n;
        // Eight paths fit the page exactly, so the link appears only with the ninth.
        EXPECT_EQ(f.find("More workbooks").has_value(), n == 9) << n;
        if (n == 9) {
            f.click_on("More workbooks");
            ASSERT_TRUE(f.app.backstage);
            EXPECT_EQ(f.app.backstage->page, BackstagePage::Open);
            EXPECT_TRUE(f.find("book8.xlsx"));
        }
    }
}

TEST(RecentList, TheFrameNeverWaitsForTheWorker) {
    Gate gate;
    // Set before examiner() is called, because the returned function takes a copy of the value.
    gate.modified = 1'000;
    BackstageFixture f(gate.examiner());
    add_recent(f.app.ui_state, "/slow/one.xlsx");
    f.open(BackstagePage::Home);
    // The worker is blocked in its first file; frames keep coming.
    const auto start = std::chrono::steady_clock::now();
    f.frames(5);
    // The gate opens only further down, so a frame that waited for the worker would never get
    // here. The wide limit leaves room for slow machines.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(backstage::recent_check_running().load());
    {
        // Getting the lock while the worker is stuck in a file also shows that it does not hold
        // the mutex while examining. The block ends before the gate opens, because the worker
        // needs the same mutex to store its result.
        std::lock_guard lock(f.app.backstage->recent_info->mutex);
        EXPECT_TRUE(f.app.backstage->recent_info->entries.empty());
    }
    gate.open();
    wait_for_recent_check();
    f.frame();
    // Taken after the frame, since drawing the list locks this mutex too and it cannot be locked
    // twice by one thread.
    std::lock_guard lock(f.app.backstage->recent_info->mutex);
    EXPECT_EQ(f.app.backstage->recent_info->entries.at("/slow/one.xlsx"),
              (RecentFileInfo{false, 1'000}));
}

TEST(RecentList, AChangedListIsCheckedAgain) {
    BackstageFixture f;
    add_recent(f.app.ui_state, "/a.xlsx");
    f.open(BackstagePage::Open);
    // The first check must be over before the list changes, because no second one starts while it
    // runs.
    wait_for_recent_check();
    f.frame();
    EXPECT_EQ(f.app.backstage->recent_checked, (std::vector<std::string>{"/a.xlsx"}));
    add_recent(f.app.ui_state, "/b.xlsx");
    // This frame notices the changed list and starts the second check; the new path stands first
    // in it.
    f.frame();
    wait_for_recent_check();
    f.frame();
    EXPECT_EQ(f.app.backstage->recent_checked, (std::vector<std::string>{"/b.xlsx", "/a.xlsx"}));
    std::lock_guard lock(f.app.backstage->recent_info->mutex);
    // The fixture's default examiner finds no time for any file, which is recorded as missing.
    EXPECT_TRUE(f.app.backstage->recent_info->entries.at("/b.xlsx").missing);
}

TEST(RecentList, ARowOpensItsWorkbookAndCloses) {
    BackstageFixture f;
    const TempDir dir("recent_row");
    const std::string path = dir / "Sales.json";
    ASSERT_FALSE(f.run("file.save", Json{{"path", path}}).contains("error"));
    // Replaces the whole list, so this path is the only row.
    f.app.ui_state.recent = {path};
    f.open(BackstagePage::Open);
    f.click_on("Sales.json");
    EXPECT_FALSE(f.app.backstage);
    EXPECT_EQ(*(*f.app.engine->active_document())->path, path);

    // A file that is gone leaves the view open with the error.
    BackstageFixture g;
    g.app.ui_state.recent = {dir / "Gone.json"};
    g.open(BackstagePage::Open);
    g.click_on("Gone.json");
    EXPECT_TRUE(g.app.backstage);
    EXPECT_TRUE(g.app.message_box);
}

TEST(OpenPage, BrowseClosesOnlyWhenAWorkbookWasOpened) {
    BackstageFixture f;
    // An empty result stands for a cancelled picker; nothing is opened, so the view stays.
    f.app.hooks.pick_workbook_to_open = [] { return std::optional<std::string>(); };
    f.open(BackstagePage::Open);
    f.click_on("Browse\u2026");
    EXPECT_TRUE(f.app.backstage);

    const TempDir dir("browse");
    const std::string path = dir / "Picked.json";
    ASSERT_FALSE(f.run("file.save", Json{{"path", path}}).contains("error"));
    f.app.hooks.pick_workbook_to_open = [path] { return std::optional<std::string>(path); };
    // Makes a workbook without a file the active one, so the picked file has to be opened for the
    // view to close.
    f.run("file.new");
    f.click_on("Browse\u2026");
    EXPECT_FALSE(f.app.backstage);
}

TEST(SaveAsPage, APickedPathWithoutExtensionIsSavedAsXlsx) {
    BackstageFixture f;
    std::vector<std::string> suggested;
    f.app.hooks.pick_save_path = [&](const std::string& s) {
        suggested.push_back(s);
        return std::optional<std::string>("/tmp/backstage_budget");
    };
    f.open(BackstagePage::SaveAs);
    f.click_on("Browse\u2026");
    // Stops here if no command was sent, as the next line reads the last one. The picker's answer
    // had no extension, and ".xlsx" is added before the command goes out.
    ASSERT_EQ(f.count("file.save"), 1u);
    EXPECT_EQ(f.dispatched.back().second, (Json{{"path", "/tmp/backstage_budget.xlsx"}}));
    ASSERT_EQ(suggested.size(), 1u);
}

TEST(SaveAsPage, ACancelledPickerDoesNothing) {
    BackstageFixture f;
    f.app.hooks.pick_save_path = [](const std::string&) { return std::optional<std::string>(); };
    // Tries the workbook format and a copy format, as both ask the picker for a path. The list of
    // sent commands is kept between the turns, so the last check covers them together.
    for (const std::string type : {"xlsx", "csv"}) {
        f.open(BackstagePage::SaveAs);
        f.app.backstage->save_as_type = type;
        f.click_on("Browse\u2026");
        EXPECT_TRUE(f.app.backstage) << type;
        EXPECT_FALSE(f.app.message_box) << type;
        EXPECT_FALSE(f.sent("file.save")) << type;
    }
}

TEST(ExportPage, ACopyGoesToThePickedPathWithTheKindsExtension) {
    BackstageFixture f;
    const TempDir dir("export");
    // The saved name has two dots, and the suggestion below keeps the first: "Q3.Report.json"
    // becomes "Q3.Report.csv".
    ASSERT_FALSE(f.run("file.save", Json{{"path", dir / "Q3.Report.json"}}).contains("error"));
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "Revenue"}});
    std::vector<std::string> suggested;
    f.app.hooks.pick_save_path = [&](const std::string& s) {
        suggested.push_back(s);
        // The picker answers with the wrong extension on purpose. The chosen kind decides, so
        // copy.csv is written and copy.xlsx is not.
        return std::optional<std::string>(dir / "copy.xlsx");
    };
    f.open(BackstagePage::Export);
    f.click_on("CSV (Comma delimited)");
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(suggested[0], "Q3.Report.csv");
    EXPECT_TRUE(fs::exists(dir / "copy.csv"));
    EXPECT_FALSE(fs::exists(dir / "copy.xlsx"));
    EXPECT_FALSE(f.app.message_box);
}

TEST(ExportPage, WithoutAPickerTheMessageSaysSo) {
    BackstageFixture f;
    f.open(BackstagePage::Export);
    // No picker hook is set in this test, so the click ends in a message and the view stays open.
    f.click_on("Create PDF");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text,
              "Exporting needs a file picker, which this window doesn't have.");
    EXPECT_TRUE(f.app.backstage);
}

TEST(ExportPage, ARefusedCopyShowsTheCommandsErrorWithoutItsPrefix) {
    BackstageFixture f;
    f.app.hooks.pick_save_path = [](const std::string&) {
        // The folder does not exist, so the command cannot write the copy and returns an error.
        return std::optional<std::string>("/nonexistent/dir/copy.html");
    };
    f.open(BackstagePage::Export);
    f.click_on("Web Page (.html)");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Tessary");
    // The message shows the reason alone, without the leading "command" of the error text.
    EXPECT_FALSE(f.app.message_box->text.starts_with("command")) << f.app.message_box->text;
    EXPECT_TRUE(f.app.backstage);
}

}  // namespace
}  // namespace calvix::ui::test
