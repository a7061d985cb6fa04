// Tests of axis scales, ticks, number texts, value ranges, category groups
// and the axis frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/axis/frame.h"
#include "chart/resolved_chart.h"
#include "chart/tests/chart_fixture.h"

namespace calvix::chart {
namespace {

using testing::all_of;
using testing::Drawing;

// Checks the chain from raw values to a drawn axis: a value range is gathered from series, steps
// or pairs, turned into a scale with round ends, cut into ticks, and each tick written as a text.
// The frame tests then run draw_axis_frame on a Drawing, whose canvas appends primitives to a
// list, and compare the returned plot rectangle and that list with sizes worked out by hand. Those
// sizes rest on the fixture's fixed character width, 5.4 at size 9. Many texts and lines are
// picked by index, so the drawing order is part of what is pinned down here.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(AxisScale, NiceRanges) {
    struct Case {
        double a, b;
        bool zero;
        AxisScale want;
    };
    // The flag forces zero into the range: 50 to 60 with it starts at 0, while 95 to 100 without
    // it keeps a low end of 95. Equal inputs must still give a range with some width, as for -5
    // and 0. An infinite input counts as 0, like NaN. In the last row the plain difference, 2e308,
    // would overflow a double, so the expected scale is finite and far smaller than the inputs.
    const Case cases[] = {
        {3, 17, false, {0, 20, 5}},
        {95, 100, false, {95, 101, 1}},
        {-5, -5, false, {-6, 0, 1}},
        {0, 0, true, {0, 1, 0.2}},
        {kNaN, kNaN, false, {0, 1, 0.2}},
        {kNaN, 10, false, {0, 12, 2}},  // NaN counts as 0
        {17, 3, false, {0, 20, 5}},     // order does not matter
        {50, 60, true, {0, 70, 10}},
        {-kInf, 4, false, {0, 5, 1}},
        {1e308, -1e308, false, {-1.5e300, 1.5e300, 5e299}},
    };
    for (const Case& c : cases) {
        const AxisScale s = axis_scale(c.a, c.b, c.zero);
        EXPECT_DOUBLE_EQ(s.lo, c.want.lo) << c.a << ", " << c.b;
        EXPECT_DOUBLE_EQ(s.hi, c.want.hi) << c.a << ", " << c.b;
        EXPECT_DOUBLE_EQ(s.step, c.want.step) << c.a << ", " << c.b;
    }
}

TEST(AxisTicks, SnappedAndBounded) {
    // In doubles 3 × 0.1 is slightly more than 0.3, so the plain sum leaves about 5.5e-17 instead
    // of zero. The middle tick is therefore compared with EXPECT_EQ, which allows no rounding
    // error, unlike EXPECT_DOUBLE_EQ.
    const auto ticks = axis_ticks({-0.3, 0.3, 0.1});
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_EQ(ticks[3], 0.0);  // -0.3 + 3 × 0.1 snapped to exactly zero
    EXPECT_DOUBLE_EQ(ticks[6], 0.3);
    // A step of 1 would give 1001 ticks here; the expected count is the interval limit plus one,
    // because both ends carry a tick.
    EXPECT_EQ(axis_ticks({0, 1000, 1}).size(), kMaxTickIntervals + 1);
    EXPECT_EQ(axis_ticks({0, 1, 0.9}).size(), 2u);  // fewer than two steps still spans lo to hi
    // A range without width, or a step that is not a number, gives the single tick at lo rather
    // than an empty list.
    EXPECT_EQ(axis_ticks({5, 5, 1}), (std::vector<double>{5}));
    EXPECT_EQ(axis_ticks({0, 1, kNaN}), (std::vector<double>{0}));
}

TEST(ChartNumberText, GeneralAndFormatted) {
    // The name is matched whole, without regard to case or surrounding blanks, so "Generals" is an
    // ordinary number code.
    const SeriesNumberFormat general = series_number_format("  GENERAL ");
    EXPECT_TRUE(general.is_general);
    EXPECT_FALSE(series_number_format("Generals").is_general);
    struct Case {
        double v;
        std::optional<double> step;
        std::string_view want;
    };
    // The optional step sets how many decimals are kept: 0.01 turns 1234.5678 into "1234.57", and
    // 0.1 hides the binary noise of 0.30000000000000004. Values that are not finite read "0", and
    // very large or very small ones switch to exponent form, while the twelve digits of
    // 123456789012 are still written out.
    const Case cases[] = {
        {0.30000000000000004, 0.1, "0.3"},
        {-0.04, 0.1, "0"},  // "-0.0" collapses
        {-1e-18, 0.1, "0"},
        {2.5, std::nullopt, "2.5"},
        {123456789012, 1, "123456789012"},
        {1234.5678, 0.01, "1234.57"},
        {20, 5, "20"},
        {kNaN, std::nullopt, "0"},
        {kInf, 1, "0"},
        {1e-12, std::nullopt, "1E-12"},
        {1e20, 1e19, "1E+20"},
    };
    for (const Case& c : cases) EXPECT_EQ(chart_number_text(general, c.v, c.step), c.want) << c.v;

    EXPECT_EQ(chart_number_text(series_number_format("0%"), 0.25, 0.05), "25%");
    // The double nearest 1.005 lies just below it, so rounding the binary value would give "1.00";
    // the expected text needs rounding on the decimal digits.
    EXPECT_EQ(chart_number_text(series_number_format("0.00"), 1.005), "1.01");
    // The code prints 50 literal characters and then the digit, 51 in all; the text is cut to its
    // first 40.
    const std::string long_code = "\"" + std::string(50, 'x') + "\"0";
    EXPECT_EQ(chart_number_text(series_number_format(long_code), 1), std::string(40, 'x'));
}

TEST(ValueRanges, SeriesStepsAndPairs) {
    ResolvedSeries a, b;
    // The point 99 is marked invalid and must not count; otherwise the upper end below would be 99
    // instead of 10.
    a.values = {{true, 3}, {false, 99}, {true, -2}};
    b.values = {{true, 10}};
    const std::vector<ResolvedSeries> both{a, b};
    EXPECT_EQ(series_value_range(both), (ValueRange{-2, 10}));
    const std::vector<ResolvedSeries> none{ResolvedSeries{}};
    EXPECT_FALSE(series_value_range(none).has_value());

    // Both ends of each step count: the low end -3 comes from the second step and the high end 5
    // from the first.
    const std::vector<std::pair<double, double>> steps{{0, 5}, {5, -3}, {-3, 4}};
    EXPECT_EQ(step_value_range(steps), (ValueRange{-3, 5}));
    EXPECT_FALSE(step_value_range({}).has_value());

    // The range is carried from call to call, so these checks depend on their order. Starting from
    // nothing, the NaN half is ignored and the 4 alone makes both ends.
    auto r = pair_range_step(std::nullopt, std::pair{kNaN, 4.0}, false);
    EXPECT_EQ(r, (ValueRange{4, 4}));
    // With the flag set, -7 does not lower the range and only 6 is taken in. The next call passes
    // the same -7 with the flag clear, and then the low end drops to it.
    r = pair_range_step(r, std::pair{-7.0, 6.0}, true);
    EXPECT_EQ(r, (ValueRange{4, 6}));
    r = pair_range_step(r, std::pair{-7.0, kNaN}, false);
    EXPECT_EQ(r, (ValueRange{-7, 6}));
    // A missing pair leaves the range as it was.
    EXPECT_EQ(pair_range_step(r, std::nullopt, false), r);
}

TEST(CategoryGroups, StartAtNonEmptyTexts) {
    const std::vector<std::string> level{"North", "", "", "South", ""};
    // Spans are half open: "North" covers slots 0 to 2 and ends at 3, where "South" begins. A
    // level without texts still gives one span over all categories, and zero categories give no
    // span whatever the texts are.
    EXPECT_EQ(category_groups(level, 5), (std::vector<CategorySpan>{{0, 3}, {3, 5}}));
    EXPECT_EQ(category_groups({}, 3), (std::vector<CategorySpan>{{0, 3}}));
    EXPECT_TRUE(category_groups(level, 0).empty());
    // A level shorter than the categories: missing texts start nothing.
    EXPECT_EQ(category_groups(level, 8), (std::vector<CategorySpan>{{0, 3}, {3, 8}}));
}

// Pairs a scale with a parsed number code. The code affects layout too, since the width of the
// tick texts sets the margins.
ValueAxis value_axis(AxisScale s, std::string_view code = "General") {
    return ValueAxis{s, series_number_format(code)};
}

TEST(AxisFrame, VerticalWithCategoriesAndAnOuterLevel) {
    Drawing d;  // 5.4 units per character at size 9
    const std::vector<std::string> cats{"a", "b", "c", "d"};
    const std::vector<std::vector<std::string>> levels{{"North", "", "South", ""}};
    const PlotRect inner =
        draw_axis_frame(d.canvas, {10, 20, 400, 300}, CategoryTexts{cats, levels},
                        value_axis({0, 20, 5}), nullptr, false, true);
    // Widest tick text "20": 10.8, so M = 16.8; r = 4; b = 12.6.
    EXPECT_FLOAT_EQ(inner.x, 26.8f);
    // The top inset is 6.3, half of a 12.6 text line. The height then loses 18.9 (that half line
    // plus the category line), 4 more and the level band b, leaving 264.5.
    EXPECT_FLOAT_EQ(inner.y, 26.3f);
    EXPECT_FLOAT_EQ(inner.width, 400 - 16.8f - 4);
    EXPECT_FLOAT_EQ(inner.height, 300 - 18.9f - 4 - 12.6f);
    const float bottom = inner.y + inner.height;

    const auto texts = all_of<TextPrim>(d.list);
    // 5 ticks, 4 categories, 2 group texts.
    ASSERT_EQ(texts.size(), 11u);
    // Ticks run from the lowest value upward, so "0" sits on the bottom edge and "20" on the top
    // one. Their texts end 4 units left of the plot.
    EXPECT_EQ(texts[0]->text, "0");
    EXPECT_FLOAT_EQ(texts[0]->y, bottom);
    EXPECT_FLOAT_EQ(texts[0]->x, inner.x - 4);
    EXPECT_EQ(texts[0]->h_align, TextAnchor::End);
    EXPECT_EQ(texts[4]->text, "20");
    EXPECT_NEAR(texts[4]->y, inner.y, 1e-3);
    EXPECT_EQ(texts[5]->text, "a");
    EXPECT_FLOAT_EQ(texts[5]->x, inner.x + 0.5f * inner.width / 4);
    EXPECT_FLOAT_EQ(texts[5]->y, bottom + 3);
    EXPECT_EQ(texts[9]->text, "North");
    // "North" covers the first two of four slots, so its centre is one slot width from the left
    // edge, on the line below the category texts.
    EXPECT_FLOAT_EQ(texts[9]->x, inner.x + inner.width / 4);
    EXPECT_FLOAT_EQ(texts[9]->y, bottom + 3 + 12.6f);
    EXPECT_EQ(texts[10]->text, "South");
    for (const TextPrim* t : texts) {
        EXPECT_EQ(t->color, kLabelGrey);
        EXPECT_FLOAT_EQ(t->size, 9);
        EXPECT_FALSE(t->bold);
    }
    const auto lines = all_of<PolylinePrim>(d.list);
    // 5 gridlines, the axis line, the group separator and the closing one.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0]->color, kGridlineGrey);
    EXPECT_EQ(lines[5]->color, kAxisLineGrey);
    EXPECT_FLOAT_EQ(lines[5]->points[0].second, bottom);
    // The separator stands where "South" begins, after two slots, and the closing line stands at
    // the right edge.
    EXPECT_FLOAT_EQ(lines[6]->points[0].first, inner.x + 2 * inner.width / 4);
    EXPECT_FLOAT_EQ(lines[7]->points[0].first, inner.x + inner.width);
    EXPECT_FLOAT_EQ(lines[7]->points[1].second, bottom + 3 + 12.6f + 12.6f - 2);
}

TEST(AxisFrame, ManyCategoriesShowEveryKthText) {
    Drawing d;
    std::vector<std::string> cats;
    for (int i = 0; i < 1000; ++i) cats.push_back("cat" + std::to_string(i));
    const PlotRect inner = draw_axis_frame(d.canvas, {0, 0, 400, 200}, CategoryTexts{cats, {}},
                                           value_axis({0, 1, 0.2}), nullptr, false, false);
    // Widest text "cat999": 32.4 + 6 = 38.4 over slots of inner.width / 1000.
    const std::size_t k = static_cast<std::size_t>(std::ceil(38.4 / (inner.width / 1000.0f)));
    std::size_t category_texts = 0;
    // Category texts are told from tick texts by their top baseline, as both kinds are in the same
    // list.
    for (const TextPrim* t : all_of<TextPrim>(d.list))
        if (t->v_align == TextBaseline::Top) ++category_texts;
    // Integer division rounded up, since the first text is always shown: with k = 103 it gives 10
    // texts, at 0, 103 and so on up to 927.
    EXPECT_EQ(category_texts, (1000 + k - 1) / k);
}

// Four texts 21.6 wide ("abcd") need 27.6 each: slots of 25 show every
// second text, fitted to 2 × 25 − 2 and so whole; slots of 28 show all four.
TEST(AxisFrame, CategoryTextsNeedSixMoreThanTheWidest) {
    const std::vector<std::string> cats{"abcd", "efgh", "ijkl", "mnop"};
    struct Case {
        float slot;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {25.0f, {"abcd", "ijkl"}},
        {28.0f, {"abcd", "efgh", "ijkl", "mnop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Drawing d;
        // Ticks 0 … 1 by 0.2: the widest, "0.2", is 16.2, so M = 22.2; r = 4.
        const PlotRect inner = draw_axis_frame(d.canvas, {0, 0, 4 * c.slot + 22.2f + 4.0f, 200},
                                               CategoryTexts{cats, {}}, value_axis({0, 1, 0.2}),
                                               nullptr, false, false);
        // Guards the premise of the case: the canvas width was chosen so that the four slots come
        // out exactly at c.slot. If the margins change, this stops the test before the texts are
        // compared.
        ASSERT_NEAR(inner.width, 4 * c.slot, 1e-3f);
        std::vector<std::string> shown;
        for (const TextPrim* t : all_of<TextPrim>(d.list))
            if (t->v_align == TextBaseline::Top) shown.push_back(t->text);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(AxisFrame, SecondaryAndNumericAxes) {
    Drawing d;
    const ValueAxis secondary = value_axis({0, 1, 0.25}, "0%");
    const PlotRect inner = draw_axis_frame(d.canvas, {0, 0, 300, 200}, CategoryTexts{},
                                           value_axis({0, 10, 2}), &secondary, false, false);
    // "100%" is 21.6 wide: r = 27.6.
    EXPECT_FLOAT_EQ(inner.x + inner.width, 300 - 27.6f);
    const auto texts = all_of<TextPrim>(d.list);
    // Six primary ticks, 0 to 10 by 2, come first, then five secondary ones, 0% to 100% by 25%.
    // The secondary texts start 4 units right of the plot, mirroring the primary side.
    ASSERT_EQ(texts.size(), 6u + 5u);
    EXPECT_EQ(texts[6]->text, "0%");
    EXPECT_EQ(texts[6]->h_align, TextAnchor::Start);
    EXPECT_FLOAT_EQ(texts[6]->x, inner.x + inner.width + 4);

    Drawing scatter;
    const PlotRect s = draw_axis_frame(scatter.canvas, {0, 0, 300, 200}, value_axis({-10, 30, 10}),
                                       value_axis({0, 4, 1}), nullptr, false, false);
    // r = half of "30" (10.8 / 2); no level band.
    EXPECT_FLOAT_EQ(s.x + s.width, 300 - 5.4f);
    EXPECT_FLOAT_EQ(s.height, 200 - 18.9f - 4);
    const auto lines = all_of<PolylinePrim>(scatter.list);
    ASSERT_EQ(lines.size(), 2u);  // the value-base line and the line at x = 0
    // On an axis from -10 to 30, zero lies 10 / 40 of the way across.
    EXPECT_FLOAT_EQ(lines[1]->points[0].first, s.x + 0.25f * s.width);
}

TEST(AxisFrame, HorizontalBars) {
    Drawing d;
    const std::vector<std::string> cats{"one", "two"};
    const std::vector<std::vector<std::string>> levels{{"G", ""}};
    const PlotRect inner = draw_axis_frame(d.canvas, {0, 0, 400, 200}, CategoryTexts{cats, levels},
                                           value_axis({-5, 5, 5}), nullptr, true, true);
    // m = 6 + 16.2; level width 6 + 5.4; a = half of "5".
    EXPECT_FLOAT_EQ(inner.x, 22.2f + 11.4f);
    // Turned sideways, the category texts set the left margin and the values run along the bottom.
    // On the right, half of the last tick text and 2 more are kept free, so the width comes to
    // 361.7.
    EXPECT_FLOAT_EQ(inner.y, 2);
    EXPECT_FLOAT_EQ(inner.width, 400 - 22.2f - 11.4f - (2.7f + 2));
    EXPECT_FLOAT_EQ(inner.height, 200 - 12.6f - 6);
    const float bottom = inner.y + inner.height;
    const auto texts = all_of<TextPrim>(d.list);
    ASSERT_EQ(texts.size(), 3u + 2u + 1u);
    EXPECT_EQ(texts[3]->text, "one");  // the first category at the bottom
    // With two slots, the middle of the lowest one is a quarter of the height above the bottom
    // edge.
    EXPECT_FLOAT_EQ(texts[3]->y, bottom - 0.25f * inner.height);
    EXPECT_EQ(texts[5]->text, "G");
    // Beyond the 22.2 for the category texts lies the level's own 11.4 wide band; the group text
    // sits in its middle.
    EXPECT_FLOAT_EQ(texts[5]->x, inner.x - 22.2f - 11.4f / 2);
    const auto lines = all_of<PolylinePrim>(d.list);
    // 3 gridlines, the axis line at 0, the level's closing line.
    ASSERT_EQ(lines.size(), 5u);
    // Zero is halfway between -5 and 5. The single group needs no separator, hence only one level
    // line after this one.
    EXPECT_FLOAT_EQ(lines[3]->points[0].first, inner.x + inner.width / 2);
}

TEST(AxisFrame, TooSmallDrawsNothing) {
    Drawing d;
    // The tick margin of 22.2 alone exceeds the width of 20. The list must stay empty, so the size
    // has to be judged before the first primitive is added.
    const PlotRect inner = draw_axis_frame(d.canvas, {0, 0, 20, 20}, CategoryTexts{},
                                           value_axis({0, 1, 0.2}), nullptr, false, true);
    EXPECT_FALSE(inner.drawable());
    EXPECT_TRUE(d.list.empty());
}

}  // namespace
}  // namespace calvix::chart
