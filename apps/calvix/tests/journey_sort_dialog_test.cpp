// apps/calvix/tests/journey_sort_dialog_test.cpp — the Sort dialog over a
// list with a long header: each level's row keeps every control inside the
// dialog, the header shortened in its box and whole on hover, and the
// level's remove button works.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;
using testing::Rect;

class SortDialogJourney : public testing::Journey {
  protected:
    static bool inside(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y &&
               inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    std::size_t levels() {
        const Json l = dialog_value("levels");
        return l.is_array() ? l.size() : 0;
    }
};

TEST_F(SortDialogJourney, ALongHeaderIsShortenedAndTheRowKeepsItsRemoveButton) {
    ASSERT_TRUE(begin());
    const std::string header = "Quarterly revenue of the northern region";  // 40 characters
    ASSERT_EQ(header.size(), 40u);
    set("A1", header);
    set("B1", "Units");
    for (const auto& [ref, value] :
         {std::pair{"A2", "3"}, {"A3", "1"}, {"A4", "2"}, {"B2", "30"}, {"B3", "10"}, {"B4", "20"}})
        set(ref, value);
    ASSERT_TRUE(click_cell("A2"));
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Custom Sort"));
    ASSERT_TRUE(wait_dialog("sort"));
    ASSERT_TRUE(click("button:Add Level"));
    ASSERT_EQ(levels(), 2u);
    next_frame();
    keep_screenshot("two-levels");

    const auto dialog = widget("dialog");
    ASSERT_TRUE(dialog);
    for (const std::string level : {"0", "1"}) {
        const auto column = widget("combo:sortBy" + level);
        const auto on = widget("combo:sortOn" + level);
        const auto remove = widget("button:removeLevel" + level);
        ASSERT_TRUE(column && on) << level;
        ASSERT_TRUE(remove) << "level " << level << " has no remove button drawn";
        EXPECT_TRUE(inside(*column, *dialog)) << level;
        EXPECT_TRUE(inside(*remove, *dialog)) << "level " << level << "'s remove button is cut";
        EXPECT_LE(column->x + column->width, on->x) << level;
        EXPECT_GE(remove->x, on->x + on->width) << level;
    }

    // The first level's box shows the header shortened; on hover, whole.
    ASSERT_TRUE(hover("combo:sortBy0"));
    ASSERT_TRUE(wait_widget("tooltip"));
    next_frame();
    const auto texts = widgets_named("tooltip:");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().first, "A: " + header) << "the header shown whole on hover";
    keep_screenshot("hover");

    // The second level's remove button takes it away.
    ASSERT_TRUE(click("button:removeLevel1"));
    EXPECT_EQ(levels(), 1u);
}

}  // namespace
}  // namespace calvix::app
#endif
