// Moving an object within its list: by one place or all the way, at both
// ends and past the end.
#include "engine/command_families/extra/objects/stacking_order.h"

#include <gtest/gtest.h>

#include "model/objects/chart.h"

namespace calvix::engine {
namespace {

TEST(StackingOrder, MovesWithinTheList) {
    using List = std::vector<int>;
    const struct {
        List list;
        std::size_t index;
        bool forward, all_the_way;
        List expected;
    } cases[] = {
        {{0, 1, 2}, 0, true, false, {1, 0, 2}},
        {{0, 1, 2}, 0, true, true, {1, 2, 0}},
        {{0, 1, 2}, 2, false, false, {0, 2, 1}},
        {{0, 1, 2}, 2, false, true, {2, 0, 1}},
        {{0, 1, 2}, 1, true, false, {0, 2, 1}},
        {{0, 1, 2}, 1, false, false, {1, 0, 2}},
        // The front element forward, the back element backward: no change.
        {{0, 1, 2}, 2, true, false, {0, 1, 2}},
        {{0, 1, 2}, 2, true, true, {0, 1, 2}},
        {{0, 1, 2}, 0, false, false, {0, 1, 2}},
        {{0, 1, 2}, 0, false, true, {0, 1, 2}},
        {{7}, 0, true, true, {7}},
        {{7}, 0, false, false, {7}},
        // An index at or past the end changes nothing.
        {{0, 1, 2}, 3, true, false, {0, 1, 2}},
        {{0, 1, 2}, 99, false, true, {0, 1, 2}},
        {{}, 0, true, true, {}},
    };
    for (const auto& c : cases) {
        List list = c.list;
        move_in_stacking_order(list, c.index, c.forward, c.all_the_way);
        EXPECT_EQ(list, c.expected) << c.index << c.forward << c.all_the_way;
    }
}

TEST(StackingOrder, ObjectsKeepEveryField) {
    std::vector<model::Chart> charts(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        charts[i].id = 10 + i;
        charts[i].title = "chart " + std::to_string(i);
    }
    const model::Chart moved = charts[0];
    move_in_stacking_order(charts, 0, true, true);
    EXPECT_EQ(charts[2], moved);
    EXPECT_EQ(charts[0].id, 11u);
    EXPECT_EQ(charts[1].id, 12u);
}

}  // namespace
}  // namespace calvix::engine
