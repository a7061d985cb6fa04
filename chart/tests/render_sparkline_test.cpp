// Tests of sparklines.
#include "chart/render/render_sparkline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "chart/tests/chart_fixture.h"

namespace calvix::chart {
namespace {

using model::SparklineKind;
using testing::all_of;

const Rgba kInk = Rgba::from_rgb(0x336699);

std::vector<PointValue> pts(std::initializer_list<double> values) {
    return testing::points_of(values);
}

// Passed through the helper above, a NaN stands for a missing value that breaks the line.
const double kGap = std::numeric_limits<double>::quiet_NaN();

// Each side is checked on its own against the limits, and 1 by 1 is still accepted. Data made up
// of gaps alone gives as little as no data.
TEST(Sparkline, SizesAndEmptyData) {
    EXPECT_TRUE(render_sparkline(SparklineKind::Line, pts({1, 2}), kInk, false, 0.5f, 10).empty());
    EXPECT_TRUE(
        render_sparkline(SparklineKind::Line, pts({1, 2}), kInk, false, 2'000'000, 10).empty());
    EXPECT_TRUE(render_sparkline(SparklineKind::Column, pts({}), kInk, false, 50, 10).empty());
    EXPECT_TRUE(render_sparkline(SparklineKind::Column, pts({kGap}), kInk, false, 50, 10).empty());
    EXPECT_FALSE(render_sparkline(SparklineKind::Column, pts({1}), kInk, false, 1, 1).empty());
}

// Covers the three ways a dot arises or stays away: a lone value, runs of one point, and markers
// switched on.
TEST(Sparkline, LineRunsAndMarkers) {
    // One value makes no line, so it is shown as a dot even though markers are off.
    const auto single = render_sparkline(SparklineKind::Line, pts({4}), kInk, false, 60, 20);
    ASSERT_EQ(single.size(), 1u);
    const auto& dot = std::get<CirclePrim>(single[0]);
    EXPECT_FLOAT_EQ(dot.center_x, 30);  // the horizontal centre
    EXPECT_FLOAT_EQ(dot.center_y, 10);  // t = 0.5 for a zero span
    EXPECT_FLOAT_EQ(dot.radius, 1.6f);

    const auto gapped =
        render_sparkline(SparklineKind::Line, pts({1, kGap, 3}), kInk, false, 60, 20);
    // The gap leaves two runs of one point each. Neither makes a line, and the dot for a lone
    // value applies to the data as a whole and not to each run, so nothing is drawn.
    EXPECT_TRUE(gapped.empty());
    const auto marked =
        render_sparkline(SparklineKind::Line, pts({1, kGap, 3}), kInk, true, 60, 20);
    EXPECT_EQ(all_of<CirclePrim>(marked).size(), 2u);
    EXPECT_TRUE(all_of<PolylinePrim>(marked).empty());

    // Equal values have a span of 0, and dividing by it would give NaN. They are placed halfway
    // instead, at 20 / 2 = 10.
    const auto flat = render_sparkline(SparklineKind::Line, pts({2, 2, 2}), kInk, false, 60, 20);
    const auto lines = all_of<PolylinePrim>(flat);
    ASSERT_EQ(lines.size(), 1u);
    for (const auto& [x, y] : lines[0]->points) EXPECT_FLOAT_EQ(y, 10);
    EXPECT_FLOAT_EQ(lines[0]->width, 1.25f);

    std::vector<PointValue> many(1'000, PointValue{true, 1});
    // Markers have their own limit: 1,000 values produce 500 dots.
    const auto dense = render_sparkline(SparklineKind::Line, many, kInk, true, 200, 20);
    EXPECT_EQ(all_of<CirclePrim>(dense).size(), 500u);
    // Markers come after the line.
    EXPECT_TRUE(std::holds_alternative<PolylinePrim>(dense.front()));

    std::vector<PointValue> long_run(10'000, PointValue{true, 1});
    const auto thinned = render_sparkline(SparklineKind::Line, long_run, kInk, false, 200, 20);
    // Every 6th point (10,000 / 2,000 + 1): 1,667 points.
    EXPECT_EQ(all_of<PolylinePrim>(thinned).at(0)->points.size(), 1'667u);
}

TEST(Sparkline, ColumnsAndWinLoss) {
    // Height 10: margin 1, inner height 8; height 40: margin 2, inner 36.
    const auto tall = render_sparkline(SparklineKind::Column, pts({3, 3}), kInk, false, 40, 40);
    const auto bars = all_of<RectPrim>(tall);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_FLOAT_EQ(bars[0]->y, 2);
    EXPECT_FLOAT_EQ(bars[0]->height, 36);  // equal positive values: full height
    // The range -1 to 1 puts the base in the middle of the inner height: 1 + 8 / 2 = 5. The
    // negative column hangs from there and the positive one stands on it.
    const auto small =
        render_sparkline(SparklineKind::Column, pts({-1, 0, 1}), kInk, false, 30, 10);
    const auto cols = all_of<RectPrim>(small);
    ASSERT_EQ(cols.size(), 3u);
    // Negative columns have a colour of their own and ignore the ink passed in.
    EXPECT_EQ(cols[0]->fill, kSparklineNegative);
    EXPECT_FLOAT_EQ(cols[1]->height, 0.5f);  // a zero column is a line at the base
    EXPECT_FLOAT_EQ(cols[0]->y, 5);
    EXPECT_FLOAT_EQ(cols[2]->y + cols[2]->height, 5);

    // A zero is neither a win nor a loss and draws nothing, whereas a column chart keeps a thin
    // line for it. So three values give two bars.
    const auto wl = render_sparkline(SparklineKind::WinLoss, pts({5, 0, -2}), kInk, false, 30, 10);
    const auto wins = all_of<RectPrim>(wl);
    ASSERT_EQ(wins.size(), 2u);
    EXPECT_FLOAT_EQ(wins[0]->y, 1);
    // Each bar fills half the inner height, 8 / 2 = 4: wins from 1 to 5, losses from 5 to 9.
    EXPECT_FLOAT_EQ(wins[0]->height, 4);
    EXPECT_FLOAT_EQ(wins[1]->y, 5);
    EXPECT_FLOAT_EQ(wins[1]->height, 4);  // magnitudes ignored
    EXPECT_EQ(wins[1]->fill, kSparklineNegative);
}

TEST(Sparkline, HostileValuesStayInside) {
    std::mt19937_64 rng(7);
    const double specials[] = {std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e308,
                               -1e308,
                               std::numeric_limits<double>::quiet_NaN(),
                               0};
    for (int round = 0; round < 20; ++round) {
        std::vector<PointValue> values;
        // The first round is far longer than the 64 units of width, to test the thinning. The
        // later ones have 0 to 299 values, so empty data may occur too.
        const std::size_t n = round == 0 ? 150'000 : rng() % 300;
        // The valid flag and the value are drawn independently, so infinities and NaN also arrive
        // marked as valid. Braces evaluate from left to right, which keeps the sequence the same
        // with every compiler.
        for (std::size_t i = 0; i < n; ++i)
            values.push_back({rng() % 5 != 0,
                              rng() % 3 ? specials[rng() % 6] : static_cast<double>(rng() % 100)});
        for (const auto kind :
             {SparklineKind::Line, SparklineKind::Column, SparklineKind::WinLoss}) {
            const float w = 64, h = 18;
            // Markers are on so that dots are produced as well. The returned vector is itself the
            // range of the loop, so it lives until the loop ends.
            for (const ChartPrimitive& p : render_sparkline(kind, values, kInk, true, w, h)) {
                std::visit(
                    [&](const auto& q) {
                        using T = std::decay_t<decltype(q)>;
                        if constexpr (std::is_same_v<T, PolylinePrim>) {
                            // Comparisons with NaN are false, so this check also fails for a point
                            // that is not a number, without a separate test.
                            for (const auto& [x, y] : q.points)
                                EXPECT_TRUE(x >= 0 && x <= w && y >= 0 && y <= h);
                        } else if constexpr (std::is_same_v<T, RectPrim>) {
                            EXPECT_TRUE(q.x >= 0 && q.x + q.width <= w && q.y >= 0 &&
                                        q.y + q.height <= h);
                        } else if constexpr (std::is_same_v<T, CirclePrim>) {
                            // The whole dot and not just its centre has to fit between the left
                            // and right edges, so dots at the ends of the data need room for their
                            // radius.
                            EXPECT_TRUE(q.center_x - q.radius >= 0 && q.center_x + q.radius <= w);
                        }
                    },
                    p);
            }
        }
    }
}

}  // namespace
}  // namespace calvix::chart
