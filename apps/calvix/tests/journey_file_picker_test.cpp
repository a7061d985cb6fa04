// apps/calvix/tests/journey_file_picker_test.cpp — journeys through the
// File view's Browse… when the desktop's file picker cannot run: the
// program says why and takes the path typed in its own box instead.
#if CALVIX_TEST_X11
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using namespace std::chrono_literals;
using testing::Json;
namespace fs = std::filesystem;

class FilePickerJourney : public testing::Journey {
  protected:
    // The program starts with a file picker that cannot start.
    bool begin_without_picker() {
        stand_in_file_picker();
        return begin();
    }
    // Opens the File view at a page by clicking as a person does.
    bool file_page(const std::string& page) { return click("tab:File") && click("file:" + page); }
    // Waits for the typed-path dialog, checks that it says why and types
    // `path` into its box key by key, then confirms with Return.
    void type_path(const std::string& path) {
        ASSERT_TRUE(wait_dialog("filePath")) << inspect().dump();
        const std::string reason = dialog_value("reason").get<std::string>();
        EXPECT_EQ(reason,
                  "No file picker is available on this desktop; type the file's path below.");
        EXPECT_NE(testing::slurp(out_).find("The file picker (zenity) could not start"),
                  std::string::npos)
            << "the reason is not in the log";
        ASSERT_TRUE(wait_widget("field:path"));
        keep_screenshot("typed_path");
        type(path);
        EXPECT_EQ(dialog_value("path"), path);
        press("Return");
        ASSERT_TRUE(wait_dialog("")) << inspect().dump();
    }
};

TEST_F(FilePickerJourney, SaveAsTakesATypedPath) {
    ASSERT_TRUE(begin_without_picker());
    type("41");
    press("Return");
    ASSERT_TRUE(file_page("Save As"));
    ASSERT_TRUE(click("file:Browse\u2026"));
    const std::string target = (home_ / "typed").string();
    type_path(target);
    EXPECT_TRUE(fs::exists(target + ".xlsx")) << inspect().dump();
    EXPECT_EQ(inspect()["documents"][0]["title"], "typed.xlsx");
    EXPECT_TRUE(inspect()["backstage"].is_null());
}

// A macro recorded by clicking and typing goes into the workbook saved as
// .xlsm through a typed path, and a workbook opened from that file has it,
// step by step.
TEST_F(FilePickerJourney, ARecordedMacroIsInTheWorkbookSavedAsXlsm) {
    ASSERT_TRUE(begin_without_picker());
    ASSERT_TRUE(click("tab:Automate"));
    ASSERT_TRUE(click("ribbon:Record Macro"));
    ASSERT_TRUE(wait_dialog("recordMacro")) << inspect().dump();
    EXPECT_EQ(dialog_value("name"), "Macro1");
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    type("5");
    press("Return");
    type("=A1*2");
    press("Return");
    ASSERT_TRUE(click("ribbon:Record Macro"));
    const Json recorded = command("macro.get", {{"name", "Macro1"}});
    ASSERT_TRUE(recorded.value("ok", false)) << recorded.dump();
    const Json steps = recorded["result"]["steps"];
    ASSERT_FALSE(steps.empty()) << recorded.dump();

    ASSERT_TRUE(file_page("Save As"));
    ASSERT_TRUE(click("file:Browse\u2026"));
    const std::string target = (home_ / "book.xlsm").string();
    type_path(target);
    ASSERT_TRUE(fs::exists(target)) << inspect().dump();

    // A copy of the file, opened as a workbook of its own.
    const fs::path copy = home_ / "copy.xlsm";
    fs::copy_file(target, copy);
    ASSERT_TRUE(file_page("Open"));
    ASSERT_TRUE(click("file:Browse\u2026"));
    type_path(copy.string());
    const Json opened =
        until([&] { return inspect(); }, [](const Json& s) { return s["documents"].size() == 2; });
    ASSERT_EQ(opened["documents"].size(), 2u) << opened.dump();
    EXPECT_EQ(opened["documents"][opened["activeDocument"].get<std::size_t>()]["title"],
              "copy.xlsm");
    EXPECT_EQ(cell("A1"), 5.0) << inspect().dump();
    const Json reopened = command("macro.get", {{"name", "Macro1"}});
    ASSERT_TRUE(reopened.value("ok", false)) << reopened.dump();
    EXPECT_EQ(reopened["result"]["steps"], steps);
}

TEST_F(FilePickerJourney, ExportTakesATypedPath) {
    ASSERT_TRUE(begin_without_picker());
    type("7");
    press("Return");
    ASSERT_TRUE(file_page("Export"));
    ASSERT_TRUE(click("file:CSV (Comma delimited)"));
    const std::string target = (home_ / "copy").string();
    type_path(target);
    std::ifstream written(target + ".csv");
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str().substr(0, 1), "7") << inspect().dump();
}

TEST_F(FilePickerJourney, OpenTakesATypedPath) {
    make_home();
    const fs::path file = home_ / "plain.csv";
    std::ofstream(file) << "opened\n";
    ASSERT_TRUE(begin_without_picker());
    ASSERT_TRUE(file_page("Open"));
    ASSERT_TRUE(click("file:Browse\u2026"));
    type_path(file.string());
    EXPECT_EQ(cell("A1"), "opened") << inspect().dump();
}

// The title bar's Share menu exports through the same typed path: as PDF
// (the command's own picker) and as CSV (the menu's).
TEST_F(FilePickerJourney, ShareExportsTakeATypedPath) {
    ASSERT_TRUE(begin_without_picker());
    type("5");
    press("Return");
    for (const auto& [entry, kind] : {std::pair{"menu:Export as PDF\u2026", ".pdf"},
                                      std::pair{"menu:Export as CSV\u2026", ".csv"}}) {
        ASSERT_TRUE(click("title:Share"));
        ASSERT_TRUE(click(entry));
        const std::string target = (home_ / "shared").string();
        type_path(target);
        EXPECT_TRUE(fs::exists(target + kind)) << entry << ": " << inspect().dump();
    }
}

}  // namespace
}  // namespace calvix::app
#endif
