// The outline groups of a line map, and which of them Hide Detail and Show
// Detail act on.
#include "engine/helpers/outline_groups.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <tuple>

namespace calvix::engine {
namespace {

// Builds the map from {line, level, hidden} triples. A line not listed gets no record, which is
// different from a record with level 0.
model::LineMap levels(std::initializer_list<std::tuple<std::uint32_t, std::uint8_t, bool>> lines) {
    model::LineMap map;
    for (const auto& [line, level, hidden] : lines) {
        model::LineInfo info;
        info.outline = level;
        info.hidden = hidden;
        map[line] = info;
    }
    return map;
}

TEST(OutlineGroups, NestedRunsCloseInnermostFirst) {
    // Rows 3 to 7 (0-based 2 to 6) with levels 1, 1, 2, 2, 1.
    const auto map =
        levels({{2, 1, false}, {3, 1, false}, {4, 2, true}, {5, 2, true}, {6, 1, false}});
    const std::vector<OutlineGroup> expected = {{4, 5, 2, false, true}, {2, 6, 1, false, false}};
    EXPECT_EQ(outline_groups(map, false), expected);
}

TEST(OutlineGroups, AGapOrALineWithoutLevelSplitsEveryGroup) {
    const auto map = levels({{1, 2, true}, {2, 0, false}, {3, 1, true}, {5, 9, true}});
    const std::vector<OutlineGroup> expected = {
        {1, 1, 2, true, true}, {1, 1, 1, true, true}, {3, 3, 1, true, true}, {5, 5, 7, true, true},
        {5, 5, 6, true, true}, {5, 5, 5, true, true}, {5, 5, 4, true, true}, {5, 5, 3, true, true},
        {5, 5, 2, true, true}, {5, 5, 1, true, true}};
    EXPECT_EQ(outline_groups(map, true), expected);
    EXPECT_TRUE(outline_groups({}, true).empty());
}

TEST(OutlineGroups, SummaryLinesStayOnTheGrid) {
    // The summary line is last + 1 when the fourth value is false and first - 1 when it is true: 9
    // + 1 = 10 here, 5 - 1 = 4 below.
    EXPECT_EQ(summary_line({5, 9, 1, false}, 100), 10u);
    EXPECT_EQ(summary_line({5, 9, 1, true}, 100), 4u);
    EXPECT_EQ(summary_line({0, 9, 1, true}, 100), std::nullopt);
    // A grid of 100 lines ends at index 99, so 99 + 1 is off it.
    EXPECT_EQ(summary_line({5, 99, 1, false}, 100), std::nullopt);
}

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
    // kMax + 1 wraps to 0 in 32 bits, and 0 lies in 0 to kMax, so an unguarded addition would
    // answer true here.
    EXPECT_FALSE(group_summary_in_lines(OutlineGroup{10, kMax, 1, false}, 0, kMax));
}

}  // namespace
}  // namespace calvix::engine
