// The visible dashes of a dashed outline: cut to the clip, as many as the
// visible length holds, and laid from the outline's corner so a scroll
// carries them along with the cells.
#include "ui/grid/interact/dashed_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace calvix::ui::grid {
namespace {

// A whole column's height at 80 %: 1,048,576 rows of 20 sheet pixels.
constexpr double kColumnHeight = 1048576.0 * 20 * 0.8;

TEST(DashedOutline, OnlyTheVisibleStretchIsCutIntoDashes) {
    const OutlineEdge down{false, 10, 10 + kColumnHeight, 300, 64};
    const DashPattern pattern{4, 4, 0};
    struct Case {
        double lo, hi;
    };
    for (const Case c : {Case{0, 800}, Case{0, 1600}, Case{9'000'000, 9'000'800},
                         Case{kColumnHeight - 790, kColumnHeight + 10}}) {
        const std::vector<DashSpan> dashes = visible_dashes(down, c.lo, c.hi, pattern);
        const double seen = std::min(c.hi, 10 + kColumnHeight) - std::max(c.lo, 10.0);
        EXPECT_GE(dashes.size(), static_cast<std::size_t>(seen / 8) - 1) << c.lo;
        EXPECT_LE(dashes.size(), static_cast<std::size_t>(seen / 8) + 2) << c.lo;
        for (const DashSpan& d : dashes) {
            EXPECT_GE(d.from, std::max(c.lo, 10.0));
            EXPECT_LE(d.to, c.hi);
            EXPECT_GT(d.to, d.from);  // the edge runs down
            EXPECT_LE(d.to - d.from, 4.0 + 1e-9);
        }
    }
    // Out of the clip, or without a pattern, nothing.
    EXPECT_TRUE(visible_dashes(down, -500, 0, pattern).empty());
    EXPECT_TRUE(visible_dashes(down, 0, 800, DashPattern{0, 4, 0}).empty());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(visible_dashes(OutlineEdge{false, 10, nan, 0, 0}, 0, 800, pattern).empty());
}

// The same stretch of an edge seen before and after a scroll of `by`
// points: the dashes that lie wholly inside both views are the same ones,
// moved by `by`.
void expect_carried(const OutlineEdge& edge, double by, double lo, double hi) {
    const DashPattern pattern{4, 4, 2.5};
    OutlineEdge scrolled = edge;
    scrolled.from -= by;
    scrolled.to -= by;
    const std::vector<DashSpan> before = visible_dashes(edge, lo + by, hi + by, pattern);
    const std::vector<DashSpan> after = visible_dashes(scrolled, lo, hi, pattern);
    std::size_t matched = 0;
    for (const DashSpan& a : after) {
        if (std::abs(std::abs(a.to - a.from) - 4) > 1e-6) continue;  // cut by the clip
        bool found = false;
        for (const DashSpan& b : before)
            found = found ||
                    (std::abs(b.from - by - a.from) < 1e-6 && std::abs(b.to - by - a.to) < 1e-6);
        EXPECT_TRUE(found) << "a dash at " << a.from << " after scrolling " << by;
        ++matched;
    }
    EXPECT_GT(matched, 80u);
}

TEST(DashedOutline, AScrollCarriesTheDashesWithTheCells) {
    const OutlineRect column{40, 100, 104, 100 + kColumnHeight};
    const std::array<OutlineEdge, 4> edges = outline_edges(column);
    // Down the right edge, from the top; and up the left edge, whose start
    // lies a whole column's length and more along the outline.
    for (const double by : {16.0, 333.5, 5'000'000.25}) {
        expect_carried(edges[1], by, 0, 800);
        expect_carried(edges[3], by, 0, 800);
    }
}

TEST(DashedOutline, ThePatternRunsOnRoundTheCornersClockwise) {
    const std::array<OutlineEdge, 4> e = outline_edges(OutlineRect{0, 0, 10, 6});
    EXPECT_TRUE(e[0].horizontal && !e[1].horizontal && e[2].horizontal && !e[3].horizontal);
    EXPECT_EQ(e[0].along, 0);
    EXPECT_EQ(e[1].along, 10);
    EXPECT_EQ(e[2].along, 16);
    EXPECT_EQ(e[3].along, 26);
    // The bottom runs right to left, the left edge bottom to top.
    EXPECT_EQ(e[2].from, 10);
    EXPECT_EQ(e[3].from, 6);
    // 4 on and 3 off from the top-left corner, the outline's 32 points
    // round: on over [0,4], [7,11], [14,18], [21,25], [28,32].
    const std::vector<DashSpan> expected[4] = {
        {{0, 4}, {7, 10}},  // the top, 0 to 10
        {{0, 1}, {4, 6}},   // the right, 10 to 16 down from y 0
        {{10, 8}, {5, 1}},  // the bottom, 16 to 26 leftwards from x 10
        {{4, 0}}};          // the left, 26 to 32 up from y 6
    for (int i = 0; i < 4; ++i) {
        const auto dashes = visible_dashes(e[i], -100, 100, DashPattern{4, 3, 0});
        ASSERT_EQ(dashes.size(), expected[i].size()) << "edge " << i;
        for (std::size_t k = 0; k < dashes.size(); ++k) {
            EXPECT_DOUBLE_EQ(dashes[k].from, expected[i][k].from) << "edge " << i;
            EXPECT_DOUBLE_EQ(dashes[k].to, expected[i][k].to) << "edge " << i;
        }
    }
}

TEST(DashedOutline, TheMarchMovesEveryDashForwardAlongTheOutline) {
    const std::array<OutlineEdge, 4> e = outline_edges(OutlineRect{0, 0, 100, 60});
    for (const OutlineEdge& edge : e) {
        const auto still = visible_dashes(edge, -1000, 1000, DashPattern{4, 4, 0});
        const auto moved = visible_dashes(edge, -1000, 1000, DashPattern{4, 4, 1});
        const double forward = edge.to > edge.from ? 1 : -1;
        // A dash wholly inside the edge in both: one point on.
        std::size_t checked = 0;
        for (const DashSpan& m : moved) {
            if (std::abs(std::abs(m.to - m.from) - 4) > 1e-9) continue;
            for (const DashSpan& s : still)
                if (std::abs(std::abs(s.to - s.from) - 4) < 1e-9 &&
                    std::abs(s.from + forward - m.from) < 1e-9)
                    ++checked;
        }
        EXPECT_GE(checked, 5u);
    }
}

}  // namespace
}  // namespace calvix::ui::grid
