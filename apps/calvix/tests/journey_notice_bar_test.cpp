// apps/calvix/tests/journey_notice_bar_test.cpp — a workbook opened with an
// import note shows the notice bar above the formula bar, which moves the
// grid down: the points the program gives for cells follow it, so a click
// aimed at a cell lands on that cell.
#if CALVIX_TEST_X11
#include <filesystem>
#include <fstream>
#include <set>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;
namespace fs = std::filesystem;

class NoticeBarJourney : public testing::Journey {
  protected:
    // A workbook file whose opening raises an import note: the program's
    // own JSON form of a blank workbook with a cell below the grid's last
    // row, which the open drops and says so.
    fs::path write_noted_workbook() {
        const fs::path blank = home_ / "blank.json";
        EXPECT_TRUE(command("file.saveAs", {{"path", blank.string()}}).value("ok", false));
        Json book = Json::parse(testing::slurp(blank), nullptr, false);
        EXPECT_TRUE(book.is_object());
        if (!book.is_object()) return {};
        Json& cells = book["sheets"][0]["cells"];
        cells["bands"]["16384"] = {{"rows",
                                    {{"1048576",
                                      {{"0",
                                        {{"value", {{"t", "Text"}, {"v", "below the grid"}}},
                                         {"formula", nullptr},
                                         {"style", 0}}}}}}}};
        cells["len"] = 1;
        const fs::path noted = home_ / "noted.json";
        std::ofstream(noted) << book.dump();
        return noted;
    }
};

TEST_F(NoticeBarJourney, ACellClickedWhereTheProgramPutsItIsThatCell) {
    stand_in_file_picker();
    ASSERT_TRUE(begin());
    const auto before = cell_point("G1");
    ASSERT_TRUE(before);
    const float top_before = inspect()["grid"][1].get<float>();
    const fs::path noted = write_noted_workbook();
    ASSERT_FALSE(noted.empty());
    const std::set<unsigned long> first_only = window_ids();

    // File › Open › Browse…, the path typed where no picker starts.
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("file:Open"));
    ASSERT_TRUE(click("file:Browse\u2026"));
    ASSERT_TRUE(wait_dialog("filePath"));
    ASSERT_TRUE(wait_widget("field:path"));
    type(noted.string());
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    // The bar pushes the grid down.
    const Json moved =
        until([&] { return inspect(); },
              [&](const Json& s) {
                  return s["grid"].is_array() && s["grid"][1].get<float>() > top_before + 20;
              });
    ASSERT_TRUE(moved["grid"].is_array()) << moved.dump().substr(0, 400);
    const float top = moved["grid"][1].get<float>();
    ASSERT_GT(top, top_before + 20) << "no notice bar came up";
    // The saved blank workbook stays: the opened one has a window of its
    // own, where the person goes on.
    const auto opened = new_window(first_only);
    ASSERT_TRUE(opened) << "the opened workbook got no window";
    ASSERT_TRUE(aim_at_window(*opened));
    {
        const auto [name, authority] = display();
        testing::XDisplay x(name, authority);
        keep_screen_image(x.capture(*opened), "notice");
    }

    // G1's point moved with it: inside the grid, a row's height further down.
    const auto at = cell_point("G1");
    ASSERT_TRUE(at);
    EXPECT_GT(at->second, top) << "G1's point lies above the grid";
    EXPECT_NEAR(at->second - before->second, top - top_before, 0.5);

    // A click there takes G1, and typing fills it.
    ASSERT_TRUE(click_cell("G1"));
    type("7");
    press("Return");
    EXPECT_EQ(cell("G1"), Json(7)) << inspect().dump().substr(0, 400);
}

}  // namespace
}  // namespace calvix::app
#endif
