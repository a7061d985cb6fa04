// apps/calvix/tests/journey_picker_wait_test.cpp — journeys through the
// desktop's file picker as it runs beside the program: a stand-in picker on
// PATH that waits until the journey lets it answer, so the journey can look
// at the window while the picker is up; and the Insert Picture dialog's
// Browse… when no picker can run at all.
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

class PickerWaitJourney : public testing::Journey {
  protected:
    // A stand-in picker that notes that it runs, waits for the journey's
    // "release" file and then prints `answer`; it gives up (and so notes)
    // after a minute, so a program that waits for it without drawing is
    // caught rather than left hanging.
    bool begin_with_picker(const std::string& answer) {
        // The journey may have made the home already, with the file the
        // picker names in it: a second one would be left behind.
        if (home_.empty()) make_home();
        std::ostringstream script;
        script << "touch '" << (home_ / "picker-open").string() << "'\n"
               << "i=0\n"
               << "while [ ! -e '" << release().string() << "' ]; do\n"
               << "  i=$((i+1))\n"
               << "  if [ $i -gt 1200 ]; then touch '" << gave_up().string() << "'; exit 1; fi\n"
               << "  sleep 0.05\n"
               << "done\n"
               << "printf '%s\\n' '" << answer << "'\n";
        stand_in_file_picker(script.str());
        return begin();
    }
    fs::path release() const { return home_ / "picker-release"; }
    fs::path gave_up() const { return home_ / "picker-gave-up"; }
    bool picker_is_up() {
        const Json s = until([&] { return Json(fs::exists(home_ / "picker-open")); },
                             [](const Json& up) { return up.get<bool>(); });
        return s.get<bool>();
    }
};

// Ctrl+S on a new workbook opens the save picker. While it is up the window
// goes on drawing and answering its control channel, and takes no keys;
// once the picker answers, the workbook is saved under the chosen path.
TEST_F(PickerWaitJourney, TheWindowDrawsWhileTheSavePickerIsUpAndSavesToItsChoice) {
    make_home();
    const std::string chosen = (home_ / "chosen.xlsx").string();
    ASSERT_TRUE(begin_with_picker(chosen));
    type("12");
    press("Return");
    press("Up");
    press("ctrl+s");
    ASSERT_TRUE(picker_is_up());
    const std::uint64_t before = inspect().value("frame", std::uint64_t{0});
    next_frame();
    const Json during = inspect();
    EXPECT_FALSE(fs::exists(gave_up())) << "the window waited for the picker";
    EXPECT_GT(during.value("frame", std::uint64_t{0}), before) << during.dump();
    EXPECT_FALSE(during.value("widgets", Json::array()).empty());
    // Keys typed meanwhile go nowhere, as under a modal dialog.
    type("9");
    EXPECT_EQ(cell("A1"), 12.0);
    EXPECT_FALSE(fs::exists(gave_up()));

    std::ofstream(release()) << "";
    const Json saved = until([&] { return inspect(); },
                             [](const Json& s) {
                                 return s["documents"].size() == 1 &&
                                        s["documents"][0].value("title", "") == "chosen.xlsx";
                             });
    EXPECT_EQ(saved["documents"][0].value("title", ""), "chosen.xlsx") << saved.dump();
    EXPECT_TRUE(fs::exists(chosen));
    // The window takes keys again.
    type("7");
    press("Return");
    EXPECT_EQ(cell("A1"), 7.0);
}

// File › Open › Browse… while the picker is up: the window answers; the
// picked workbook opens once the picker answers.
TEST_F(PickerWaitJourney, TheOpenPickersChoiceOpensOnceItAnswers) {
    make_home();
    const fs::path file = home_ / "listed.csv";
    std::ofstream(file) << "from the picker\n";
    ASSERT_TRUE(begin_with_picker(file.string()));
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("file:Open"));
    ASSERT_TRUE(click("file:Browse\u2026"));
    ASSERT_TRUE(picker_is_up());
    next_frame();
    EXPECT_FALSE(fs::exists(gave_up())) << "the window waited for the picker";
    EXPECT_FALSE(inspect()["backstage"].is_null()) << "the File view waits with the picker";
    std::ofstream(release()) << "";
    EXPECT_EQ(
        until([&] { return cell("A1"); }, [](const Json& a) { return a == "from the picker"; }),
        "from the picker")
        << inspect().dump();
    EXPECT_TRUE(inspect()["backstage"].is_null());
}

// A minimal 1×1 PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
    0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

class PicturePathJourney : public testing::Journey {
  protected:
    // The program starts with a file picker that cannot start.
    bool begin_without_picker() {
        stand_in_file_picker();
        return begin();
    }
    std::size_t images() {
        const Json r = command("document.inspect");
        return r["result"]["sheets"][0].value("images", std::size_t{0});
    }
};

// Insert › Pictures › Place over Cells › Browse… without a picker: the
// dialog says why and takes the path typed in its own box.
TEST_F(PicturePathJourney, BrowseWithoutAPickerTakesATypedPath) {
    make_home();
    const fs::path picture = home_ / "dot.png";
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    ASSERT_TRUE(begin_without_picker());
    ASSERT_TRUE(click("tab:Insert"));
    ASSERT_TRUE(click("ribbon:Insert a picture"));
    ASSERT_TRUE(click("menu:Place over Cells"));
    ASSERT_TRUE(wait_dialog("insertPicture")) << inspect().dump();
    ASSERT_TRUE(click("button:Browse\u2026"));
    ASSERT_TRUE(wait_widget("field:path")) << inspect().dump();
    const std::string reason = dialog_value("reason").get<std::string>();
    EXPECT_EQ(reason, "No file picker is available on this desktop; type the file's path below.");
    EXPECT_NE(testing::slurp(out_).find("The file picker (zenity) could not start"),
              std::string::npos)
        << "the reason is not in the log";
    keep_screenshot("picture_typed_path");
    ASSERT_TRUE(click("field:path"));
    type(picture.string());
    EXPECT_EQ(dialog_value("path"), picture.string());
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog("")) << inspect().dump();
    EXPECT_EQ(images(), 1u) << command("document.inspect").dump();
}

}  // namespace
}  // namespace calvix::app
#endif
