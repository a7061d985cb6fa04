// Tests of the display list's clean-up pass, text fitting and the default
// series colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/finish_primitives.h"
#include "chart/fit_text.h"
#include "chart/series_color.h"
#include "chart/tests/chart_fixture.h"
#include "model/styles/color.h"

namespace calvix::chart {
namespace {

using testing::all_of;
using testing::Drawing;

// A NaN compares unequal to everything, itself included, so a range check written as a rejection
// (x < 0 || x > w) lets it through. The lists below need an explicit finiteness test to come out
// right.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each entry has a single defect, so each must be dropped for its own reason. The one check on an
// empty result covers them all, which means a failure does not tell which entry survived.
TEST(FinishPrimitives, DropsNonFiniteAndDegenerateShapes) {
    const Rgba red = Rgba::from_rgb(0xFF0000);
    std::vector<ChartPrimitive> list{
        RectPrim{kNaN, 0, 10, 10, 0, red, {}},
        RectPrim{0, 0, 10, kInf, 0, red, {}},
        RectPrim{-20, 10, 10, 10, 0, red, {}},  // wholly left of the chart
        PolylinePrim{{{0, 0}, {kNaN, 1}}, red, 1, false},
        PolylinePrim{{{1, 1}}, red, 1, false},
        PolylinePrim{{{0, 0}, {1, 1}}, red, kInf, false},
        PolygonPrim{{{0, 0}, {1, 1}}, red, {}},
        WedgePrim{50, 50, 10, 0, 0, kNaN, red, {}},
        CirclePrim{0, 50, 5, red, {}},  // centred on the left edge: no room
        CirclePrim{50, 50, kNaN, red, {}},
        TextPrim{"", 10, 10, 9, red, 0, false, TextAnchor::Start, TextBaseline::Top},
        TextPrim{"x", 10, 10, 9, red, kInf, false, TextAnchor::Start, TextBaseline::Top},
    };
    EXPECT_TRUE(finish_primitives(std::move(list), 100, 100).empty());
}

// The counterpart of the test above: seven shapes that can be mended by clamping, normalising or
// dropping a part. Order is kept, so out[i] matches input i up to the wedge; the circle at input 5
// goes and the text moves from 6 to 5.
TEST(FinishPrimitives, RepairsWhatCanBeKept) {
    const Rgba c = Rgba::from_rgb(0x123456);
    std::vector<ChartPrimitive> list{
        RectPrim{90, 10, 30, 20, 40, c, ChartStroke{c, 0}},
        RectPrim{50, 50, -20, -10, kNaN, {}, ChartStroke{c, 80}},
        PolylinePrim{{{-5, 10}, {150, 200}}, c, 0, true},
        PolygonPrim{{{-1, -1}, {200, 0}, {50, 300}}, c, ChartStroke{c, kNaN}},
        WedgePrim{95, 50, 30, 40, 0, 1, c, {}},
        CirclePrim{-10, 20, 8, c, {}},
        TextPrim{"t", 120, -3, 500, c, 0, true, TextAnchor::End, TextBaseline::Bottom},
    };
    // The chart is 100 wide and 80 high. The different sides reveal a clamp that uses the wrong
    // one.
    const auto out = finish_primitives(std::move(list), 100, 80);
    ASSERT_EQ(out.size(), 6u);  // the circle clamped onto the edge has no room left

    const auto& r0 = std::get<RectPrim>(out[0]);
    EXPECT_FLOAT_EQ(r0.x, 90);
    EXPECT_FLOAT_EQ(r0.width, 10);  // cut at W
    // The limit is half the shorter side after the cut: min(10, 20) / 2 = 5. The uncut 30 by 20
    // rectangle would have allowed 10.
    EXPECT_FLOAT_EQ(r0.corner_radius, 5);
    EXPECT_FALSE(r0.stroke.has_value());  // a stroke of width 0 goes, the shape stays

    const auto& r1 = std::get<RectPrim>(out[1]);
    // A negative size is turned round, not dropped: 50 - 20 = 30 becomes the left edge and 50 - 10
    // = 40 the top, with the sizes made positive.
    EXPECT_FLOAT_EQ(r1.x, 30);
    EXPECT_FLOAT_EQ(r1.y, 40);
    EXPECT_FLOAT_EQ(r1.width, 20);
    EXPECT_FLOAT_EQ(r1.height, 10);
    EXPECT_FLOAT_EQ(r1.corner_radius, 0);
    ASSERT_TRUE(r1.stroke.has_value());
    EXPECT_FLOAT_EQ(r1.stroke->width, 50);

    const auto& line = std::get<PolylinePrim>(out[2]);
    EXPECT_FLOAT_EQ(line.width, 0.1f);  // width 0 stays, as 0.1
    // Points are clamped one by one to the nearest place inside, so (150, 200) becomes the corner
    // (100, 80). The line is not cut where it crosses the edge, and its slope changes.
    EXPECT_EQ(line.points, (std::vector<ChartPoint>{{0, 10}, {100, 80}}));

    const auto& poly = std::get<PolygonPrim>(out[3]);
    // An unusable stroke width costs a filled shape just its stroke. A polyline with an infinite
    // width, as in the test above, is dropped whole.
    EXPECT_FALSE(poly.stroke.has_value());
    EXPECT_EQ(poly.points, (std::vector<ChartPoint>{{0, 0}, {100, 0}, {50, 80}}));

    const auto& wedge = std::get<WedgePrim>(out[4]);
    EXPECT_FLOAT_EQ(wedge.radius, 5);  // 5 units to the right edge
    // The inner radius of 40 may not exceed the outer one, so it follows it down to 5.
    EXPECT_FLOAT_EQ(wedge.inner_radius, 5);

    const auto& text = std::get<TextPrim>(out[5]);
    EXPECT_FLOAT_EQ(text.x, 100);
    EXPECT_FLOAT_EQ(text.y, 0);
    EXPECT_FLOAT_EQ(text.size, 200);
}

TEST(FitText, KeepsShortensOrEmpties) {
    Drawing d;  // 0.6 units per character per unit of size: 5.4 at size 9
    // The views point at string literals, which live as long as the program, so the table can hold
    // them without copies.
    struct Case {
        std::string_view text;
        float max;
        std::string_view want;
    };
    // At 5.4 a character the limits 37.8, 21.6, 10.8 and 16.2 are 7, 4, 2 and 3 characters wide,
    // so a width equal to the limit has to count as fitting. The ellipsis takes one of those
    // places: 21.6 leaves three letters for "Rev…".
    const Case cases[] = {
        {"Revenue", 100, "Revenue"},
        {"Revenue", 37.8f, "Revenue"},  // exactly fits
        {"Revenue", 21.6f, "Rev\u2026"},
        {"Revenue", 10.8f, "R\u2026"},
        {"Revenue", 1.5f * 5.4f, ""},  // "…" alone would fit; never returned
        {"W", 3, ""},
        {"", 100, ""},
        {"\u00e9t\u00e9s", 16.2f, "\u00e9t\u2026"},  // counts characters, not bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_text(d.canvas, c.text, 9, c.max), c.want) << c.text << " in " << c.max;
}

// No prefix can fit a width of 50 when each measure gives 1e9, so the search runs until its limit
// stops it. Without that limit a text of 100,000 characters could cost as many measurements.
TEST(FitText, MeasuresAtMost400Times) {
    struct Counting final : TextMeasure {
        // measure is const in the interface, so the counter has to be mutable to be raised from
        // inside it.
        mutable int calls = 0;
        float measure(std::string_view, float, bool) const override {
            ++calls;
            return 1e9f;
        }
    } counting;
    std::vector<ChartPrimitive> list;
    const ChartCanvas canvas{list, counting};
    EXPECT_EQ(fit_text(canvas, std::string(100'000, 'a'), 9, 50), "");
    EXPECT_EQ(counting.calls, 400);
    EXPECT_EQ(fit_text(canvas, "abc", 9, -1), "");
    EXPECT_EQ(counting.calls, 400);  // a negative width needs no measuring
}

// The limit of 0 is the tightest one that a width of 0 still meets. Compared directly, NaN <= 0 is
// false and the text would be cut, so the whole "abc" shows that NaN was replaced before the
// comparison.
TEST(FitText, NonFiniteMeasureCountsAsZero) {
    struct Broken final : TextMeasure {
        float measure(std::string_view, float, bool) const override { return kNaN; }
    } broken;
    std::vector<ChartPrimitive> list;
    const ChartCanvas canvas{list, broken};
    EXPECT_EQ(fit_text(canvas, "abc", 9, 0), "abc");
}

// Indexes 0 to 5 give the plain accents and index 6 starts again at the first one with a tint. The
// cycle closes at 36, that is six accents in six rounds.
TEST(DefaultSeriesColor, AccentsInTintedRounds) {
    const Rgba first = Rgba::from_rgb(0x156082);
    EXPECT_EQ(default_series_color(0), first);
    EXPECT_EQ(default_series_color(1), Rgba::from_rgb(0xE97132));
    EXPECT_EQ(default_series_color(5), Rgba::from_rgb(0x4EA72E));
    const model::Rgb lighter = model::apply_tint(model::rgb_from_u32(0x156082), 0.4);
    // The expected colour comes from the model's own tint function, so the two must agree to the
    // last bit. The inequality after it is needed because a tint that changed nothing would pass
    // here too.
    EXPECT_EQ(default_series_color(6), to_rgba(lighter));
    EXPECT_NE(default_series_color(6), first);
    EXPECT_EQ(default_series_color(36), first);
    EXPECT_EQ(default_series_color(0).a(), 255);
}

}  // namespace
}  // namespace calvix::chart
