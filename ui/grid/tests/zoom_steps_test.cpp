// Zoom presets and the zoom animation step.
#include "ui/grid/zoom_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace calvix::ui::grid {
namespace {

// Checks the zoom arithmetic against exact percentages: choosing the next preset, filtering
// presets by direction, and easing one frame toward a target. The functions under test keep no
// state, so the cases do not depend on their order.
TEST(ZoomStepsTest, Steps) {
    struct Case {
        std::uint16_t current;
        bool in;
        std::uint16_t next;
    };
    // 97 in and 104 out both stop at 100 although it is less than 5 % away, while 119 in passes
    // over 120 for being that close and lands on 140.
    const std::vector<Case> cases{
        {100, true, 120},  {100, false, 85}, {400, true, 400}, {10, false, 10},  {5, true, 12},
        {500, false, 340}, {97, true, 100},  {99, false, 85},  {119, true, 140}, {104, true, 120},
        {104, false, 100}, {124, true, 140}, {96, true, 100},  {0, false, 10},   {65535, true, 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom_step(c.current, c.in), c.next) << c.current << (c.in ? " in" : " out");
}

TEST(ZoomStepsTest, Candidates) {
    EXPECT_EQ(zoom_candidates(zoom_presets(), true, 280), (std::vector<std::uint16_t>{340, 400}));
    EXPECT_EQ(zoom_candidates(zoom_presets(), false, 15), (std::vector<std::uint16_t>{10, 12}));
    EXPECT_TRUE(zoom_candidates(zoom_presets(), false, 10).empty());
}

TEST(ZoomStepsTest, Ease) {
    struct Case {
        std::uint16_t shown, target;
        float fraction;
        std::uint16_t result;
    };
    // Easing is geometric: halfway from 200 to 100 is 200 × 0.5^0.5 ≈ 141, not 150. A fraction of
    // 0 still moves by 1.
    const std::vector<Case> cases{
        {100, 200, 1, 200}, {100, 200, 0, 101},  {200, 100, 0.5f, 141}, {150, 150, 0.3f, 150},
        {100, 200, 7, 200}, {100, 200, -3, 101}, {200, 100, 0, 199},    {0, 100, 1, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ease_zoom(c.shown, c.target, c.fraction), c.result)
            << c.shown << "→" << c.target << " @" << c.fraction;
}

}  // namespace
}  // namespace calvix::ui::grid
