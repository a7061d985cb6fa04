// ui/toolkit/tests/widget_map_test.cpp — the widget map over several frames:
// each frame's names and places come back as noted, whatever names the
// frames before held, a name noted twice keeps its last place, and a name
// given in two parts is the two joined.
#include "ui/toolkit/widget_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calvix::ui::toolkit {
namespace {

std::vector<std::string> names(const std::vector<WidgetPlace>& places) {
    std::vector<std::string> out;
    for (const WidgetPlace& p : places) out.push_back(p.name);
    return out;
}

TEST(WidgetMap, EachFrameGivesBackItsOwnNamesAfterFramesOfOthers) {
    const std::vector<std::vector<std::string>> frames = {
        {"ribbon:home.bold", "ribbon:home.italic", "tab:Home"},
        {"a", "ribbon:a much longer name than any before it", "b", "c", "d"},
        {"ribbon:home.bold"},
        {},
        {"x", "ribbon:home.bold", "ribbon:home.italic", "tab:Home", "y", "z"},
        {"ribbon:home.bold", "ribbon:home.italic", "tab:Home"},
    };
    WidgetMap map;
    for (const auto& frame : frames) {
        float x = 0;
        for (const std::string& name : frame) map.note(name, x++, 1, 2, 3);
        EXPECT_EQ(names(map.this_frame()), frame);
        map.next_frame();
        EXPECT_EQ(names(map.last_frame()), frame);
        ASSERT_EQ(map.last_frame().size(), frame.size());
        for (std::size_t i = 0; i < frame.size(); ++i)
            EXPECT_EQ(map.last_frame()[i].x, static_cast<float>(i)) << frame[i];
        EXPECT_TRUE(map.this_frame().empty());
    }
}

TEST(WidgetMap, TwoPartNamesJoinAndANameNotedTwiceKeepsItsLastPlace) {
    WidgetMap map;
    for (int frame = 0; frame < 3; ++frame) {
        map.note("ribbon:", "home.bold", 1, 0, 0, 0);
        map.note("menu:", "Paste Special...", 2, 0, 0, 0);
        map.note("ribbon:home.bold", 3, 0, 0, 0);  // the first, noted again
        map.note("ribbon:", "home.bol", 4, 0, 0, 0);
        map.note("ribbon:home", ".bold", 5, 0, 0, 0);  // the first again, split elsewhere
        map.next_frame();
        const std::vector<std::string> expected = {"menu:Paste Special...", "ribbon:home.bol",
                                                   "ribbon:home.bold"};
        EXPECT_EQ(names(map.last_frame()), expected);
        EXPECT_EQ(map.last_frame()[2].x, 5);
    }
}

}  // namespace
}  // namespace calvix::ui::toolkit
