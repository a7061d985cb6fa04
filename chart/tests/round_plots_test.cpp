// Tests of the pie, radar, funnel and treemap builders.
#include "chart/render/round_plots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/series_color.h"
#include "chart/tests/chart_fixture.h"

namespace calvix::chart {
namespace {

using model::ChartKind;
using testing::all_of;
using testing::Drawing;

// Draws pies, radars, funnels and treemaps into a recorded list of primitives and checks their
// geometry, colours, texts and order. chart_data makes the resolved data by hand, without a
// workbook, and chart_with sets the switches for labels and gridlines. Each test hands both to one
// builder with a small plot rectangle, then picks primitives of one type out of the list. Many
// expected numbers are worked out from that rectangle, so changing its size means working them out
// again.
const Rgba kNavy = Rgba::from_rgb(0x000080);

// A NaN in the values stands for a missing point. Without names the categories stay empty, and
// builders that need a text use the position instead.
ResolvedChart chart_data(std::vector<double> values, std::vector<std::string> cats = {}) {
    ResolvedChart r;
    ResolvedSeries s;
    s.values = testing::points_of(values);
    s.color = kNavy;
    s.number_format = "General";
    r.series.push_back(std::move(s));
    r.categories = std::move(cats);
    // Six colours only, so a point with a higher index wraps round: point 7 takes colour 1.
    for (std::size_t j = 0; j < 6; ++j) r.point_colors.push_back(default_series_color(j));
    return r;
}

// The model chart carries switches but no series. What is drawn comes from the resolved data.
model::Chart chart_with(bool labels, bool gridlines = false) {
    model::Chart c;
    c.data_labels = labels;
    c.gridlines = gridlines;
    return c;
}

TEST(Pie, GeometryAndSignedLabels) {
    Drawing d;
    // Slices are sized by absolute value: 1, 1 and 2 of a total of 4 give a quarter, a quarter and
    // a half turn. The minus sign survives only in the label.
    plot_pie(d.canvas, chart_with(true), chart_data({1, -1, 2}), {0, 0, 200, 100}, 0, false);
    const auto wedges = all_of<WedgePrim>(d.list);
    ASSERT_EQ(wedges.size(), 3u);
    // The shorter side sets the size: half of 100 is 50, and 46 of it is used.
    EXPECT_FLOAT_EQ(wedges[0]->radius, 46);
    EXPECT_FLOAT_EQ(wedges[0]->center_x, 100);
    EXPECT_FLOAT_EQ(wedges[0]->center_y, 50);
    EXPECT_FLOAT_EQ(wedges[0]->end_angle, kTwoPi / 4);
    EXPECT_FLOAT_EQ(wedges[1]->start_angle, kTwoPi / 4);
    EXPECT_FLOAT_EQ(wedges[2]->end_angle - wedges[2]->start_angle, kTwoPi / 2);
    // The first wedge takes the colour of the series, while the second takes its own point colour.
    EXPECT_EQ(wedges[0]->fill, kNavy);
    EXPECT_EQ(wedges[1]->fill, default_series_color(1));
    ASSERT_TRUE(wedges[0]->stroke.has_value());
    EXPECT_FLOAT_EQ(wedges[0]->stroke->width, 1.5f);
    // Labels come after all wedges, at 0.65 R, in the contrast colour.
    const auto texts = all_of<TextPrim>(d.list);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1]->text, "-1");
    // Index 3 is the first entry after the three wedges. Drawing the texts last keeps a later
    // wedge from covering an earlier label.
    EXPECT_TRUE(std::holds_alternative<TextPrim>(d.list[3]));
    // Half of the first quarter turn, which is the middle of its wedge. Angles start at the top
    // and run clockwise, so x uses the sine, and y subtracts the cosine because it grows
    // downwards.
    const float a = kTwoPi / 8;
    EXPECT_NEAR(texts[0]->x, 100 + 0.65f * 46 * std::sin(a), 1e-3);
    EXPECT_NEAR(texts[0]->y, 50 - 0.65f * 46 * std::cos(a), 1e-3);
    EXPECT_EQ(texts[0]->color, Rgba::from_rgb(0xFFFFFF));
}

TEST(Pie, DoughnutSunburstAndNothingToDraw) {
    Drawing doughnut;
    plot_pie(doughnut.canvas, chart_with(true), chart_data({1, 1}), {0, 0, 200, 100}, 0.5f, false);
    const auto w = all_of<WedgePrim>(doughnut.list);
    ASSERT_EQ(w.size(), 2u);
    // The hole is given as a share of the radius: 0.5 × 46 = 23.
    EXPECT_FLOAT_EQ(w[0]->inner_radius, 23);
    const auto t = all_of<TextPrim>(doughnut.list);
    ASSERT_EQ(t.size(), 2u);
    // In a ring the label sits halfway between the two radii, (23 + 46) / 2 = 34.5, and not at
    // 0.65 of the outer one.
    EXPECT_NEAR(std::hypot(t[0]->x - 100, t[0]->y - 50), 34.5f, 1e-3);

    Drawing sunburst;
    // Labels are switched off here, but a sunburst writes its category names all the same.
    plot_pie(sunburst.canvas, chart_with(false), chart_data({1, 1}, {"East", "West"}),
             {0, 0, 200, 100}, 0.2f, true);
    ASSERT_EQ(all_of<TextPrim>(sunburst.list).size(), 2u);
    EXPECT_EQ(all_of<TextPrim>(sunburst.list)[1]->text, "West");
    Drawing many;
    // With 201 equal slices of about 1.8 degrees each, no texts are drawn, even though labels are
    // on.
    plot_pie(many.canvas, chart_with(true), chart_data(std::vector<double>(201, 1)),
             {0, 0, 400, 400}, 0.2f, true);
    EXPECT_TRUE(all_of<TextPrim>(many.list).empty());

    Drawing none;
    // The total is zero, so there are no shares to compute, and the builder has to stop before
    // dividing by it.
    plot_pie(none.canvas, chart_with(true), chart_data({0, std::nan(""), 0}), {0, 0, 200, 100}, 0,
             false);
    EXPECT_TRUE(none.list.empty());
    Drawing tiny;
    // A 4 × 3 plot leaves no room for a pie, so the label is left out as well.
    plot_pie(tiny.canvas, chart_with(true), chart_data({1}), {0, 0, 4, 3}, 0, false);
    EXPECT_TRUE(tiny.list.empty());
}

TEST(Pie, TinySlicesAreSkippedButAdvance) {
    Drawing d;
    plot_pie(d.canvas, chart_with(false), chart_data({1e6, 1, 1e6}), {0, 0, 200, 100}, 0, false);
    const auto wedges = all_of<WedgePrim>(d.list);
    ASSERT_EQ(wedges.size(), 2u);
    // The middle slice is about 3.1e-6 of a radian: too thin to draw, but wider than the spacing
    // of floats near half a turn. Skipping it without moving the angle on would make these two
    // angles equal.
    EXPECT_GT(wedges[1]->start_angle, wedges[0]->end_angle);
}

TEST(Radar, RadiusRingsAndSpokes) {
    // Spoke texts of up to 10 characters: 54 wide at 5.4 per character.
    std::vector<std::string> cats{"abcdefghij", "b", "c"};
    Drawing d;
    plot_radar(d.canvas, chart_with(false, true), chart_data({1, 2, 3}, cats), {0, 0, 300, 200});
    // f = min(54, 60) = 54: radius min(300 - 2 × 62, 200 - 37.2) / 2 = 81.4.
    const auto lines = all_of<PolylinePrim>(d.list);
    // The series is drawn after the grid, so its line is the last one in the list.
    const PolylinePrim* series = lines.back();
    // Three points and the first one again, to close the outline.
    ASSERT_EQ(series->points.size(), 4u);
    EXPECT_EQ(series->color, kNavy);
    EXPECT_FLOAT_EQ(series->width, 2);
    // The scale is (0, 3.5, 0.5)... the value 3 sits at 3 / hi of the radius.
    std::size_t spokes = 0, rings = 0;
    // Lines are told apart by their number of points: two make a spoke, four a closed triangle.
    // The series outline has four as well, and only its colour keeps it out of the ring count.
    for (const PolylinePrim* l : lines) {
        if (l->points.size() == 2) {
            ++spokes;
            // The centre of the 300 × 200 plot is (150, 100), and the second point of a spoke is
            // its outer end.
            EXPECT_NEAR(std::hypot(l->points[1].first - 150, l->points[1].second - 100), 81.4f,
                        1e-3);
        }
        if (l->points.size() == 4 && l->color == kGridlineGrey) ++rings;  // triangles
    }
    EXPECT_EQ(spokes, 3u);
    EXPECT_GT(rings, 0u);
    // The first spoke text is fitted to f = 54: it fits whole.
    bool whole = false;
    for (const TextPrim* t : all_of<TextPrim>(d.list)) whole |= t->text == "abcdefghij";
    EXPECT_TRUE(whole);
}

TEST(Radar, CircularRingsMissingPointsAndManySpokes) {
    Drawing two;
    plot_radar(two.canvas, chart_with(false, true), chart_data({1, std::nan("")}, {"a", "b"}),
               {0, 0, 300, 200});
    bool circle = false;
    // Two spokes cannot span a polygon, so the rings become circles, recognised by their 49
    // points.
    for (const PolylinePrim* l : all_of<PolylinePrim>(two.list)) circle |= l->points.size() == 49;
    EXPECT_TRUE(circle);
    const PolylinePrim* s = all_of<PolylinePrim>(two.list).back();
    EXPECT_FLOAT_EQ(s->points[1].first, 150);  // the missing point at the centre
    EXPECT_FLOAT_EQ(s->points[1].second, 100);

    Drawing no_grid;
    plot_radar(no_grid.canvas, chart_with(false, false), chart_data({1, 2, 3}), {0, 0, 300, 200});
    for (const PolylinePrim* l : all_of<PolylinePrim>(no_grid.list))
        EXPECT_LE(l->points.size(), 4u);
    EXPECT_FALSE(all_of<TextPrim>(no_grid.list).empty());  // ring texts stay

    Drawing many;
    plot_radar(many.canvas, chart_with(false), chart_data(std::vector<double>(1000, 1)),
               {0, 0, 600, 600});
    std::size_t spokes = 0;
    for (const PolylinePrim* l : all_of<PolylinePrim>(many.list)) spokes += l->points.size() == 2;
    // A step of 14 visits the points 0, 14, ... 994, and 994 / 14 + 1 = 72.
    EXPECT_EQ(spokes, 72u);  // every 14th of 1,000
}

TEST(Funnel, BarsAndLabels) {
    std::vector<double> values{10, 9, 8, 7, 6, 5, 4, 3, 2, 0};
    Drawing d;
    plot_funnel(d.canvas, chart_with(true), chart_data(values), {0, 0, 300, 200});
    const auto bars = all_of<RectPrim>(d.list);
    // The zero has no bar but keeps its row and its category label, hence nine bars and ten
    // labels.
    ASSERT_EQ(bars.size(), 9u);
    std::size_t category_labels = 0;
    // Category labels end at the left edge of the bars, and this alignment tells them from the
    // value labels.
    for (const TextPrim* t : all_of<TextPrim>(d.list))
        category_labels += t->h_align == TextAnchor::End;
    EXPECT_EQ(category_labels, 10u);
    // Widest label "10" (10.8): a = 18.8, g = 281.2; the first bar spans it all.
    EXPECT_FLOAT_EQ(bars[0]->x, 18.8f);
    EXPECT_FLOAT_EQ(bars[0]->width, 300 - 18.8f);
    // Ten rows share the height of 200, which makes 20 each, and a bar fills 0.85 of its row.
    EXPECT_FLOAT_EQ(bars[0]->height, 0.85f * 20);

    Drawing thin;
    // At a height of 80 a row is only 8 high. The texts are dropped and the bars stay.
    plot_funnel(thin.canvas, chart_with(true), chart_data(values), {0, 0, 300, 80});
    EXPECT_TRUE(all_of<TextPrim>(thin.list).empty());
    EXPECT_EQ(all_of<RectPrim>(thin.list).size(), 9u);
}

TEST(Treemap, SquarifiedRows) {
    std::vector<TreemapTile> tiles;
    PlotRect rem{0, 0, 6, 4};
    // Pairs of point index and area. The row runs along the shorter side, 4, so its thickness is
    // (6 + 6) / 4 = 3 and each tile is 6 / 3 = 2 high. That leaves a rectangle 3 wide, starting at
    // x = 3.
    const std::vector<std::pair<std::uint64_t, double>> row{{0, 6}, {1, 6}};
    layout_treemap_row(row, rem, tiles);
    EXPECT_EQ(tiles, (std::vector<TreemapTile>{{0, 0, 0, 3, 2}, {1, 0, 2, 3, 2}}));
    EXPECT_EQ(rem, (PlotRect{3, 0, 3, 4}));

    Drawing d;
    // The values add up to 24, the area of the 6 × 4 plot, so each tile's area equals its value.
    plot_treemap(d.canvas, chart_with(false), chart_data({6, 6, 4, 3, 2, 2, 1}), {0, 0, 6, 4});
    const auto rects = all_of<RectPrim>(d.list);
    ASSERT_EQ(rects.size(), 7u);
    // Then 4 and 3 as a row along the top of the remaining 3 × 4, 7/3 high.
    const float want[][4] = {{0, 0, 3, 2},
                             {0, 2, 3, 2},
                             {3, 0, 12.0f / 7, 7.0f / 3},
                             {3 + 12.0f / 7, 0, 9.0f / 7, 7.0f / 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rects[i]->x, want[i][0], 1e-4) << i;
        EXPECT_NEAR(rects[i]->y, want[i][1], 1e-4) << i;
        EXPECT_NEAR(rects[i]->width, want[i][2], 1e-4) << i;
        EXPECT_NEAR(rects[i]->height, want[i][3], 1e-4) << i;
    }
    // The areas have to add up to the whole plot. A lost tile or a wrong remainder would show up
    // here even in the tiles not checked one by one.
    float total = 0;
    for (const RectPrim* r : rects) total += r->width * r->height;
    EXPECT_NEAR(total, 24, 1e-3);
}

TEST(Treemap, FiltersCapsAndKeepsOrder) {
    std::vector<double> values(5'001, 0.0);
    values[3] = 2;
    values[7] = 2;
    // Unlike a pie, a treemap does not take absolute values. This point must vanish; otherwise it
    // would be the largest tile and come first.
    values[9] = -4;
    values[5'000] = 100;  // beyond the first 5,000 points
    Drawing d;
    plot_treemap(d.canvas, chart_with(true), chart_data(values), {0, 0, 200, 100});
    const auto rects = all_of<RectPrim>(d.list);
    ASSERT_EQ(rects.size(), 2u);
    // Equal values keep point order: point 3 first, coloured by its index.
    EXPECT_EQ(rects[0]->fill, default_series_color(3));
    EXPECT_EQ(rects[1]->fill, default_series_color(1));  // 7 mod 6
    const auto texts = all_of<TextPrim>(d.list);
    // Two texts for each tile, the category and then the value. Point 3 has no category name, so
    // its position, 4, is used.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->text, "4");
    EXPECT_EQ(texts[1]->text, "2");
}

}  // namespace
}  // namespace calvix::chart
