// chart/tests/arc_points_test.cpp — points along an arc, clockwise from up.
#include "chart/view/arc_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace calvix::chart {
namespace {

TEST(ArcPoints, RunFromTheStartAngleToTheEndAngleClockwiseFromUp) {
    const double pi = std::numbers::pi;
    const auto pts = arc_points({100, 100}, 50, 2, 0, pi / 2, 4, 0, 4);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_NEAR(pts.front().first, 100, 1e-4);  // straight above the centre
    EXPECT_NEAR(pts.front().second, 0, 1e-4);
    EXPECT_NEAR(pts.back().first, 200, 1e-4);  // a quarter turn clockwise: to the right
    EXPECT_NEAR(pts.back().second, 100, 1e-4);
    EXPECT_NEAR(pts[2].first, 100 + 100 * std::sin(pi / 4), 1e-4);
    const auto middle = arc_points({0, 0}, 1, 1, 0, pi, 4, 1, 2);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_NEAR(middle[1].first, 1, 1e-6);
    EXPECT_NEAR(middle[1].second, 0, 1e-6);
    EXPECT_TRUE(arc_points({0, 0}, 1, 1, 0, pi, 0, 0, 0).empty());
    EXPECT_TRUE(arc_points({0, 0}, 1, 1, 0, pi, 4, 3, 2).empty());
}

}  // namespace
}  // namespace calvix::chart
