// apps/calvix/tests/journey_format_cells_test.cpp — journeys through Format
// Cells opened by Ctrl+1: a size typed into the font page's size box, and
// the dialog's window opening at the same size every time.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class FormatCellsJourney : public testing::Journey {
  protected:
    // Opens Format Cells on its Font page by the keys and the page's tab.
    bool open_font_page() {
        press("ctrl+1");
        if (!wait_dialog("formatCells")) return false;
        return click("page:Font") && wait_widget("field:size").has_value();
    }
    // The font size A1 has, as the engine keeps it.
    double a1_size() {
        const Json r = agent_->request("cell.get", {{"cell", "A1"}});
        return r["result"]["style"]["font"].value("size", 0.0);
    }
};

// A size typed into the size box is the size given, whole or with a
// fraction; Enter applies it and confirms the dialog.
TEST_F(FormatCellsJourney, TypedSizeIsKeptOnEnter) {
    ASSERT_TRUE(begin());
    for (const auto& [typed, size] : {std::pair{"14", 14.0}, std::pair{"10.5", 10.5}}) {
        ASSERT_TRUE(open_font_page());
        ASSERT_TRUE(click("field:size"));
        type(typed);
        keep_screenshot(std::string("typed_") + typed);
        press("Return");
        ASSERT_TRUE(wait_dialog(""));
        EXPECT_EQ(a1_size(), size) << typed;
    }
}

// A size picked from the list is one of the listed sizes exactly.
TEST_F(FormatCellsJourney, PickedSizeIsAListedSize) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(open_font_page());
    ASSERT_TRUE(click("combo:size"));
    keep_screenshot("list");
    ASSERT_TRUE(click("item:size=20"));
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_EQ(a1_size(), 20.0);
}

// Each opening of a dialog shows it at the size it has, from the first
// frame it is seen in: not at the size of the dialog shown before it under
// the same window, not settling over its first frames.
TEST_F(FormatCellsJourney, DialogOpensAtTheSameSizeEachTime) {
    ASSERT_TRUE(begin());
    // The dialog's rectangle in the first frame that drew it.
    const auto first_drawn = [&]() -> Json {
        const Json s = until([&] { return inspect(); },
                             [](const Json& j) {
                                 for (const Json& w : j.value("widgets", Json::array()))
                                     if (w.value("name", "") == "dialog") return true;
                                 return false;
                             });
        for (const Json& w : s.value("widgets", Json::array()))
            if (w.value("name", "") == "dialog") return w["rect"];
        return Json();
    };
    const auto settled = [&]() -> Json {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const auto r = wait_widget("dialog");
        return r ? Json{r->x, r->y, r->width, r->height} : Json();
    };
    std::vector<Json> rects;
    for (const std::string opener : {"defineName", "formatCells", "defineName", "formatCells"}) {
        if (opener == "defineName") {
            // A click on the tab already shown would fold the ribbon away.
            if (!widget("ribbon:Define Name")) ASSERT_TRUE(click("tab:Formulas"));
            ASSERT_TRUE(click("ribbon:Define Name"));
        } else {
            press("ctrl+1");
        }
        rects.push_back(first_drawn());
        rects.push_back(settled());
        EXPECT_EQ(rects[rects.size() - 2], rects.back()) << opener << " moved after opening";
        keep_screenshot(opener + std::to_string(rects.size()));
        press("Escape");
        ASSERT_TRUE(wait_dialog(""));
    }
    EXPECT_EQ(rects[0], rects[4]) << "Define Name opened at two sizes";
    EXPECT_EQ(rects[2], rects[6]) << "Format Cells opened at two sizes";
}

}  // namespace
}  // namespace calvix::app
#endif
