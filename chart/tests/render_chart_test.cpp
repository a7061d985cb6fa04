// Tests of render_chart: sizes, title, legend, axis titles, dispatch, and a
// property test over every kind with hostile data.
#include "chart/render/render_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "chart/render/legend.h"
#include "chart/tests/chart_fixture.h"
#include "model/objects/shape.h"

namespace calvix::chart {
namespace {

using model::ChartKind;
using model::LegendPos;
using testing::all_of;
using testing::FixedMeasure;

const Rgba kBlue = Rgba::from_rgb(0x2040C0);

// Makes a series with neither x values, bubble sizes nor trendlines; tests that need them add
// them. The default kind matters where a chart asks each series for its own kind, as the Combo
// legend does.
ResolvedSeries series_of(std::vector<double> values, std::string name,
                         ChartKind kind = ChartKind::Line) {
    ResolvedSeries s;
    s.values = testing::points_of(values);
    s.name = std::move(name);
    s.color = kBlue;
    s.kind = kind;
    s.number_format = "General";
    return s;
}

// No title is set and the legend is off by default, so neither takes space from the plot unless a
// test asks for it.
model::Chart chart_of(ChartKind kind, LegendPos legend = LegendPos::None) {
    model::Chart c;
    c.kind = kind;
    c.legend = legend;
    return c;
}

// Both limits, 1 and 10,000,000, are themselves accepted. NaN fails every comparison, so the size
// check has to be phrased as what is accepted, or be paired with a finiteness test.
TEST(RenderChart, SizesOutsideTheLimitsGiveNothing) {
    FixedMeasure measure;
    ResolvedChart r;
    r.series = {series_of({1, 2}, "a")};
    const auto chart = chart_of(ChartKind::ColumnClustered);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(render_chart(chart, r, 0.5f, 100, measure).empty());
    // Between 2^23 and 2^24 floats are one unit apart, so this is the very next float above the
    // limit.
    EXPECT_TRUE(render_chart(chart, r, 100, 10'000'001.0f, measure).empty());
    EXPECT_TRUE(render_chart(chart, r, nan, 100, measure).empty());
    EXPECT_FALSE(render_chart(chart, r, 1, 1, measure).empty());
    // The background comes first in the list and must keep its full width at the upper limit, with
    // no smaller clamp on the way.
    const auto huge = render_chart(chart, r, 10'000'000.0f, 10'000'000.0f, measure);
    ASSERT_FALSE(huge.empty());
    EXPECT_EQ(std::get<RectPrim>(huge[0]).width, 10'000'000.0f);
}

// Follows a title from the choice of its text to the band it takes from the plot. Text and band
// are separate: the text may vanish while the space stays reserved.
TEST(RenderChart, TitlesAndTheirBands) {
    FixedMeasure measure;
    ResolvedChart none;
    auto titled = chart_of(ChartKind::ColumnClustered, LegendPos::Bottom);
    titled.title = "  Sales  ";
    // There are no series, so the legend has no entries in spite of its position. The title is
    // trimmed and centred: 300 / 2 = 150.
    const auto only = render_chart(titled, none, 300, 200, measure);
    ASSERT_EQ(only.size(), 2u);  // background and title; no legend, no plot
    const auto& bg = std::get<RectPrim>(only[0]);
    EXPECT_EQ(bg.fill, Rgba::from_rgb(0xFFFFFF));
    EXPECT_EQ(bg.stroke->color, Rgba::from_rgb(0xD9D9D9));
    const auto& title = std::get<TextPrim>(only[1]);
    EXPECT_EQ(title.text, "Sales");
    EXPECT_FLOAT_EQ(title.size, 14);
    EXPECT_FLOAT_EQ(title.x, 150);
    EXPECT_FLOAT_EQ(title.y, 8);

    ResolvedChart one;
    one.series = {series_of({1}, "Revenue")};
    // With no title of its own, a chart borrows the name of its single series. With two series
    // there is no single name to take, so it stays untitled.
    EXPECT_EQ(chart_title(chart_of(ChartKind::Line), one), "Revenue");
    ResolvedChart two;
    two.series = {series_of({1}, "a"), series_of({1}, "b")};
    EXPECT_FALSE(chart_title(chart_of(ChartKind::Line), two).has_value());
    auto blank = chart_of(ChartKind::Line);
    blank.title = "   ";
    // A title of blanks is a title that was set, so it blocks the fallback to "Revenue" and yields
    // nothing.
    EXPECT_FALSE(chart_title(blank, one).has_value());

    // A title that does not fit is shortened; one of a character that does
    // not fit disappears but keeps its band.
    auto long_title = chart_of(ChartKind::Pie);
    long_title.title = std::string(100, 'T');
    const auto cut = render_chart(long_title, none, 300, 200, measure);
    const auto texts = all_of<TextPrim>(cut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0]->text.ends_with("\u2026"));

    // This measure makes even a single letter wider than the chart. The fitted text is then empty,
    // and empty texts are dropped from the list.
    FixedMeasure wide(1000);
    auto tiny = chart_of(ChartKind::Pie);
    tiny.title = "W";
    ResolvedChart pie;
    pie.series = {series_of({1, 1}, "")};  // no name: no fallback title
    const auto with_band = render_chart(tiny, pie, 300, 200, wide);
    const auto without = render_chart(chart_of(ChartKind::Pie), ResolvedChart{pie}, 300, 200, wide);
    EXPECT_TRUE(all_of<TextPrim>(with_band).empty());
    // The pie shrinks into the remaining height: 200 - 16 - (1.3 × 14 + 4).
    const auto* w1 = all_of<WedgePrim>(with_band).at(0);
    // The band is 1.3 × 14 + 4 = 22.2 high. That leaves 184 - 22.2 = 161.8 for the pie, whose
    // centre is at 8 + 22.2 + 80.9 = 111.1.
    EXPECT_FLOAT_EQ(w1->center_y, 8 + 1.3f * 14 + 4 + (184 - 1.3f * 14 - 4) / 2);
    // The chart is wider than high, so the height limits the radius and the pie without a title
    // band comes out larger.
    EXPECT_GT(all_of<WedgePrim>(without).at(0)->radius, w1->radius);
}

// One set of series is put through several chart kinds. Combo lists the series first and then the
// trendlines, series by series: a, b, fit, Poly. (a), fit.
TEST(RenderChart, LegendEntriesByKind) {
    ResolvedChart r;
    r.series = {series_of({1, 2, 3}, "a", ChartKind::ColumnClustered),
                series_of({1}, "b", ChartKind::LineMarkers)};
    model::Trendline named;
    named.name = "fit";
    model::Trendline unnamed;
    unnamed.kind = model::TrendlineKind{model::TrendlineKind::Polynomial{3}};
    r.series[0].trendlines = {{named, kBlue}, {unnamed, kBlue}};
    r.series[1].trendlines = {{named, kBlue}};

    auto combo = legend_entries(chart_of(ChartKind::Combo, LegendPos::Right), r);
    ASSERT_EQ(combo.size(), 5u);
    // A Combo takes the key from each series' own kind: a box for the columns, a line with a
    // marker for the other.
    EXPECT_EQ(combo[0].key, LegendKey::Box);
    EXPECT_EQ(combo[1].key, LegendKey::LineMarker);
    // A trendline without a name gets one made from its type and the name of its series.
    EXPECT_EQ(combo[3].text, "Poly. (a)");
    EXPECT_EQ(combo[4].text, "fit");
    EXPECT_EQ(combo[4].key, LegendKey::Line);

    // A stacked chart lists no trendlines, so just the two series remain although three trendlines
    // are attached.
    EXPECT_EQ(legend_entries(chart_of(ChartKind::ColumnStacked, LegendPos::Right), r).size(), 2u);
    // Outside a Combo the chart's kind decides: the first series is marked as columns but gets a
    // marker here.
    EXPECT_EQ(legend_entries(chart_of(ChartKind::Scatter, LegendPos::Top), r)[0].key,
              LegendKey::Marker);
    EXPECT_TRUE(legend_entries(chart_of(ChartKind::Line, LegendPos::None), r).empty());
    EXPECT_TRUE(legend_entries(chart_of(ChartKind::Stock, LegendPos::Right), r).empty());
    const auto waterfall = legend_entries(chart_of(ChartKind::Waterfall, LegendPos::Right), r);
    ASSERT_EQ(waterfall.size(), 3u);
    EXPECT_EQ(waterfall[2].color, kBlue);
    // A pie has one entry for each point of its first series, not one for each series. There are
    // no categories, so the points are numbered from 1 and the third reads "3".
    const auto pie = legend_entries(chart_of(ChartKind::Pie, LegendPos::Right), r);
    ASSERT_EQ(pie.size(), 3u);
    EXPECT_EQ(pie[2].text, "3");
}

TEST(RenderChart, RightLegendShowsWhatFits) {
    FixedMeasure measure;
    ResolvedChart r;
    for (int i = 0; i < 10; ++i)
        r.series.push_back(series_of({1}, "s" + std::to_string(i), ChartKind::Radar));
    const auto list =
        render_chart(chart_of(ChartKind::Radar, LegendPos::Right), r, 200, 100, measure);
    // Margin 4, plot height 92: floor(92 / 14.4) = 6 entries.
    std::size_t legend_texts = 0;
    // Adding the bool counts the matches. The test works because the series names alone start with
    // a lower-case "s"; a label with that letter would be counted too.
    for (const TextPrim* t : all_of<TextPrim>(list)) legend_texts += t->text.starts_with("s");
    EXPECT_EQ(legend_texts, 6u);
}

TEST(RenderChart, BottomLegendCutsRowsAndCentresThem) {
    FixedMeasure measure;
    ResolvedChart r;
    for (int i = 0; i < 60; ++i) r.series.push_back(series_of({1}, "series" + std::to_string(i)));
    std::vector<ChartPrimitive> list;
    // The legend is laid out without render_chart, so no margin, title or final clean-up affects
    // the coordinates. The plot is passed in to be shrunk, and the primitives land in the list
    // behind the canvas.
    const ChartCanvas canvas{list, measure};
    PlotRect plot{0, 0, 300, 100};
    layout_legend(canvas, LegendPos::Bottom,
                  legend_entries(chart_of(ChartKind::Line, LegendPos::Bottom), r), plot);
    // Two rows at most (0.3 × 100 / 14.4); entries 18.4 + 43.2 (or 48.6) wide.
    EXPECT_FLOAT_EQ(plot.height, 100 - 2 * 14.4f - 4);
    const auto texts = all_of<TextPrim>(list);
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.size(), 60u);
    // The rows start at 100 - 28.8 = 71.2, and the text sits on the middle of its row, 7.2 further
    // down.
    EXPECT_FLOAT_EQ(texts.front()->y, 100 - 2 * 14.4f + 7.2f);
    const auto lines = all_of<PolylinePrim>(list);
    EXPECT_GT(lines.front()->points[0].first, 0);  // centred, so not flush left
}

TEST(RenderChart, AxisTitles) {
    FixedMeasure measure;
    ResolvedChart r;
    // Two series keep the fallback title away. A single one would lend its name to the chart, and
    // the title's band would move the positions checked below.
    r.series = {series_of({1, 2}, "a"), series_of({2, 1}, "b")};
    auto chart = chart_of(ChartKind::ColumnClustered);
    chart.x_title = "Month";
    chart.y_title = "Units";
    const auto list = render_chart(chart, r, 300, 200, measure);
    const TextPrim* x = nullptr;
    const TextPrim* y = nullptr;
    // The pointers refer to elements of the list, which therefore has to outlive them and stay
    // unchanged.
    for (const TextPrim* t : all_of<TextPrim>(list)) {
        if (t->text == "Month") x = t;
        if (t->text == "Units") y = t;
    }
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_FLOAT_EQ(x->y, 192);  // bottom of the plot rectangle
    EXPECT_EQ(x->v_align, TextBaseline::Bottom);
    // Minus a quarter turn, so the y title reads from bottom to top.
    EXPECT_FLOAT_EQ(y->angle, -1.5707964f);
    EXPECT_FLOAT_EQ(y->x, 8);
    // The title is centred on the height left for the axis: 184 - 16 = 168, so 8 + 84 = 92.
    EXPECT_FLOAT_EQ(y->y, 8 + (184 - 16) / 2.0f);
    // Pies lay out no axis titles.
    auto pie = chart;
    pie.kind = ChartKind::Pie;
    for (const TextPrim* t : all_of<TextPrim>(render_chart(pie, r, 300, 200, measure)))
        EXPECT_NE(t->text, "Month");
}

// Every primitive that reaches a painter is finite and inside the chart.
void expect_sane(const std::vector<ChartPrimitive>& list, float w, float h,
                 const std::string& what) {
    // The edges count as inside, because the clean-up pass clamps to exactly 0, w and h.
    auto in = [&](float x, float y) {
        return std::isfinite(x) && std::isfinite(y) && x >= 0 && x <= w && y >= 0 && y <= h;
    };
    for (const ChartPrimitive& p : list) {
        // if constexpr compiles for each shape just the branch that fits its fields. The final
        // else takes whatever is left, so a new primitive without x, y, size and angle stops the
        // build here until it gets its own branch.
        std::visit(
            [&](const auto& q) {
                using T = std::decay_t<decltype(q)>;
                if constexpr (std::is_same_v<T, RectPrim>) {
                    // Two opposite corners are enough for a rectangle. The sums are floats, so an
                    // edge that rounds to just beyond w fails as well.
                    EXPECT_TRUE(in(q.x, q.y) && in(q.x + q.width, q.y + q.height)) << what;
                } else if constexpr (std::is_same_v<T, PolylinePrim> ||
                                     std::is_same_v<T, PolygonPrim>) {
                    for (const auto& [x, y] : q.points) EXPECT_TRUE(in(x, y)) << what;
                } else if constexpr (std::is_same_v<T, WedgePrim> ||
                                     std::is_same_v<T, CirclePrim>) {
                    // A wedge is held to its full circle, which is stricter than the sector it
                    // paints but matches how the clean-up pass limits its radius.
                    EXPECT_TRUE(in(q.center_x - q.radius, q.center_y - q.radius) &&
                                in(q.center_x + q.radius, q.center_y + q.radius))
                        << what;
                } else {
                    // Texts are tested at their anchor point; the letters themselves may extend
                    // past the edge.
                    EXPECT_TRUE(in(q.x, q.y) && std::isfinite(q.size) && std::isfinite(q.angle))
                        << what;
                }
            },
            p);
    }
}

TEST(RenderChart, HostileDataNeverReachesAPainter) {
    FixedMeasure measure;
    // The seed is fixed, and the values are drawn with % instead of a standard distribution. The
    // engine's sequence is laid down by the standard while the results of distributions are not,
    // so the same data appears with every library.
    std::mt19937_64 rng(20261218);
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e308,
                               -1e308,
                               0,
                               -1e-300};
    auto value = [&]() -> PointValue {
        // Out of ten picks four give a special value, one a gap and five an ordinary number
        // between -1000 / 7 and 1000 / 7.
        const std::uint64_t pick = rng() % 10;
        if (pick < 4) {
            const double v = specials[rng() % std::size(specials)];
            return {true, v};  // deliberately marked valid even when not finite
        }
        if (pick == 4) return {false, 0};
        // The remainder is made signed before 1000 is subtracted; as an unsigned number it would
        // wrap round below zero.
        return {true, static_cast<double>(static_cast<std::int64_t>(rng() % 2001) - 1000) / 7};
    };
    auto make = [&](std::size_t series, std::size_t points) {
        ResolvedChart r;
        for (std::size_t s = 0; s < series; ++s) {
            ResolvedSeries rs;
            rs.name = "S" + std::to_string(s);
            rs.color = Rgba::from_rgb(static_cast<std::uint32_t>(rng()));
            rs.number_format = s % 2 ? "0.00%" : "General";
            // This relies on ChartKind having the values 0 to 25, as does the loop over k below. A
            // new kind is exercised after both numbers are raised.
            rs.kind = static_cast<ChartKind>(rng() % 26);
            rs.secondary = s % 3 == 1;
            rs.smooth = s % 2 == 0;
            for (std::size_t k = 0; k < points; ++k) rs.values.push_back(value());
            // Series with an odd index get x values and bubble sizes, the others do without. The
            // shapes with a single series thus test the fallback for missing ones.
            if (s % 2) {
                rs.x_values.emplace();
                for (std::size_t k = 0; k < points; ++k) rs.x_values->push_back(value());
                rs.bubble_sizes.emplace();
                for (std::size_t k = 0; k < points; ++k) rs.bubble_sizes->push_back(value());
            }
            model::Trendline t;
            // The forecast length may be NaN, infinite, huge or negative. The same object is
            // reused with other kinds, so the three trendlines of a series share it.
            t.forward = specials[rng() % std::size(specials)];
            t.display_equation = true;
            t.display_r_squared = true;
            rs.trendlines.push_back({t, rs.color});
            t.kind = model::TrendlineKind{model::TrendlineKind::Polynomial{6}};
            rs.trendlines.push_back({t, rs.color});
            t.kind = model::TrendlineKind{model::TrendlineKind::MovingAverage{3}};
            rs.trendlines.push_back({t, rs.color});
            r.series.push_back(std::move(rs));
        }
        // There are names for a third of the points, and four in five of those are blank, so
        // labels must cope with missing as well as empty categories.
        for (std::size_t k = 0; k < points / 3; ++k)
            r.categories.push_back(k % 5 ? "" : "C" + std::to_string(k));
        r.category_levels.push_back(std::vector<std::string>(points / 3, ""));
        // With fewer than three points the level is empty and has no first element to name, hence
        // the check.
        if (!r.category_levels[0].empty()) r.category_levels[0][0] = "group";
        // 36 colours are fewer than the 50 or 100,000 points of some shapes, so a renderer may not
        // index them by point without a bound.
        for (int j = 0; j < 36; ++j)
            r.point_colors.push_back(Rgba::from_rgb(static_cast<std::uint32_t>(rng())));
        return r;
    };
    // Pairs of series and points: nothing at all, a series without points, an ordinary chart, very
    // many series and a very long one.
    const std::vector<std::pair<std::size_t, std::size_t>> shapes{
        {0, 0}, {1, 0}, {3, 50}, {255, 12}, {1, 100'000}};
    for (const auto& [series, points] : shapes) {
        // The data is made once for each shape, so all kinds face the same input and a failure can
        // be narrowed down to the kind.
        const ResolvedChart data = make(series, points);
        for (int k = 0; k < 26; ++k) {
            // k % 5 steps through the legend positions along with the kinds, so each kind meets
            // one position and not all five.
            model::Chart chart = chart_of(static_cast<ChartKind>(k), static_cast<LegendPos>(k % 5));
            chart.data_labels = true;
            chart.gridlines = true;
            chart.x_title = "x";
            chart.y_title = "y";
            const float w = 480, h = 288;
            const auto list = render_chart(chart, data, w, h, measure);
            const std::string what = std::to_string(k) + " with " + std::to_string(series) + "×" +
                                     std::to_string(points);
            expect_sane(list, w, h, what);
            // With 100,000 points this leaves less than two primitives a point, so a kind that
            // draws shapes, labels and markers has to thin or cap them.
            EXPECT_LT(list.size(), 200'000u) << what;
            // Rendering again must give an identical list, which rules out results that depend on
            // state left behind by the first run.
            EXPECT_EQ(list, render_chart(chart, data, w, h, measure)) << what;
        }
    }
}

}  // namespace
}  // namespace calvix::chart
