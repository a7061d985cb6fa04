// Tests of the category and XY plot builders.
#include "chart/render/axes_plots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/series_color.h"
#include "chart/tests/chart_fixture.h"

namespace calvix::chart {
namespace {

using model::ChartKind;
using testing::all_of;
using testing::Drawing;
using testing::texts_of;

// The tests tell series apart by colour in the flat list of primitives. The two also lie on
// opposite sides of the label contrast limit of 150: this red has a luminance of about 57, the
// yellow about 226.
const Rgba kRed = Rgba::from_rgb(0xC00000);
const Rgba kYellow = Rgba::from_rgb(0xFFFF00);
const PlotRect kPlot{0, 0, 400, 300};

// The kind defaults to clustered columns even where the chart is of another kind, and x values and
// bubble sizes stay unset, so a test that needs them must set them itself.
ResolvedSeries series_of(std::vector<double> values, Rgba color = kRed,
                         ChartKind kind = ChartKind::ColumnClustered) {
    ResolvedSeries s;
    s.values = testing::points_of(values);
    s.color = color;
    s.kind = kind;
    s.number_format = "General";
    return s;
}

model::Chart chart_of(ChartKind kind, bool labels = false) {
    model::Chart c;
    c.kind = kind;
    c.data_labels = labels;
    return c;
}

// Compares whole texts, so "6" does not match an axis label such as "60".
bool has_text(const std::vector<ChartPrimitive>& list, std::string_view text) {
    for (const TextPrim* t : all_of<TextPrim>(list))
        if (t->text == text) return true;
    return false;
}

TEST(CategoryPlot, ComboDrawsColumnsThenTheLineOnTop) {
    ResolvedChart r;
    r.series = {series_of({1, 2, 3}, kRed, ChartKind::ColumnClustered),
                series_of({3, 2, 1}, kYellow, ChartKind::Line)};
    Drawing d;
    plot_category_chart(d.canvas, chart_of(ChartKind::Combo), r, kPlot, false);
    // The line index starts at the list size, so a missing line fails the assertion below before
    // the list is indexed with it.
    std::size_t last_rect = 0, first_series_line = d.list.size();
    for (std::size_t i = 0; i < d.list.size(); ++i) {
        if (const auto* rect = std::get_if<RectPrim>(&d.list[i]); rect && rect->fill == kRed)
            last_rect = i;
        if (const auto* l = std::get_if<PolylinePrim>(&d.list[i]); l && l->color == kYellow)
            first_series_line = std::min(first_series_line, i);
    }
    // Counts rectangles of any colour, so it also requires that nothing but the three columns is
    // drawn as a rectangle.
    EXPECT_EQ(all_of<RectPrim>(d.list).size(), 3u);
    ASSERT_LT(first_series_line, d.list.size());
    // Later primitives cover earlier ones, so a higher index means the line lies on top.
    EXPECT_LT(last_rect, first_series_line);
    EXPECT_FLOAT_EQ(std::get<PolylinePrim>(d.list[first_series_line]).width, 2.25f);
}

TEST(CategoryPlot, StackedSignsShareTheBase) {
    ResolvedChart r;
    r.series = {series_of({3}), series_of({-2}, kYellow)};
    Drawing d;
    plot_category_chart(d.canvas, chart_of(ChartKind::ColumnStacked, true), r, kPlot, false);
    const auto bars = all_of<RectPrim>(d.list);
    ASSERT_EQ(bars.size(), 2u);
    // One stack position: the same x; the positive bar ends where the negative begins.
    EXPECT_FLOAT_EQ(bars[0]->x, bars[1]->x);
    // y grows downwards, so y plus height is the foot of the positive bar, which is the zero line
    // where the negative bar starts.
    EXPECT_FLOAT_EQ(bars[0]->y + bars[0]->height, bars[1]->y);
    // The values 3 and -2 share one scale, so their heights stand as 3 / 2 = 1.5.
    EXPECT_NEAR(bars[0]->height / bars[1]->height, 1.5f, 1e-4);
    // Stacked labels sit in the bar in the contrast colour of the fill.
    const auto texts = all_of<TextPrim>(d.list);
    const TextPrim* three = nullptr;
    // An axis label may also read "3"; centring in both directions picks out the one inside the
    // bar.
    for (const TextPrim* t : texts)
        if (t->text == "3" && t->v_align == TextBaseline::Middle &&
            t->h_align == TextAnchor::Middle)
            three = t;
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->color, Rgba::from_rgb(0xFFFFFF));  // on dark red
    EXPECT_FLOAT_EQ(three->y, bars[0]->y + bars[0]->height / 2);
    EXPECT_EQ(label_color_on(kYellow), Rgba::from_rgb(0x262626));
}

TEST(CategoryPlot, PercentageAxes) {
    struct Case {
        std::vector<double> a, b;
        std::string_view low, high;
    };
    // The three cases are all negative, mixed and all positive data. The axis must reach 100% only
    // on the sides where values exist.
    const Case cases[] = {
        {{-1, -2}, {-3, -1}, "-100%", "0%"},
        {{1, -2}, {3, -1}, "-100%", "100%"},
        {{1, 2}, {3, 1}, "0%", "100%"},
    };
    for (const Case& c : cases) {
        ResolvedChart r;
        r.series = {series_of(c.a), series_of(c.b)};
        Drawing d;
        plot_category_chart(d.canvas, chart_of(ChartKind::ColumnStacked100), r, kPlot, false);
        const auto texts = texts_of(d.list);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts.front(), c.low);
        EXPECT_TRUE(has_text(d.list, c.high)) << c.high;
        // Looks for a label beyond one end of the axis: "-20%" below an axis starting at 0%,
        // "120%" above the others.
        EXPECT_FALSE(has_text(d.list, c.low == "0%" ? "-20%" : "120%"));
    }
}

TEST(CategoryPlot, ZeroIsForcedForBarsNotLines) {
    ResolvedChart r;
    r.series = {series_of({100, 104, 110})};
    // Both drawings share the same data, whose series kind stays clustered columns, so only the
    // chart's kind can cause the different axis starts.
    Drawing line, column;
    plot_category_chart(line.canvas, chart_of(ChartKind::Line), r, kPlot, false);
    plot_category_chart(column.canvas, chart_of(ChartKind::ColumnClustered), r, kPlot, false);
    EXPECT_EQ(texts_of(line.list).front(), "100");
    EXPECT_EQ(texts_of(column.list).front(), "0");
}

TEST(CategoryPlot, SingleCategoryAreaIsABand) {
    ResolvedChart r;
    r.series = {series_of({5})};
    Drawing d;
    plot_category_chart(d.canvas, chart_of(ChartKind::Area), r, kPlot, false);
    const auto polys = all_of<PolygonPrim>(d.list);
    ASSERT_EQ(polys.size(), 1u);
    const auto& pts = polys[0]->points;
    // Two points along the top edge and two back along the base, since one category alone would
    // give an area no width.
    ASSERT_EQ(pts.size(), 4u);
    // A second frame drawn with matching inputs yields the inner plot rectangle, which
    // plot_category_chart does not return.
    Drawing frame;
    const std::vector<std::string> cats{"1"};
    const PlotRect rect = draw_axis_frame(
        frame.canvas, kPlot, CategoryTexts{cats, {}},
        ValueAxis{axis_scale(0, 5, true), series_number_format("")}, nullptr, false, false);
    // With one category the slot is the full plot width, and the band takes 0.6 of it.
    EXPECT_NEAR(pts[1].first - pts[0].first, 0.6f * rect.width, 1e-3);
    EXPECT_FLOAT_EQ(pts[2].first, pts[1].first);  // the base runs back
}

TEST(CategoryPlot, ForecastAddsEmptySlots) {
    ResolvedChart r;
    r.series = {series_of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})};
    model::Trendline t;
    // Three periods forward on ten points make 13 slots.
    t.forward = 3;
    r.series[0].trendlines.push_back({t, kYellow});
    Drawing d;
    plot_category_chart(d.canvas, chart_of(ChartKind::ColumnClustered), r, kPlot, false);
    Drawing frame;
    std::vector<std::string> cats;
    for (int i = 1; i <= 10; ++i) cats.push_back(std::to_string(i));
    // Pads the ten labels with three empty ones, so this reference frame has the same 13 slots as
    // the chart.
    cats.resize(13);
    const PlotRect rect = draw_axis_frame(
        frame.canvas, kPlot, CategoryTexts{cats, {}},
        ValueAxis{axis_scale(1, 10, true), series_number_format("")}, nullptr, false, false);
    const auto bars = all_of<RectPrim>(d.list);
    ASSERT_EQ(bars.size(), 10u);
    // A lone series' bar takes 1 / 2.5 = 0.4 of its slot. Dividing by 13 instead of 10 shows that
    // the forecast slots narrow the bars.
    EXPECT_NEAR(bars[0]->width, rect.width / 13 / 2.5f, 1e-4);
    // The trendline runs on past the last bar.
    bool dashed_line = false;
    // Dashes and colour identify the trendline. The margin of 10 beyond the last bar's right edge
    // rules out a line that merely ends at the data.
    for (const PolylinePrim* l : all_of<PolylinePrim>(d.list))
        if (l->color == kYellow && l->dashed &&
            l->points.back().first > bars[9]->x + bars[9]->width + 10)
            dashed_line = true;
    EXPECT_TRUE(dashed_line);
}

TEST(CategoryPlot, LabelsOnlyForSmallDataAndClusteredPlacement) {
    ResolvedChart small;
    small.series = {series_of({4, -2})};
    Drawing d;
    plot_category_chart(d.canvas, chart_of(ChartKind::ColumnClustered, true), small, kPlot, false);
    const auto bars = all_of<RectPrim>(d.list);
    ASSERT_EQ(bars.size(), 2u);
    const TextPrim* up = nullptr;
    const TextPrim* down = nullptr;
    for (const TextPrim* t : all_of<TextPrim>(d.list)) {
        if (t->text == "4" && t->v_align == TextBaseline::Bottom) up = t;
        // The position check skips any "-2" drawn higher than the negative bar's top.
        if (t->text == "-2" && t->v_align == TextBaseline::Top && t->y > bars[1]->y) down = t;
    }
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // Labels sit 2 units outside the bar's end: above the top for a positive value, below the foot
    // for a negative one.
    EXPECT_FLOAT_EQ(up->y, bars[0]->y - 2);
    EXPECT_FLOAT_EQ(down->y, bars[1]->y + bars[1]->height + 2);

    ResolvedChart big;
    // With 201 points labels are left out even though the chart asks for them. The check works
    // only while 7.5 is not itself an axis label.
    big.series = {series_of(std::vector<double>(201, 7.5))};
    Drawing many;
    plot_category_chart(many.canvas, chart_of(ChartKind::ColumnClustered, true), big, kPlot, false);
    EXPECT_FALSE(has_text(many.list, "7.5"));
}

TEST(CategoryPlot, SecondaryAxis) {
    ResolvedChart r;
    r.series = {series_of({1, 2}), series_of({100, 200}, kYellow)};
    r.series[1].secondary = true;
    // Counts texts anchored at their start, which these tests take as the sign of a secondary axis
    // on the right.
    auto start_texts = [](const std::vector<ChartPrimitive>& list) {
        std::size_t n = 0;
        for (const TextPrim* t : all_of<TextPrim>(list)) n += t->h_align == TextAnchor::Start;
        return n;
    };
    Drawing column;
    plot_category_chart(column.canvas, chart_of(ChartKind::ColumnClustered), r, kPlot, false);
    EXPECT_GT(start_texts(column.list), 0u);
    Drawing bar;
    plot_category_chart(bar.canvas, chart_of(ChartKind::BarClustered), r, kPlot, true);
    // Horizontal bars get no secondary axis, although the second series is still flagged for one.
    EXPECT_EQ(start_texts(bar.list), 0u);
    // Horizontal: both bars of a category share one band, the first series lower down.
    const auto bars = all_of<RectPrim>(bar.list);
    // Bars come series by series: 0 and 1 belong to the first series, 2 and 3 to the second, so 0
    // and 2 share a category.
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_GT(bars[0]->y, bars[2]->y);
    // Equality means that the two bars touch, with neither gap nor overlap.
    EXPECT_FLOAT_EQ(bars[0]->y, bars[2]->y + bars[2]->height);
}

TEST(CategoryPlot, NothingWithoutData) {
    Drawing d;
    plot_category_chart(d.canvas, chart_of(ChartKind::ColumnClustered), ResolvedChart{}, kPlot,
                        false);
    // Not even an axis frame is drawn.
    EXPECT_TRUE(d.list.empty());
}

TEST(XyPlot, BubblesLargestFirst) {
    ResolvedChart r;
    ResolvedSeries s = series_of({1, 2, 3});
    s.x_values = std::vector<PointValue>{{true, 1}, {true, 2}, {true, 3}};
    // The list is shorter than the values, and a point without a size gets no circle, hence two
    // circles for three points.
    s.bubble_sizes = std::vector<PointValue>{{true, 1}, {true, 4}};  // the third has no size
    r.series = {s};
    Drawing d;
    plot_xy_chart(d.canvas, chart_of(ChartKind::Bubble), r, kPlot);
    const auto circles = all_of<CirclePrim>(d.list);
    ASSERT_EQ(circles.size(), 2u);
    // Size governs area, not radius: sizes 4 and 1 give radii in the ratio 2 to 1. The largest
    // comes first so that smaller bubbles are not hidden beneath it.
    EXPECT_FLOAT_EQ(circles[1]->radius * 2, circles[0]->radius);
    EXPECT_LT(circles[1]->center_x, circles[0]->center_x);  // size 1 at x = 1, drawn last
    // An alpha of 192 out of 255 is about three quarters opaque, so overlapping bubbles show
    // through.
    EXPECT_EQ(circles[0]->fill->a(), 192);
}

TEST(XyPlot, ScatterLinesMarkersAndLabels) {
    ResolvedChart r;
    // The NaN in the middle splits the series into single points, and a run needs two points to
    // make a line.
    ResolvedSeries s = series_of({2, std::nan(""), 6}, kRed, ChartKind::ScatterLines);
    s.x_values = std::vector<PointValue>{{true, 1}, {true, 2}, {true, 3}};
    // Plain scatter draws no line even between two valid neighbours. Without x values its points
    // are still drawn, as the marker count below requires.
    ResolvedSeries t = series_of({5, 1}, kYellow, ChartKind::Scatter);
    r.series = {s, t};
    Drawing d;
    plot_xy_chart(d.canvas, chart_of(ChartKind::Scatter, true), r, kPlot);
    std::size_t red_lines = 0, yellow_lines = 0;
    for (const PolylinePrim* l : all_of<PolylinePrim>(d.list)) {
        red_lines += l->color == kRed;
        yellow_lines += l->color == kYellow;
    }
    EXPECT_EQ(red_lines, 0u);  // the gap leaves two one-point runs
    EXPECT_EQ(yellow_lines, 0u);
    // Two valid points from each series; the NaN gets no marker.
    EXPECT_EQ(all_of<CirclePrim>(d.list).size(), 4u);
    EXPECT_TRUE(has_text(d.list, "6"));
    EXPECT_TRUE(has_text(d.list, "5"));

    ResolvedChart lines;
    // Three unbroken points do form a line, which confirms that the zero count above came from the
    // gap and not from the kind.
    lines.series = {series_of({1, 2, 3}, kRed, ChartKind::ScatterLines)};
    Drawing l;
    plot_xy_chart(l.canvas, chart_of(ChartKind::ScatterLines), lines, kPlot);
    bool width2 = false;
    for (const PolylinePrim* p : all_of<PolylinePrim>(l.list))
        width2 |= p->color == kRed && p->width == 2.0f;
    EXPECT_TRUE(width2);
}

TEST(XyPlot, NoValidPointDrawsNothing) {
    ResolvedChart r;
    // Unlike an empty chart, this one has a series with two entries, but neither is valid, so the
    // frame is left out as well.
    r.series = {series_of({std::nan(""), std::nan("")})};
    Drawing d;
    plot_xy_chart(d.canvas, chart_of(ChartKind::Scatter), r, kPlot);
    EXPECT_TRUE(d.list.empty());
}

}  // namespace
}  // namespace calvix::chart
