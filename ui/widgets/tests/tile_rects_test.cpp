// Tiled document windows and arc points.
#include "ui/widgets/tile_rects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace calvix::ui {
namespace {

TEST(TileRects, OneFourAndFiveWindows) {
    const TileRect area{10, 20, 600, 400};
    EXPECT_EQ(tile_rects(area, 1), (std::vector<TileRect>{area}));
    EXPECT_EQ(
        tile_rects(area, 4),
        (std::vector<TileRect>{
            {10, 20, 300, 200}, {310, 20, 300, 200}, {10, 220, 300, 200}, {310, 220, 300, 200}}));
    // Three columns in two rows; the last row's two windows share the width.
    EXPECT_EQ(tile_rects(area, 5), (std::vector<TileRect>{{10, 20, 200, 200},
                                                          {210, 20, 200, 200},
                                                          {410, 20, 200, 200},
                                                          {10, 220, 300, 200},
                                                          {310, 220, 300, 200}}));
    EXPECT_TRUE(tile_rects(area, 0).empty());
}

TEST(ArcPoints, RunFromTheStartAngleToTheEndAngleClockwiseFromUp) {
    const double pi = std::numbers::pi;
    const auto pts = arc_points({100, 100}, 50, 2, 0, pi / 2, 4, 0, 4);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_NEAR(pts.front().x, 100, 1e-9);  // straight above the centre
    EXPECT_NEAR(pts.front().y, 0, 1e-9);
    EXPECT_NEAR(pts.back().x, 200, 1e-9);  // a quarter turn clockwise: to the right
    EXPECT_NEAR(pts.back().y, 100, 1e-9);
    EXPECT_NEAR(pts[2].x, 100 + 100 * std::sin(pi / 4), 1e-9);
    const auto middle = arc_points({0, 0}, 1, 1, 0, pi, 4, 1, 2);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_NEAR(middle[1].x, 1, 1e-9);
    EXPECT_NEAR(middle[1].y, 0, 1e-9);
}

}  // namespace
}  // namespace calvix::ui
