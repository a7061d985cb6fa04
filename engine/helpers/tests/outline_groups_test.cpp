// Which outline groups Hide Detail and Show Detail act on.
#include "engine/helpers/outline_groups.h"

#include <gtest/gtest.h>

#include <limits>

namespace calvix::engine {
namespace {

TEST(OutlineGroups, ContainmentAndSummaryLine) {
    const OutlineGroup below{5, 9, 1, false};  // summary row 10
    EXPECT_TRUE(group_summary_in_lines(below, 10, 12));
    EXPECT_FALSE(group_summary_in_lines(below, 6, 7));
    EXPECT_TRUE(group_contains_lines(below, 6, 7));
    EXPECT_TRUE(group_contains_lines(below, 5, 9));
    EXPECT_FALSE(group_contains_lines(below, 4, 7));

    const OutlineGroup above{5, 9, 1, true};  // summary row 4
    EXPECT_TRUE(group_summary_in_lines(above, 0, 4));
    EXPECT_FALSE(group_summary_in_lines(above, 10, 10));

    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    // At the sheet's edges the summary line would fall inside the group.
    EXPECT_FALSE(group_summary_in_lines(OutlineGroup{0, 3, 1, true}, 0, 10));
    EXPECT_FALSE(group_summary_in_lines(OutlineGroup{10, kMax, 1, false}, 0, kMax));
}

}  // namespace
}  // namespace calvix::engine
