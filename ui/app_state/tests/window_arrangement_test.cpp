// The four window arrangements over a work area.
#include "ui/app_state/window_arrangement.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

using Rects = std::vector<TileRect>;

// Three windows tile as two columns over two rows, and the lone window of the last row takes the
// full 1200 width. Cascaded windows step by 30 each way and share one size that leaves room for
// the steps: 1200 - 2 * 30 = 1140 wide, 900 - 2 * 30 = 840 high.
TEST(WindowArrangement, EachModeOverTheArea) {
    const TileRect area{0, 0, 1200, 900};
    const struct {
        const char* mode;
        std::size_t n;
        Rects want;
    } cases[] = {
        {"tiled", 3, {{0, 0, 600, 450}, {600, 0, 600, 450}, {0, 450, 1200, 450}}},
        {"horizontal", 3, {{0, 0, 1200, 300}, {0, 300, 1200, 300}, {0, 600, 1200, 300}}},
        {"vertical", 3, {{0, 0, 400, 900}, {400, 0, 400, 900}, {800, 0, 400, 900}}},
        {"cascade", 3, {{0, 0, 1140, 840}, {30, 30, 1140, 840}, {60, 60, 1140, 840}}},
        {"cascade", 1, {area}},
        {"Tiled", 1, {area}},  // an unknown mode tiles
        {"vertical", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arranged_window_rects(c.mode, area, c.n), c.want) << c.mode;
}

TEST(WindowArrangement, ALongCascadeStaysInsideTheArea) {
    const TileRect area{0, 0, 1200, 900};
    const Rects rects = arranged_window_rects("cascade", area, 100);
    // Stops the test on a wrong count, since back() on an empty list is undefined. Unshrunk steps
    // of 30 would put the hundredth window at 99 * 30 = 2970.
    ASSERT_EQ(rects.size(), 100u);
    const TileRect& last = rects.back();
    EXPECT_NEAR(last.x + last.width, 1200, 1e-9);
    EXPECT_NEAR(last.y + last.height, 900, 1e-9);
    EXPECT_NEAR(last.width, 600, 1e-9);
    EXPECT_NEAR(last.height, 450, 1e-9);
}

}  // namespace
}  // namespace calvix::ui
