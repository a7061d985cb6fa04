// The proximity test of ink strokes.
#include "engine/command_families/extra/objects/ink_shapes.h"

#include <gtest/gtest.h>

#include <limits>

namespace calvix::engine {
namespace {

// Checks that the tolerance is 15% of the box's smaller side, at least 1.2, and that being near
// means strictly less than it.
TEST(InkShapes, ToleranceAndStrictDistance) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(ink_tolerance(100, 4), 1.2f);
    EXPECT_FLOAT_EQ(ink_tolerance(100, 60), 9.0f);
    EXPECT_FLOAT_EQ(ink_tolerance(100, nan), 15.0f);
    EXPECT_FLOAT_EQ(ink_tolerance(nan, nan), 1.2f);
    const std::pair<float, float> points[] = {{50, 0}, {0, 60}};
    EXPECT_TRUE(stroke_passes_near(points, 0, 52, 100, 60));   // 8 < 9
    // Distance is taken to the stored points: the segment between them is only about 5.8 away
    // here.
    EXPECT_FALSE(stroke_passes_near(points, 0, 51, 100, 60));  // exactly 9: not near
    EXPECT_FALSE(stroke_passes_near(points, 100, 60, 100, 60));
    EXPECT_EQ(default_axis_title(), "Axis Title");
}

}  // namespace
}  // namespace calvix::engine
