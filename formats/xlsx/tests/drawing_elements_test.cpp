// formats/xlsx/tests/drawing_elements_test.cpp — fill colours, plot kinds, trendlines
// and the small text utilities of the drawing and chart readers.
#include "formats/xlsx/drawing/drawing_elements.h"

#include <gtest/gtest.h>

#include "formats/xlsx/tests/xml_fixture.h"

namespace calvix::xlsx {
namespace {

using model::ChartKind;
using model::Color;

TEST(DrawingColor, FirstFormThatReads) {
    // An srgbClr without a val is passed over and the schemeClr after it is used, but one with an
    // unreadable val ends the search with no colour. Scheme names become theme indexes, such as
    // accent2 to 5 and folHlink to 11, and a sysClr gives its lastClr. The placeholder phClr and
    // preset colours give none.
    const std::pair<const char*, std::optional<Color>> cases[] = {
        {"<solidFill><srgbClr val='#00FF00'/></solidFill>", Color::rgb(0x00FF00)},
        {"<solidFill><srgbClr/><schemeClr val='accent2'/></solidFill>", Color::theme(5)},
        {"<solidFill><srgbClr val='zz'/><schemeClr val='accent2'/></solidFill>", std::nullopt},
        {"<solidFill><sysClr val='window' lastClr='FFFFFF'/></solidFill>", Color::rgb(0xFFFFFF)},
        {"<solidFill><schemeClr val='tx1'/></solidFill>", Color::theme(1)},
        {"<solidFill><schemeClr val='lt2'/></solidFill>", Color::theme(2)},
        {"<solidFill><schemeClr val='folHlink'/></solidFill>", Color::theme(11)},
        {"<solidFill><schemeClr val='phClr'/></solidFill>", std::nullopt},
        {"<solidFill><prstClr val='red'/></solidFill>", std::nullopt},
    };
    for (const auto& [xml, want] : cases)
        EXPECT_EQ(read_drawing_color(testing::tree(xml)), want) << xml;
}

TEST(PlotChartKind, ByElementGroupingAndMarkers) {
    // Some forms share a kind: a standard grouping of columns counts as clustered, the 3-D bar
    // reads like the flat one, and a percentStacked line becomes LineStacked. Lines have markers
    // unless the plot turns them off or all series set the symbol to none; one circle among them
    // is enough. A scatter plot has lines unless its style is marker or its series line is noFill.
    // A surface chart has no kind.
    const std::pair<const char*, std::optional<ChartKind>> cases[] = {
        {"<barChart><barDir val='col'/><grouping val='stacked'/></barChart>",
         ChartKind::ColumnStacked},
        {"<barChart><barDir val='col'/><grouping val='standard'/></barChart>",
         ChartKind::ColumnClustered},
        {"<bar3DChart><barDir val='bar'/><grouping val='percentStacked'/></bar3DChart>",
         ChartKind::BarStacked100},
        {"<lineChart><grouping val='percentStacked'/></lineChart>", ChartKind::LineStacked},
        {"<lineChart><marker val='1'/><ser><marker><symbol val='none'/></marker></ser><ser>"
         "<marker><symbol val='circle'/></marker></ser></lineChart>",
         ChartKind::LineMarkers},
        {"<lineChart><marker val='1'/><ser><marker><symbol val='none'/></marker></ser><ser>"
         "<marker><symbol val='none'/></marker></ser></lineChart>",
         ChartKind::Line},
        {"<lineChart><marker val='0'/></lineChart>", ChartKind::Line},
        {"<lineChart/>", ChartKind::LineMarkers},
        {"<areaChart><grouping val='stacked'/></areaChart>", ChartKind::AreaStacked},
        {"<ofPieChart/>", ChartKind::Pie},
        {"<doughnutChart/>", ChartKind::Doughnut},
        {"<scatterChart><scatterStyle val='lineMarker'/><ser><spPr><ln><noFill/></ln></spPr>"
         "</ser></scatterChart>",
         ChartKind::Scatter},
        {"<scatterChart><scatterStyle val='lineMarker'/><ser/></scatterChart>",
         ChartKind::ScatterLines},
        {"<scatterChart><scatterStyle val='marker'/><ser/></scatterChart>", ChartKind::Scatter},
        {"<scatterChart/>", ChartKind::ScatterLines},
        {"<surfaceChart/>", std::nullopt},
    };
    for (const auto& [xml, want] : cases)
        EXPECT_EQ(plot_chart_kind(testing::tree(xml)), want) << xml;
}

TEST(ReadTrendline, KindsClampsAndLine) {
    using TK = model::TrendlineKind;
    // The values are picked to leave the accepted ranges: order 9 is cut to 6, forward 250000 to
    // 100000, and an unreadable backward counts as 0.
    auto poly = read_trendline(testing::tree(
        "<trendline><name>Fit</name><trendlineType val='poly'/><order val='9'/><forward "
        "val='250000'/><backward val='x'/><intercept val='0'/><dispEq val='1'/><dispRSqr "
        "val='0'/><spPr><ln w='19050'><solidFill><srgbClr val='FF0000'/></solidFill><prstDash "
        "val='sysDot'/></ln></spPr></trendline>"));
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->kind.data, (decltype(poly->kind.data){TK::Polynomial{6}}));
    EXPECT_EQ(poly->name, "Fit");
    EXPECT_EQ(poly->forward, 100000);
    EXPECT_EQ(poly->backward, 0);
    // An intercept of 0 is a real setting and must not be confused with one that is absent.
    EXPECT_EQ(poly->intercept, 0.0);
    EXPECT_TRUE(poly->display_equation);
    EXPECT_FALSE(poly->display_r_squared);
    EXPECT_EQ(poly->color, Color::rgb(0xFF0000));
    // The width is given in EMU, 12700 to the point, so 19050 / 12700 = 1.5 points.
    EXPECT_EQ(poly->width, 1.5f);
    EXPECT_EQ(poly->dash, model::LineDash::SysDot);
    auto average = read_trendline(
        testing::tree("<trendline><trendlineType val='movingAvg'/><period val='1'/></trendline>"));
    ASSERT_TRUE(average);
    // A moving average needs at least two points, so the period of 1 is raised to 2.
    EXPECT_EQ(average->kind.data, (decltype(average->kind.data){TK::MovingAverage{2}}));
    auto plain = read_trendline(testing::tree("<trendline/>"));
    ASSERT_TRUE(plain);
    // A trendline that names no type is linear, while a type that is not recognised, as in the
    // last check, gives no trendline at all.
    EXPECT_EQ(plain->kind.kind(), TK::Kind::Linear);
    EXPECT_EQ(plain->color, std::nullopt);
    EXPECT_FALSE(
        read_trendline(testing::tree("<trendline><trendlineType val='logarithmic'/></trendline>")));
}

TEST(TextUtilities, BracesRunsAndDefaults) {
    EXPECT_EQ(trim_braces("{1,2,3}"), "1,2,3");
    EXPECT_EQ(trim_braces("{{}}"), "");
    // Braces of both kinds are stripped from the two ends whatever their order or pairing; the one
    // between a and b is inside the text and stays.
    EXPECT_EQ(trim_braces("}{a{b}"), "a{b");
    // Only the r children count: the line break and the field's x are left out, a run without text
    // adds nothing, and the trailing space of the first run is kept.
    const XmlElement p = testing::tree(
        "<p><r><t>Sales </t></r><br/><r><rPr/></r><fld><t>x</t></fld><r><t>2024</t></r></p>");
    std::string text;
    run_text(p.children, "r", text);
    EXPECT_EQ(text, "Sales 2024");
    EXPECT_EQ(text_or_default(std::nullopt, "none"), "none");
    EXPECT_EQ(text_or_default(std::string("set"), "none"), "set");
}

}  // namespace
}  // namespace calvix::xlsx
