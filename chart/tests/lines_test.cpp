// Tests of polyline decimation, series lines and markers.
#include "chart/render/lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/tests/chart_fixture.h"

namespace calvix::chart {
namespace {

using testing::all_of;
using testing::Drawing;

const Rgba kBlue = Rgba::from_rgb(0x0000FF);

// Builds series points from plain pairs. A point is marked as a gap when its y is not finite; x is
// stored unchecked.
std::vector<GappedPoint> gapped(std::initializer_list<std::pair<float, float>> pts) {
    std::vector<GappedPoint> out;
    for (auto [x, y] : pts) out.push_back({std::isfinite(y), x, y});
    return out;
}

// 100 points fall into each of the 100 columns one unit wide. At most four survive per column,
// about 400 in all, and the bound of 404 leaves room for one more column.
TEST(DecimatePolyline, KeepsFirstLowestHighestLastPerColumn) {
    std::vector<ChartPoint> pts;
    for (int i = 0; i < 10'000; ++i) {
        const float x = static_cast<float>(i) * 100.0f / 10'000.0f;
        pts.emplace_back(x, std::sin(static_cast<float>(i) * 0.37f) * 50.0f);
    }
    // 10,000 points exceed the budget of 2,000, which starts the bucketing. The 400 or so left are
    // far below 4 × 2,000, so the second thinning by position must not happen; the lower bound of
    // 300 checks that.
    const auto out = decimate_polyline(pts, 2'000);
    EXPECT_LE(out.size(), 404u);
    EXPECT_GT(out.size(), 300u);  // not thinned further
    EXPECT_EQ(out.front(), pts.front());
    EXPECT_EQ(out.back(), pts.back());
    // Within the first column the extremes survive.
    float lo = 1e9f, hi = -1e9f;
    // The exact comparison of heights further down works because decimation picks from the input
    // points and computes no new ones.
    for (const auto& p : pts)
        if (p.first < 1.0f) lo = std::min(lo, p.second), hi = std::max(hi, p.second);
    bool has_lo = false, has_hi = false;
    for (const auto& p : out) {
        if (p.first < 1.0f && p.second == lo) has_lo = true;
        if (p.first < 1.0f && p.second == hi) has_hi = true;
    }
    EXPECT_TRUE(has_lo);
    EXPECT_TRUE(has_hi);
}

TEST(DecimatePolyline, BucketsWithCoincidingIndexes) {
    // Budget 1 forces bucketing. Column 0: first is lowest (3 points);
    // column 1: a single point; column 2: first lowest, last highest (2).
    const std::vector<ChartPoint> pts{{0.1f, 1}, {0.2f, 5}, {0.3f, 3}, {1.5f, 2},
                                      {2.1f, 0}, {2.2f, 1}, {2.3f, 9}};
    // Bucketing leaves (0.1, 1), (0.2, 5), (0.3, 3), (1.5, 2), (2.1, 0) and (2.3, 9). With k = 4
    // the indexes 0 and 4 stay, which are (0.1, 1) and (2.1, 0).
    const auto out = decimate_polyline(pts, 1);
    // 6 points exceed 4 × budget, so every k-th point is kept, k = 6/2 + 1 = 4,
    // and the last point is appended.
    EXPECT_EQ(out, (std::vector<ChartPoint>{{0.1f, 1}, {2.1f, 0}, {2.3f, 9}}));
    // Seven points exceed a budget of 2, so bucketing still runs, but the six left are within 4 ×
    // 2 = 8 and none is thinned. Just (2.2, 1) goes, being neither first, last, lowest nor highest
    // in its column.
    const auto wide = decimate_polyline(pts, 2);
    EXPECT_EQ(wide, (std::vector<ChartPoint>{
                        {0.1f, 1}, {0.2f, 5}, {0.3f, 3}, {1.5f, 2}, {2.1f, 0}, {2.3f, 9}}));
    const std::vector<ChartPoint> few{{0, 0}, {0.5f, 3}};
    EXPECT_EQ(decimate_polyline(few, 2), few);
}

TEST(DecimatePolyline, ThinsDenseZigzagsToTheBudget) {
    // Every point its own column and alternating: nothing merges, so the
    // result must be thinned to at most 2 × budget + 1 points.
    std::vector<ChartPoint> pts;
    for (int i = 0; i < 100'000; ++i)
        pts.emplace_back(static_cast<float>(i), (i % 2) ? 1.0f : 0.0f);
    // Here k = 100,000 / 4,000 + 1 = 26, which keeps 3,847 points, and the last one is appended
    // since 99,999 is no multiple of 26. Thinning goes by position and not by height, so the test
    // asks for the count and both ends.
    const auto out = decimate_polyline(pts, 2'000);
    EXPECT_LE(out.size(), 4'001u);
    EXPECT_EQ(out.front(), pts.front());
    EXPECT_EQ(out.back(), pts.back());
}

// The two gaps leave runs of 2, 1 and 3 points. The lone point at x = 3 makes no line, so two
// polylines come out, in the order of the data.
TEST(DrawSeriesLine, GapsSplitRunsAndSinglePointsDrawNothing) {
    Drawing d;
    const float nan = std::nanf("");
    draw_series_line(d.canvas,
                     gapped({{0, 1}, {1, 2}, {2, nan}, {3, 4}, {4, nan}, {5, 5}, {6, 6}, {7, 7}}),
                     kBlue, 2.25f, LineOptions{});
    const auto lines = all_of<PolylinePrim>(d.list);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points.size(), 2u);
    EXPECT_EQ(lines[1]->points.size(), 3u);
    EXPECT_EQ(lines[1]->color, kBlue);
    EXPECT_FLOAT_EQ(lines[1]->width, 2.25f);
    EXPECT_FALSE(lines[1]->dashed);
}

TEST(DrawSeriesLine, SmoothingSubdividesAndStaysInTheClip) {
    Drawing d;
    LineOptions opt{true, 0, 0, 100, 50};
    // A spike that a spline would carry above y = 0 and below y = 50.
    draw_series_line(d.canvas, gapped({{0, 50}, {50, 0}, {100, 50}}), kBlue, 2, opt);
    // Two segments of 100 steps each share their joint: 2 × 100 + 1 = 201 points.
    const auto lines = all_of<PolylinePrim>(d.list);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->points.size(), 201u);
    for (const auto& [x, y] : lines[0]->points) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 100);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 50);
    }
    // Index 100 is the joint between the segments, so the curve must pass exactly through the data
    // point there and not merely near it.
    EXPECT_EQ(lines[0]->points[100], (ChartPoint{50, 0}));
    EXPECT_EQ(lines[0]->points.back(), (ChartPoint{100, 50}));

    // Unsmoothed lines are not clamped; two smoothed points stay two.
    Drawing plain;
    // The options still ask for smoothing and still carry the clip. With two points there is no
    // curve to build, so the points pass through untouched, even those outside the clip.
    draw_series_line(plain.canvas, gapped({{-10, 80}, {200, -5}}), kBlue, 2, opt);
    EXPECT_EQ(all_of<PolylinePrim>(plain.list).at(0)->points,
              (std::vector<ChartPoint>{{-10, 80}, {200, -5}}));
}

// At the 100 steps a segment seen above, 2,999 segments would give 299,901 points. Long runs
// therefore have to be subdivided less or decimated to stay within 4,000.
TEST(DrawSeriesLine, SmoothedLongRunsStayBounded) {
    Drawing d;
    std::vector<GappedPoint> pts;
    for (int i = 0; i < 3'000; ++i) pts.push_back({true, static_cast<float>(i) * 0.1f, 5});
    draw_series_line(d.canvas, pts, kBlue, 2, LineOptions{true, 0, 0, 300, 10});
    const auto lines = all_of<PolylinePrim>(d.list);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0]->points.size(), 4'000u);
}

// In cells of 2 units the first two points share a cell: 10.2 / 2 and 11.9 / 2 both round down to
// 5, as do 10.9 / 2 and 11.1 / 2. The earlier one wins, the third has its own cell and the gap
// draws nothing.
TEST(DrawMarkers, OnePerCellAndCapped) {
    Drawing d;
    draw_markers(d.canvas, gapped({{10.2f, 10.9f}, {11.9f, 11.1f}, {14, 10}, {20, std::nanf("")}}),
                 3.5f, kBlue);
    const auto circles = all_of<CirclePrim>(d.list);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_FLOAT_EQ(circles[0]->center_x, 10.2f);
    EXPECT_FLOAT_EQ(circles[0]->radius, 3.5f);
    EXPECT_EQ(circles[0]->fill, kBlue);
    ASSERT_TRUE(circles[0]->stroke.has_value());
    EXPECT_EQ(circles[0]->stroke->color, Rgba::from_rgb(0xFFFFFF));
    EXPECT_FLOAT_EQ(circles[0]->stroke->width, 0.75f);

    Drawing many;
    std::vector<GappedPoint> pts;
    // Steps of 2 in x keep the points in separate cells, so the cap and not the merging limits the
    // count. A y of 1e30 is beyond the range of a 64-bit integer, where a direct conversion of the
    // cell index would be undefined.
    for (int i = 0; i < 20'000; ++i) pts.push_back({true, static_cast<float>(i * 2), 1e30f});
    draw_markers(many.canvas, pts, 3.5f, kBlue);
    EXPECT_EQ(many.list.size(), kMaxMarkers);
}

}  // namespace
}  // namespace calvix::chart
