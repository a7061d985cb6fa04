// Tests of trendline fits, their texts and their drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/tests/chart_fixture.h"
#include "chart/trend/trend_draw.h"
#include "chart/trend/trend_text.h"

namespace calvix::chart {
namespace {

using testing::all_of;
using testing::Drawing;
using Kind = model::TrendlineKind;
using Data = std::vector<std::pair<double, double>>;

// Checks trendline fitting, the texts made from a fit, and drawing, on small data sets whose
// results can be worked out by hand. Small builders make a trendline of a given kind, which the
// fit tests pass straight to fit_trendline and the drawing tests wrap in a ResolvedSeries. Plot
// supplies the two mappings that drawing needs, from data to the unit square and from there to a
// 100 by 100 area. The drawing tests then read back the primitives collected in a Drawing's list,
// so positions, widths and colours are compared as numbers.
model::Trendline line_of(Kind kind) {
    model::Trendline t;
    t.kind = kind;
    return t;
}

// The order is passed on unclamped, so tests can ask for 1 or 9 and see trend_degree limit it.
Kind poly(int order) {
    return Kind{Kind::Polynomial{static_cast<std::uint8_t>(order)}};
}
Kind moving(std::uint32_t period) {
    return Kind{Kind::MovingAverage{period}};
}

TEST(FitTrendline, LinearThroughExactPoints) {
    // The centre is 2 and the scale 1, so u is -1, 0 and 1 and the normalised coefficients are 4
    // and 2. The raw constant is 4 - 2 * 2 = 0 exactly, which is why the text has no second term.
    const Data data{{1, 2}, {2, 4}, {3, 6}};
    const auto fit = fit_trendline(line_of(Kind{Kind::Linear{}}), data);
    // ASSERT leaves the test here on failure, before the empty optional would be dereferenced
    // below.
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(trendline_equation_text(*fit), "y = 2x");
    EXPECT_EQ(r_squared_text(*fit), "R\u00b2 = 1");
    EXPECT_NEAR(fit->evaluate(10), 20, 1e-9);
}

TEST(FitTrendline, FixedInterceptGoesThroughIt) {
    model::Trendline t = line_of(Kind{Kind::Linear{}});
    // Zero is a set intercept, unlike an empty one: the fit then solves for the slope alone and
    // keeps its centre at 0.
    t.intercept = 0;
    const Data data{{1, 1}, {2, 3}};
    const auto fit = fit_trendline(t, data);
    ASSERT_TRUE(fit.has_value());
    EXPECT_DOUBLE_EQ(fit->evaluate(0), 0);
    EXPECT_NEAR(fit->raw[1], 1.4, 1e-12);  // least squares through the origin: 7 / 5
    EXPECT_EQ(trendline_equation_text(*fit), "y = 1.4x");
}

TEST(FitTrendline, CurvedKindsRecoverTheirCurves) {
    Data expo, power, logs, quad;
    for (int i = 1; i <= 6; ++i) {
        const double x = i;
        // Each of the three curves is a straight line once its logarithms are taken, here ln y =
        // ln 2 - 0.5x, so the linear solve recovers it and R² rounds to 1.
        expo.emplace_back(x, 2 * std::exp(-0.5 * x));
        power.emplace_back(x, 3 * std::sqrt(x));
        logs.emplace_back(x, 4 * std::log(x) - 1);
    }
    // Centred x keep the expansion into powers of x exact.
    for (int i = -3; i <= 3; ++i) quad.emplace_back(i, 2.0 * i * i - 1);
    struct Case {
        Kind kind;
        const Data* data;
        std::string_view equation;
    };
    const Case cases[] = {
        {Kind{Kind::Exponential{}}, &expo, "y = 2e^(-0.5x)"},
        {Kind{Kind::Power{}}, &power, "y = 3x^0.5"},
        {Kind{Kind::Logarithmic{}}, &logs, "y = 4ln(x) - 1"},
    };
    for (const Case& c : cases) {
        const auto fit = fit_trendline(line_of(c.kind), *c.data);
        ASSERT_TRUE(fit.has_value()) << c.equation;
        EXPECT_EQ(trendline_equation_text(*fit), c.equation);
        EXPECT_EQ(r_squared_text(*fit), "R\u00b2 = 1");
    }
    // Elimination leaves a residue of about 1e-17 on the missing x term, so
    // the polynomial is checked by its coefficients.
    const auto q = fit_trendline(line_of(poly(2)), quad);
    ASSERT_TRUE(q.has_value());
    ASSERT_EQ(q->raw.size(), 3u);
    // A text comparison would be brittle here: format_coefficient returns "0" for an exact zero
    // only, and a residue of 1e-17 would appear as a term in scientific notation.
    EXPECT_NEAR(q->raw[2], 2, 1e-12);
    EXPECT_NEAR(q->raw[1], 0, 1e-12);
    EXPECT_NEAR(q->raw[0], -1, 1e-12);
    // x = 10 lies well outside the fitted range of -3 to 3, so this also checks extrapolation: 2 *
    // 100 - 1 = 199.
    EXPECT_NEAR(q->evaluate(10), 199, 1e-9);
}

TEST(FitTrendline, KeepsOnlyUsablePointsAndFailsCleanly) {
    // Exponential: only y > 0 counts; one positive value is too few.
    EXPECT_FALSE(fit_trendline(line_of(Kind{Kind::Exponential{}}), Data{{1, 0}, {2, -3}, {3, 5}}));
    // Dropping y = 0 leaves two points, the fewest that a fit of degree 1 accepts.
    EXPECT_TRUE(fit_trendline(line_of(Kind{Kind::Exponential{}}), Data{{1, 0}, {2, 3}, {3, 5}}));
    // All x equal.
    EXPECT_FALSE(fit_trendline(line_of(Kind{Kind::Linear{}}), Data{{2, 1}, {2, 3}}));
    // Order 3 over 3 points has no more points than the degree.
    EXPECT_FALSE(fit_trendline(line_of(poly(3)), Data{{1, 1}, {2, 5}, {3, 2}}));
    // Orders are limited to 2 … 6.
    Data many;
    // Twelve points are more than the highest degree needs, so only the clamping of the order
    // decides the coefficient count: 9 becomes 6 and gives 7, 1 becomes 2 and gives 3.
    for (int i = 0; i < 12; ++i) many.emplace_back(i, std::sin(i));
    EXPECT_EQ(fit_trendline(line_of(poly(9)), many)->raw.size(), 7u);
    EXPECT_EQ(fit_trendline(line_of(poly(1)), many)->raw.size(), 3u);
    // A moving average has no coefficients and so no TrendFit; draw_trendlines computes it by a
    // separate path.
    EXPECT_FALSE(fit_trendline(line_of(moving(3)), many));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN in either coordinate drops the whole point, which leaves one point here.
    EXPECT_FALSE(fit_trendline(line_of(Kind{Kind::Linear{}}), Data{{nan, 1}, {1, nan}, {2, 2}}));
    // Constant y: the fit holds, R² cannot be computed.
    const auto flat = fit_trendline(line_of(Kind{Kind::Linear{}}), Data{{1, 3}, {2, 3}});
    ASSERT_TRUE(flat.has_value());
    // With every y equal to the mean, the total sum of squares is 0 and the ratio behind R² has no
    // value.
    EXPECT_EQ(r_squared_text(*flat), "R\u00b2 = #N/A");
    EXPECT_EQ(trendline_equation_text(*flat), "y = 3");
}

TEST(TrendText, CoefficientsAndTerms) {
    struct Case {
        double v;
        std::string_view want;
    };
    // Magnitudes from 1e-4 up to, but not including, 1e11 use at most four decimals. Those outside
    // use scientific notation with up to five significant digits.
    const Case cases[] = {{0, "0"},
                          {2.5, "2.5"},
                          {3.00004, "3"},
                          {0.00012345, "0.0001"},
                          {0.00001, "1E-05"},
                          {0.00001234, "1.234E-05"},
                          {123456789012, "1.2346E+11"},
                          {2.5e12, "2.5E+12"},
                          {-1.25, "-1.25"},
                          {std::numeric_limits<double>::infinity(), "#NUM!"}};
    for (const Case& c : cases) EXPECT_EQ(format_coefficient(c.v), c.want) << c.v;

    using Terms = std::vector<std::pair<double, std::string_view>>;
    // A coefficient of 1 is left out before a name, and the first term carries its sign without
    // spaces.
    EXPECT_EQ(join_terms(Terms{{-1, "x"}, {0.5, ""}}), "y = -x + 0.5");
    EXPECT_EQ(join_terms(Terms{{-0.00001, "x"}, {2, ""}}), "y = -1E-05x + 2");
    EXPECT_EQ(join_terms(Terms{{0, "x"}, {-1, ""}}), "y = -1");
    EXPECT_EQ(join_terms(Terms{{0.00000001, "x"}}), "y = 1E-08x");
    // When all terms vanish, a single 0 still completes the equation.
    EXPECT_EQ(join_terms(Terms{{0, "x"}, {0, ""}}), "y = 0");
}

TEST(TrendText, DefaultNames) {
    EXPECT_EQ(trendline_default_name(poly(3), "Sales"), "Poly. (Sales)");
    EXPECT_EQ(trendline_default_name(moving(3), "Sales"), "3 per. Mov. Avg. (Sales)");
    // The name shows the clamped period, so it agrees with the window that is actually averaged.
    EXPECT_EQ(trendline_default_name(moving(1), "S"), "2 per. Mov. Avg. (S)");
    EXPECT_EQ(trendline_default_name(moving(300), "S"), "255 per. Mov. Avg. (S)");
    EXPECT_EQ(trendline_default_name(Kind{Kind::Exponential{}}, "S"), "Expon. (S)");
}

// A plot of 100 × 100 at (0, 0) for x and y in [0, 10].
struct Plot {
    double x_lo = 0, x_hi = 10, y_lo = 0, y_hi = 10;
    std::pair<double, double> unit(double x, double y) const {
        return {(x - x_lo) / (x_hi - x_lo), (y - y_lo) / (y_hi - y_lo)};
    }
    // v grows upwards but chart y grows downwards, hence the flip: (0.25, 1) becomes (25, 0), on
    // the top edge.
    static ChartPoint chart(double u, double v) {
        return {static_cast<float>(u * 100), static_cast<float>(100 - v * 100)};
    }
};

// All lines share one colour, which the style test looks for in the drawn primitive.
ResolvedSeries series_with(std::vector<model::Trendline> lines) {
    ResolvedSeries s;
    for (auto& l : lines) s.trendlines.push_back({std::move(l), Rgba::from_rgb(0x00AA00)});
    return s;
}

// Texts are appended to labels, so a vector reused over several calls accumulates them.
void draw(Drawing& d, const ResolvedSeries& s, const Data& data, std::vector<std::string>& labels,
          const Plot& p = {}) {
    draw_trendlines(
        d.canvas, s, data, p.x_lo, p.x_hi, [&](double x, double y) { return p.unit(x, y); },
        [](double u, double v) { return Plot::chart(u, v); }, labels);
}

TEST(DrawTrendlines, ClippedSampledAndStyled) {
    model::Trendline steep = line_of(Kind{Kind::Linear{}});
    steep.display_equation = true;
    steep.display_r_squared = true;
    // Above the upper limit of 12, so the drawn width is clamped; the second line sets no width
    // and gets 1.5.
    steep.width = 30;
    model::Trendline solid = line_of(Kind{Kind::Linear{}});
    solid.dash = model::LineDash::Solid;
    // The forecast is cut to 1e9 and then to x_hi = 10, so the samples stay spread over the
    // visible range.
    solid.forward = 1e12;
    Drawing d;
    std::vector<std::string> labels;
    // y = 4x leaves the plot at x = 2.5.
    draw(d, series_with({steep, solid}), Data{{1, 4}, {2, 8}}, labels);
    // Only the first line asks for texts, and its equation comes before its R².
    EXPECT_EQ(labels, (std::vector<std::string>{"y = 4x", "R\u00b2 = 1"}));
    const auto lines = all_of<PolylinePrim>(d.list);
    ASSERT_EQ(lines.size(), 2u);
    // No dash was set for this line, and anything but an explicit Solid draws dashed.
    EXPECT_TRUE(lines[0]->dashed);
    EXPECT_FLOAT_EQ(lines[0]->width, 12);
    EXPECT_FALSE(lines[1]->dashed);
    EXPECT_FLOAT_EQ(lines[1]->width, 1.5f);
    for (const PolylinePrim* l : lines) {
        for (const auto& [x, y] : l->points) {
            EXPECT_GE(x, -1e-3f);
            EXPECT_LE(x, 100.001f);
            EXPECT_GE(y, -1e-3f);
            EXPECT_LE(y, 100.001f);
        }
    }
    // The solid line reaches the top edge at x = 2.5: its last point.
    EXPECT_NEAR(lines[1]->points.back().first, 25, 1e-3);
    // Samples lie 0.045 apart, at 2.485 and 2.53 around the crossing, so this end point comes from
    // clipping and not from a sample.
    EXPECT_NEAR(lines[1]->points.back().second, 0, 1e-3);
    EXPECT_EQ(lines[0]->color, Rgba::from_rgb(0x00AA00));
}

TEST(DrawTrendlines, LogarithmicOnlyWherePositiveAndForecastsBounded) {
    model::Trendline log_line = line_of(Kind{Kind::Logarithmic{}});
    // Reaches back to -99, is cut to x_lo = -5, and so makes the sampling cover x values where the
    // logarithm is undefined.
    log_line.backward = 100;
    Drawing d;
    std::vector<std::string> labels;
    Plot p;
    p.x_lo = -5;
    // The data lie on log2(x). The first positive sample is near x = 0.005, where y is about -7.6,
    // so this limit leaves the curve unclipped.
    p.y_lo = -10;
    draw(d, series_with({log_line}), Data{{1, 0}, {2, 1}, {4, 2}, {8, 3}}, labels, p);
    const auto lines = all_of<PolylinePrim>(d.list);
    ASSERT_EQ(lines.size(), 1u);
    // x > 0 only: every point right of the x = 0 position (50 units in).
    for (const auto& [x, y] : lines[0]->points) EXPECT_GT(x, 33.3f);
    EXPECT_TRUE(labels.empty());
}

TEST(DrawTrendlines, MovingAverageAndFailures) {
    Drawing d;
    std::vector<std::string> labels;
    const Data data{{1, 1}, {2, 3}, {3, 5}, {4, 7}};
    draw(d, series_with({line_of(moving(1)), line_of(moving(5)), line_of(poly(4))}), data, labels);
    const auto lines = all_of<PolylinePrim>(d.list);
    ASSERT_EQ(lines.size(), 1u);  // period 2 gives 3 points; period 5 and order 4 draw nothing
    EXPECT_EQ(lines[0]->points.size(), 3u);
    // An average sits at the last x of its window, here x = 2, which maps to 20.
    EXPECT_FLOAT_EQ(lines[0]->points[0].first, 20);
    EXPECT_FLOAT_EQ(lines[0]->points[0].second, 80);  // mean of 1 and 3

    Drawing many;
    // Twenty lines are requested and those past the limit are ignored.
    draw(many, series_with(std::vector(20, line_of(Kind{Kind::Linear{}}))), data, labels);
    EXPECT_EQ(all_of<PolylinePrim>(many.list).size(), kMaxTrendlines);

    Drawing none;
    draw(none, series_with({line_of(Kind{Kind::Linear{}})}), Data{}, labels);
    EXPECT_TRUE(none.list.empty());
}

TEST(DrawTrendlineLabels, StackWhileTheyFit) {
    Drawing d;
    const std::vector<std::string> labels{"y = 2x", "R\u00b2 = 1", "third"};
    draw_trendline_labels(d.canvas, {10, 20, 200, 30}, labels);
    const auto texts = all_of<TextPrim>(d.list);
    // 20 + 4 + 11.7 = 35.7 and 47.4 fit within 50; the third would end at 59.1.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FLOAT_EQ(texts[1]->y, 20 + 4 + 11.7f);
    // Right edge 10 + 200 less a margin of 4; the text is anchored at its end.
    EXPECT_FLOAT_EQ(texts[0]->x, 206);
    EXPECT_EQ(texts[0]->h_align, TextAnchor::End);
}

}  // namespace
}  // namespace calvix::chart
