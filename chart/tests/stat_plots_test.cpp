// Tests of the histogram, waterfall, box-and-whisker and stock builders.
#include "chart/render/stat_plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/tests/chart_fixture.h"

namespace calvix::chart {
namespace {

using testing::all_of;
using testing::Drawing;
using testing::texts_of;

// Checks the bins and quartiles as plain numbers, then the drawings of histograms, waterfalls, box
// plots and stock charts. Hand-made series go into a resolved chart, a builder draws it into a
// recorded list, and the tests count and compare the primitives there. Heights are mostly compared
// as ratios, which do not depend on the scale the axis happens to choose. Several counts rely on
// colour or direction to tell one sort of line from another.
const Rgba kTeal = Rgba::from_rgb(0x008080);
const PlotRect kPlot{0, 0, 400, 300};

// NaN stands for a missing point, as in the gap and empty series cases below.
ResolvedSeries series_of(std::vector<double> values, std::string name = "S") {
    ResolvedSeries s;
    s.values = testing::points_of(values);
    s.color = kTeal;
    s.name = std::move(name);
    s.number_format = "General";
    return s;
}

// Leaves the chart's own series list empty. A test that needs settings for a series has to add
// entries itself.
model::Chart chart_with(bool labels) {
    model::Chart c;
    c.data_labels = labels;
    return c;
}

// Looks for a whole text that is equal, not for a part of one: "9" does not match "19".
bool contains(const std::vector<std::string>& v, std::string_view s) {
    return std::ranges::find(v, s) != v.end();
}

TEST(Histogram, BinsEdgesAndCounts) {
    const std::vector<double> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Histogram h = histogram_bins(ten);
    // Four bins over 1 to 10 are (10 - 1) / 4 = 2.25 wide. They hold 1 to 3, then 4 and 5, then 6
    // and 7, then 8 to 10.
    EXPECT_EQ(h.upper_edges, (std::vector<double>{3.25, 5.5, 7.75, 10}));
    EXPECT_EQ(h.counts, (std::vector<std::uint64_t>{3, 2, 2, 3}));

    const std::vector<double> same{4, 4, 4};
    // Equal values have no range to divide, so they get a single bin, with a width of 1 in place
    // of 0.
    const Histogram one = histogram_bins(same);
    EXPECT_EQ(one.upper_edges, (std::vector<double>{4}));
    EXPECT_EQ(one.counts, (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(one.width, 1);

    std::vector<double> many(20'000);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i);
    EXPECT_EQ(histogram_bins(many).counts.size(), kMaxHistogramBins);

    // A value on an inner edge falls into the bin below it.
    const std::vector<double> edge{0, 2, 4, 1};
    const Histogram e = histogram_bins(edge);  // 2 bins, edges 2 and 4
    // The values 0, 1 and 2 go into the first bin and 4 into the second. The first bin also
    // includes its lower end, or the minimum 0 would be counted nowhere.
    EXPECT_EQ(e.counts, (std::vector<std::uint64_t>{3, 1}));
}

TEST(Histogram, DrawsBarsWithBinTexts) {
    ResolvedChart r;
    r.series = {series_of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})};
    Drawing d;
    plot_histogram(d.canvas, chart_with(true), r, kPlot);
    const auto texts = texts_of(d.list);
    // Edges are axis texts with a step of a tenth of the bin width (0.225):
    // one decimal, 3.25 rounding to even.
    EXPECT_TRUE(contains(texts, "[1.0, 3.2]"));
    EXPECT_TRUE(contains(texts, "(3.2, 5.5]"));
    // 7.75 is a tie too, and goes up to the even 7.8. The round bracket shows that the lower edge
    // belongs to the bin before; only the first label opens with a square one.
    EXPECT_TRUE(contains(texts, "(7.8, 10.0]"));
    const auto bars = all_of<RectPrim>(d.list);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_FLOAT_EQ(bars[0]->x + bars[0]->width, bars[1]->x);  // bars touch
    // The counts are 3 and 2, so the heights must be as 3 to 2. This holds only if the bars stand
    // on zero.
    EXPECT_FLOAT_EQ(bars[0]->height * 2, bars[1]->height * 3);
    EXPECT_EQ(bars[0]->stroke->color, Rgba::from_rgb(0xFFFFFF));

    Drawing none;
    ResolvedChart empty;
    empty.series = {series_of({std::nan("")})};
    plot_histogram(none.canvas, chart_with(true), empty, kPlot);
    // With no valid value nothing is drawn, not even an axis.
    EXPECT_TRUE(none.list.empty());
}

TEST(Waterfall, AddsATotalAndColoursSteps) {
    ResolvedChart r;
    r.series = {series_of({10, -4, 3})};
    r.categories = {"A", "B", "C"};
    Drawing d;
    plot_waterfall(d.canvas, chart_with(true), r, kPlot);
    const auto bars = all_of<RectPrim>(d.list);
    // No category is called a total, so a fourth bar is added with the sum 10 - 4 + 3 = 9.
    ASSERT_EQ(bars.size(), 4u);
    // A rise, a fall and the total each have a colour of their own, and only the total uses that
    // of the series.
    EXPECT_EQ(bars[0]->fill, Rgba::from_rgb(0x3E9B5F));
    EXPECT_EQ(bars[1]->fill, Rgba::from_rgb(0xD64F45));
    EXPECT_EQ(bars[3]->fill, kTeal);
    // 0→10, 10→6, 6→9, 0→9 on one scale: heights 10, 4, 3, 9.
    EXPECT_NEAR(bars[0]->height / bars[1]->height, 2.5f, 1e-4);
    EXPECT_NEAR(bars[3]->height / bars[2]->height, 3.0f, 1e-4);
    // The second step falls from 10 to 6, so its top is level with the top of the first bar.
    EXPECT_FLOAT_EQ(bars[1]->y, bars[0]->y);
    const auto texts = texts_of(d.list);
    EXPECT_TRUE(contains(texts, "Total"));
    EXPECT_TRUE(contains(texts, "-4"));
    EXPECT_TRUE(contains(texts, "9"));
    std::size_t connectors = 0;
    // Only the connectors are dashed, which separates them from the other lines. Four bars have
    // three gaps between them.
    for (const PolylinePrim* l : all_of<PolylinePrim>(d.list)) connectors += l->dashed;
    EXPECT_EQ(connectors, 3u);
}

TEST(Waterfall, GivenTotalsAndMissingValues) {
    struct Case {
        double total;
        float want_height_ratio;  // total bar height / first bar height
    };
    // The last category contains "total", in whatever case, so its point is drawn from zero as the
    // total and no further bar is added. A value of 0 is replaced by the running sum, 15 / 10 =
    // 1.5, while a given 12 is kept, 12 / 10 = 1.2.
    for (const Case c : {Case{0, 1.5f}, Case{12, 1.2f}}) {
        ResolvedChart r;
        r.series = {series_of({10, 5, c.total})};
        r.categories = {"A", "B", "Grand TOTAL"};
        Drawing d;
        plot_waterfall(d.canvas, chart_with(false), r, kPlot);
        const auto bars = all_of<RectPrim>(d.list);
        ASSERT_EQ(bars.size(), 3u);
        EXPECT_NEAR(bars[2]->height / bars[0]->height, c.want_height_ratio, 1e-4) << c.total;
    }
    ResolvedChart gap;
    gap.series = {series_of({5, std::nan(""), 2})};
    Drawing g;
    plot_waterfall(g.canvas, chart_with(false), gap, kPlot);
    const auto bars = all_of<RectPrim>(g.list);
    // Three points and the added total: the missing value keeps its bar.
    ASSERT_EQ(bars.size(), 4u);
    // A missing value changes the sum by nothing. Its bar would have no height, so it gets the
    // minimum of 0.5 and the colour of a rise.
    EXPECT_FLOAT_EQ(bars[1]->height, 0.5f);
    EXPECT_EQ(bars[1]->fill, Rgba::from_rgb(0x3E9B5F));
}

TEST(BoxWhisker, Quartiles) {
    const std::vector<double> data{1, 2, 3, 4, 100};
    // The exclusive method looks at position (5 + 1) / 4 = 1.5, halfway between 1 and 2, and for
    // the third quartile at 4.5, halfway between 4 and 100, which is 52.
    const BoxStats ex = box_stats(data, false);
    EXPECT_DOUBLE_EQ(ex.q1, 1.5);
    EXPECT_DOUBLE_EQ(ex.median, 3);
    EXPECT_DOUBLE_EQ(ex.q3, 52);
    // The inclusive method counts over the gaps between values, 4 / 4 = 1 step from the start, so
    // it lands on 2 and 4. The fences lie 1.5 × (4 - 2) = 3 beyond them, at -1 and 7.
    const BoxStats in = box_stats(data, true);
    EXPECT_DOUBLE_EQ(in.q1, 2);
    EXPECT_DOUBLE_EQ(in.q3, 4);
    EXPECT_DOUBLE_EQ(in.lower_fence, -1);
    EXPECT_DOUBLE_EQ(in.upper_fence, 7);
    // The whisker ends at the largest value inside the fence, not at the fence itself. The mean
    // still counts the outlier: 110 / 5 = 22.
    EXPECT_DOUBLE_EQ(in.upper_end, 4);
    EXPECT_DOUBLE_EQ(in.lower_end, 1);
    EXPECT_DOUBLE_EQ(in.mean, 22);
    const std::vector<double> single{7};
    // One value has no neighbours to interpolate between, so both whisker ends fall on it.
    const BoxStats one = box_stats(single, false);
    EXPECT_DOUBLE_EQ(one.lower_end, 7);
    EXPECT_DOUBLE_EQ(one.upper_end, 7);
}

TEST(BoxWhisker, DrawsInOrderWithOutliers) {
    model::Chart chart = chart_with(false);
    // The chart has settings for two series, but three are drawn, so the builder must cope with a
    // list that is shorter than the resolved one.
    chart.series.resize(2);
    // The outlier depends on this. With the exclusive method the quartiles are 1.5 and 52, the
    // upper fence is 127.75, and 100 would lie inside it.
    chart.series[0].quartiles = model::QuartileMethod::Inclusive;
    ResolvedChart r;
    r.series = {series_of({1, 2, 3, 4, 100}, "first"), series_of({std::nan("")}, "empty"),
                series_of({5}, "single")};
    Drawing d;
    plot_box_whisker(d.canvas, chart, r, kPlot);
    const auto texts = texts_of(d.list);
    EXPECT_TRUE(contains(texts, "first"));
    EXPECT_TRUE(contains(texts, "single"));
    const auto circles = all_of<CirclePrim>(d.list);
    ASSERT_EQ(circles.size(), 1u);  // 100 only (inclusive fences -1 and 7)
    EXPECT_FALSE(circles[0]->fill.has_value());
    const auto boxes = all_of<RectPrim>(d.list);
    ASSERT_EQ(boxes.size(), 2u);  // the empty series keeps its slot but draws nothing
    // All quartiles of a single value are equal, so the box gets the minimum height.
    EXPECT_FLOAT_EQ(boxes[1]->height, 0.5f);
    // A slot is at most 400 / 3 = 133 wide. A distance above 200 therefore means two slots, with
    // the empty one between.
    EXPECT_GT(boxes[1]->x - boxes[0]->x, 200);  // third slot of three
}

TEST(Stock, RolesByCount) {
    const double nan = std::nan("");
    ResolvedChart four;
    // Four series are read as open, high, low and close, in that order.
    four.series = {series_of({nan, 10}), series_of({12, 12}), series_of({8, 8}),
                   series_of({11, 9})};
    Drawing d;
    plot_stock(d.canvas, chart_with(false), four, kPlot);
    const auto bodies = all_of<RectPrim>(d.list);
    ASSERT_EQ(bodies.size(), 1u);  // the second point: open 10, close 9, falling
    EXPECT_EQ(bodies[0]->fill, Rgba::from_rgb(0x404040));
    std::size_t ticks = 0, hilo = 0;
    for (const PolylinePrim* l : all_of<PolylinePrim>(d.list)) {
        // Skips axis and grid lines, which have other colours, so that only the marks of the stock
        // chart are counted.
        if (l->color != Rgba::from_rgb(0x404040)) continue;
        // A line with the same x at both ends is vertical and joins high and low. The others are
        // ticks.
        if (l->points[0].first == l->points[1].first)
            ++hilo;
        else
            ++ticks;
    }
    EXPECT_EQ(hilo, 2u);
    EXPECT_EQ(ticks, 1u);  // the first point has no open: a right tick at the close

    ResolvedChart rising;
    // Open 1 and close 2 make a rising point, whose body is white where a falling one is dark.
    rising.series = {series_of({1}), series_of({3}), series_of({0}), series_of({2})};
    Drawing up;
    plot_stock(up.canvas, chart_with(false), rising, kPlot);
    EXPECT_EQ(all_of<RectPrim>(up.list).at(0)->fill, Rgba::from_rgb(0xFFFFFF));

    ResolvedChart one;
    // A single series has no range to draw, so each point becomes a dot.
    one.series = {series_of({1, 2, 3})};
    Drawing dots;
    plot_stock(dots.canvas, chart_with(false), one, kPlot);
    EXPECT_EQ(all_of<CirclePrim>(dots.list).size(), 3u);

    ResolvedChart two;
    // Two series give neither dots nor bodies, just lines.
    two.series = {series_of({3, 4}), series_of({1, 2})};
    Drawing lines;
    plot_stock(lines.canvas, chart_with(false), two, kPlot);
    EXPECT_TRUE(all_of<CirclePrim>(lines.list).empty());
    EXPECT_TRUE(all_of<RectPrim>(lines.list).empty());
}

}  // namespace
}  // namespace calvix::chart
