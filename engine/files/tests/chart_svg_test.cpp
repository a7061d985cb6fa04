// Charts as SVG: the number, paint and point texts, and one element per kind
// of display-list primitive, written exactly.
#include "engine/files/chart_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace calvix::engine {
namespace {

using chart::ChartStroke;
using chart::Rgba;

TEST(ChartSvg, Numbers) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.5"},      {100, "100"}, {0.004, "0"},
        {-0.004, "-0"},      {0, "0"},     {7.25, "7.25"},
        {-3.1, "-3.1"},      {0.996, "1"}, {1e21, "1000000000000000000000"},
        {std::nan(""), "0"}, {inf, "0"},   {-inf, "0"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(svg_number(x), text) << x;
}

TEST(ChartSvg, PaintAndPoints) {
    // The two absences differ: a missing fill must be written as "none", since SVG fills shapes
    // black by default, while a missing stroke writes nothing.
    EXPECT_EQ(svg_paint(std::nullopt, std::nullopt), " fill=\"none\"");
    // Each attribute starts with a space so the result can follow other attributes directly.
    // Opacity is alpha over 255 with two decimals kept, 128 / 255 giving 0.50, and is left out for
    // an opaque colour.
    EXPECT_EQ(svg_paint(Rgba::from_channels(0x1F, 0x4E, 0x79, 128), std::nullopt),
              " fill=\"#1f4e79\" fill-opacity=\"0.50\"");
    EXPECT_EQ(
        svg_paint(Rgba::from_rgb(0xFF0000), ChartStroke{Rgba::from_channels(0, 0, 0, 64), 0.75f}),
        " fill=\"#ff0000\" stroke=\"#000000\" stroke-width=\"0.75\" "
        "stroke-opacity=\"0.25\"");
    EXPECT_EQ(svg_points({}), "");
    // Coordinates go through the same rounding as single numbers, so 10.004 is written as 10.
    const std::vector<chart::ChartPoint> points = {{0, 0}, {10.004f, 5.5f}, {-1, 2}};
    EXPECT_EQ(svg_points(points), "0,0 10,5.5 -1,2");
}

// Draws one primitive on a 100 by 50 canvas, checks the frame around it and returns only what lies
// between. The 6 taken off at the end is the length of the closing svg tag.
std::string element(const chart::ChartPrimitive& p) {
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 "
        "50\" font-family=\"Helvetica,Arial,sans-serif\" style=\"B\">";
    const std::string svg = svg_of_primitives({&p, 1}, 100, 50, "B");
    EXPECT_TRUE(svg.starts_with(head)) << svg;
    EXPECT_TRUE(svg.ends_with("</svg>")) << svg;
    return svg.substr(head.size(), svg.size() - head.size() - 6);
}

TEST(ChartSvg, OneElementPerPrimitive) {
    const Rgba red = Rgba::from_rgb(0xFF0000);
    // A quarter turn in radians. Wedge angles start at the top and grow clockwise: around centre
    // (50, 50) with radius 40, angle 0 is (50, 10) and this one is (90, 50).
    const float quarter = 1.5707964f;
    // Each case pairs a primitive with its exact element. The full turn stops at x = 49.96 because
    // an SVG arc whose ends coincide is not drawn. Text is placed by shifting y by a share of the
    // font size: at size 10 and y 20, Middle gives 23.5, Top 27.8 and Bottom 17.9. A rotation is
    // written in degrees, and one of zero or NaN writes no transform. A corner radius of 0
    // likewise writes no rx.
    const struct {
        chart::ChartPrimitive primitive;
        const char* svg;
    } cases[] = {
        {chart::RectPrim{1, 2, 30.5f, 4, 0, Rgba::from_rgb(0x1F4E79), std::nullopt},
         "<rect x=\"1\" y=\"2\" width=\"30.5\" height=\"4\" fill=\"#1f4e79\"/>"},
        {chart::RectPrim{0, 0, 10, 10, 2, std::nullopt, ChartStroke{red, 1}},
         "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" rx=\"2\" fill=\"none\" "
         "stroke=\"#ff0000\" stroke-width=\"1\"/>"},
        {chart::PolylinePrim{{{0, 0}, {10, 5.5f}}, Rgba::from_rgb(0x0000FF), 1.5f, true},
         "<polyline points=\"0,0 10,5.5\" fill=\"none\" stroke=\"#0000ff\" stroke-width=\"1.5\" "
         "stroke-dasharray=\"3 2\"/>"},
        {chart::PolygonPrim{{{1, 2}, {3, 4}, {5, 6}},
                            Rgba::from_rgb(0x00FF00),
                            ChartStroke{Rgba::from_channels(0, 0, 0, 128), 1}},
         "<polygon points=\"1,2 3,4 5,6\" fill=\"#00ff00\" stroke=\"#000000\" stroke-width=\"1\" "
         "stroke-opacity=\"0.50\"/>"},
        // A pie slice ends at the centre.
        {chart::WedgePrim{50, 50, 40, 0, 0, quarter, Rgba::from_channels(255, 0, 0, 128), {}},
         "<path d=\"M50 10 A40 40 0 0 1 90 50 L50 50 Z\" fill=\"#ff0000\" "
         "fill-opacity=\"0.50\"/>"},
        // A full turn is drawn just short of it, as a large arc.
        {chart::WedgePrim{50, 50, 40, 0, 0, 6.2831855f, red, {}},
         "<path d=\"M50 10 A40 40 0 1 1 49.96 10 L50 50 Z\" fill=\"#ff0000\"/>"},
        // A ring segment goes back along the inner arc, the other way round.
        {chart::WedgePrim{50, 50, 40, 20, 0, quarter, red, {}},
         "<path d=\"M50 10 A40 40 0 0 1 90 50 L70 50 A20 20 0 0 0 50 30 Z\" "
         "fill=\"#ff0000\"/>"},
        // Counter-clockwise.
        {chart::WedgePrim{50, 50, 40, 0, quarter, 0, red, {}},
         "<path d=\"M90 50 A40 40 0 0 0 50 10 L50 50 Z\" fill=\"#ff0000\"/>"},
        {chart::CirclePrim{5, 6, 2, std::nullopt, ChartStroke{red, 2}},
         "<circle cx=\"5\" cy=\"6\" r=\"2\" fill=\"none\" stroke=\"#ff0000\" "
         "stroke-width=\"2\"/>"},
        {chart::TextPrim{"a<b & \"c\"", 10, 20, 10, Rgba::from_rgb(0), 0, true,
                         chart::TextAnchor::Middle, chart::TextBaseline::Middle},
         "<text x=\"10\" y=\"23.5\" font-size=\"10\" text-anchor=\"middle\" "
         "font-weight=\"bold\" fill=\"#000000\">a&lt;b &amp; &quot;c&quot;</text>"},
        // Turned about its own unshifted point.
        {chart::TextPrim{"up", 10, 20, 10, Rgba::from_channels(0, 0, 0, 128), -quarter, false,
                         chart::TextAnchor::End, chart::TextBaseline::Top},
         "<text x=\"10\" y=\"27.8\" font-size=\"10\" text-anchor=\"end\" transform=\"rotate(-90 "
         "10 20)\" fill=\"#000000\" fill-opacity=\"0.50\">up</text>"},
        {chart::TextPrim{"b", 0, 20, 10, Rgba::from_rgb(0), std::nanf(""), false,
                         chart::TextAnchor::Start, chart::TextBaseline::Bottom},
         "<text x=\"0\" y=\"17.9\" font-size=\"10\" text-anchor=\"start\" "
         "fill=\"#000000\">b</text>"},
    };
    // A mismatch doesn't end the loop, so one run reports every case that differs.
    for (const auto& c : cases) EXPECT_EQ(element(c.primitive), c.svg);
}

}  // namespace
}  // namespace calvix::engine
