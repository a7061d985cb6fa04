// formats/xlsx/write/tests/chart_part_writer_test.cpp — chart parts as written: the
// head, plots and axes by kind, combination charts, data sources with their
// caches and literals, trendlines; and the reader's view of what it does not
// write (3-D plots, literals, linked titles, names with "[0]!").
#include "formats/xlsx/write/chart_part_writer.h"

#include <gtest/gtest.h>

#include "formats/xlsx/chart/chart_reader.h"
#include "formats/xlsx/tests/xml_fixture.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

// Checks chart XML in both directions: write_chart_part and write_chart_series turn model charts
// into text, and read_chart_part turns text into a model chart. Most writer tests change one chart
// or series step by step and write it again, so fields set earlier still hold in later checks of
// the same test. Whole parts go through part(), which also requires well-formed XML, while single
// series are written against a PlotForm. Pieces are looked up as substrings, so one that spans
// several elements also fixes their order.
bool has(const std::string& text, std::string_view piece) {
    return text.find(piece) != std::string::npos;
}

model::Series series_of(std::string values, std::optional<std::string> categories = {}) {
    model::Series s;
    s.values = std::move(values);
    s.categories = std::move(categories);
    return s;
}

// Column A holds L0 to L4, B holds Q0 to Q4 and C holds 0, 1, x, 3, 4. The text in C3 makes a gap
// in the number caches, and column D stays empty for the tests of cache size.
model::Workbook data_book() {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 5; ++r) {
        EXPECT_TRUE(sheet.set_value(r, 0, Value::text_from_str("L" + std::to_string(r))));
        EXPECT_TRUE(sheet.set_value(r, 1, Value::text_from_str("Q" + std::to_string(r))));
        EXPECT_TRUE(sheet.set_value(r, 2, r == 2 ? Value::text_from_str("x") : Value::number(r)));
    }
    return wb;
}

// The last argument is the name of the book being saved, which ends up in the pivot source.
std::string part(const model::Workbook& wb, const model::Chart& chart) {
    const std::string text = write_chart_part(wb, 0, chart, "Q1.xlsx");
    EXPECT_EQ(testing::xml_wellformedness_error(text), std::nullopt);
    return text;
}

TEST(ChartPartWriter, StyleTitlePivotAndLegend) {
    const model::Workbook wb = data_book();
    model::Chart chart;
    chart.style = 2;
    // The book name in brackets is replaced on writing: [Old.xlsx] becomes [Q1.xlsx], while the
    // sheet and table names stay.
    chart.pivot = "[Old.xlsx]Sheet2!PivotTable1";
    chart.legend = model::LegendPos::Top;
    std::string text = part(wb, chart);
    EXPECT_TRUE(has(text, "<c:roundedCorners val=\"0\"/><c:style val=\"2\"/>"));
    EXPECT_TRUE(has(text, "<c:name>[Q1.xlsx]Sheet2!PivotTable1</c:name>"));
    // Without this flag a program may show the name of a single series as the title of a chart
    // that has none.
    EXPECT_TRUE(has(text, "<c:autoTitleDeleted val=\"1\"/>"));
    EXPECT_TRUE(has(text, "<c:legendPos val=\"t\"/>"));
    EXPECT_FALSE(has(text, "<c:overlap"));
    // Valid styles run from 1 to 48, so the values just outside leave the element out.
    for (const std::uint32_t style : {0u, 49u}) {
        chart.style = style;
        EXPECT_FALSE(has(part(wb, chart), "<c:style "));
    }
    // A line break in a title starts a new paragraph, as a run of text cannot hold one.
    chart.title = "One\nTwo";
    // An empty axis title is still a title and is written with an empty run; an unset one writes
    // nothing.
    chart.x_title = "";
    chart.legend = model::LegendPos::None;
    text = part(wb, chart);
    EXPECT_TRUE(has(text,
                    "<a:t>One</a:t></a:r></a:p><a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:t>"
                    "Two</a:t>"));
    EXPECT_TRUE(has(text, "<c:autoTitleDeleted val=\"0\"/>"));
    EXPECT_TRUE(has(text,
                    "<c:axPos val=\"b\"/><c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/>"
                    "<a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:t></a:t>"));
    EXPECT_FALSE(has(text, "<c:legend>"));
}

TEST(ChartPartWriter, PlotsAndAxesByKind) {
    const model::Workbook wb = data_book();
    model::Chart chart;
    // Horizontal bars put the category axis on the left, and the overlap of 100 places the stacked
    // pieces in one line instead of side by side.
    chart.kind = model::ChartKind::BarStacked100;
    chart.series = {series_of("Sheet1!$C$1:$C$5")};
    std::string text = part(wb, chart);
    EXPECT_TRUE(has(text, "<c:barDir val=\"bar\"/><c:grouping val=\"percentStacked\"/>"));
    EXPECT_TRUE(has(text, "<c:gapWidth val=\"150\"/><c:overlap val=\"100\"/>"));
    EXPECT_TRUE(has(text,
                    "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation "
                    "val=\"minMax\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"l\"/>"));
    chart.kind = model::ChartKind::Doughnut;
    text = part(wb, chart);
    EXPECT_FALSE(has(text, "<c:axId"));
    EXPECT_TRUE(has(text, "<c:holeSize val=\"50\"/>"));
    chart.kind = model::ChartKind::Stock;
    chart.series.assign(4, series_of("Sheet1!$C$1:$C$5"));
    EXPECT_TRUE(has(part(wb, chart), "<c:hiLowLines/>"));
    // The format wants three or four series in a stock plot, so two are written as a line chart
    // without markers.
    chart.series.resize(2);
    text = part(wb, chart);
    EXPECT_TRUE(has(text, "<c:lineChart><c:grouping val=\"standard\"/>"));
    EXPECT_TRUE(has(text, "<c:marker><c:symbol val=\"none\"/></c:marker>"));
}

TEST(ChartPartWriter, ComboGroupsAndSecondaryAxes) {
    const model::Workbook wb = data_book();
    model::Chart chart;
    chart.kind = model::ChartKind::Combo;
    // series_of sets no kind, yet a bar and a line plot both come out: the writer picks kinds for
    // such series. The read-back below shows clustered columns for the first and a line for the
    // second.
    chart.series.assign(3, series_of("Sheet1!$C$1:$C$5"));
    std::string text = part(wb, chart);
    EXPECT_TRUE(has(text, "<c:barChart>"));
    EXPECT_TRUE(has(text, "<c:lineChart>"));
    // Axis ids 3 and 4 belong to the secondary pair, which is written once some series is
    // secondary.
    EXPECT_FALSE(has(text, "<c:axId val=\"3\"/>"));
    chart.series[2].secondary = true;
    chart.series[2].kind = model::ChartKind::BarStacked;
    text = part(wb, chart);
    EXPECT_TRUE(has(text, "<c:barDir val=\"bar\"/><c:grouping val=\"stacked\"/>"));
    // The secondary category axis is there because a plot needs a pair of axes, but it is hidden
    // (delete is 1). The value axis crosses it at its far end, which keeps the two value axes
    // apart.
    EXPECT_TRUE(has(text,
                    "<c:catAx><c:axId val=\"3\"/><c:scaling><c:orientation "
                    "val=\"minMax\"/></c:scaling><c:delete val=\"1\"/><c:axPos val=\"b\"/>"));
    EXPECT_TRUE(has(text, "<c:crossAx val=\"3\"/><c:crosses val=\"max\"/>"));
    // Read back: the third series is secondary and each has its plot's kind.
    const auto back = read_chart_part(testing::tree(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, model::ChartKind::Combo);
    ASSERT_EQ(back->series.size(), 3u);
    EXPECT_EQ(back->series[0].kind, model::ChartKind::ColumnClustered);
    EXPECT_EQ(back->series[1].kind, model::ChartKind::Line);
    EXPECT_EQ(back->series[2].kind, model::ChartKind::BarStacked);
    EXPECT_FALSE(back->series[1].secondary);
    EXPECT_TRUE(back->series[2].secondary);
    // Only a secondary series: no primary plot, all four axes.
    chart.series = {chart.series[2]};
    text = part(wb, chart);
    EXPECT_FALSE(has(text, "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"));
    EXPECT_TRUE(has(text, "<c:valAx><c:axId val=\"4\"/>"));
    EXPECT_TRUE(has(text, "<c:catAx><c:axId val=\"1\"/>"));
    chart.series.clear();
    // A plot area must hold at least one plot, so a chart without series gets an empty clustered
    // column plot.
    EXPECT_TRUE(has(part(wb, chart),
                    "<c:barChart><c:barDir val=\"col\"/><c:grouping "
                    "val=\"clustered\"/><c:varyColors val=\"0\"/><c:dLbls>"));
}

TEST(ChartSeriesWriter, SourcesCachesAndLiterals) {
    model::Workbook wb = data_book();
    model::DefinedName rate;
    rate.name = "Rate";
    // The scope decides the prefix of a name: Rate belongs to the first sheet and is written as
    // Sheet1!Rate, while Total, with no scope set, belongs to the book and is written as
    // [0]!Total.
    rate.scope = 0;
    wb.names.write().push_back(rate);
    model::DefinedName global;
    global.name = "Total";
    wb.names.write().push_back(global);
    const PlotForm bar{PlotType::Bar, false, false, "clustered"};
    const auto ser = [&](model::Series s) { return write_chart_series(s, 0, bar, wb, 0); };

    model::Series s = series_of("Sheet1!$C$1:$C$5", "Sheet1!$A$1:$B$5");
    s.name = "Sheet1!$B$1";
    std::string text = ser(s);
    EXPECT_TRUE(has(text,
                    "<c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount "
                    "val=\"1\"/><c:pt idx=\"0\"><c:v>Q0</c:v></c:pt></c:strCache>"));
    // Categories two columns wide become levels, innermost first: column B, next to the values, is
    // the first level, so Q0 comes before L0.
    EXPECT_TRUE(has(text,
                    "<c:multiLvlStrRef><c:f>Sheet1!$A$1:$B$5</c:f><c:multiLvlStrCache>"
                    "<c:ptCount val=\"5\"/><c:lvl><c:pt idx=\"0\"><c:v>Q0</c:v>"));
    // C3 holds text, so index 2 is skipped while the count stays 5; the later points keep their
    // places against the categories.
    EXPECT_TRUE(has(text,
                    "<c:numCache><c:formatCode>General</c:formatCode><c:ptCount "
                    "val=\"5\"/><c:pt idx=\"0\"><c:v>0</c:v></c:pt><c:pt idx=\"1\"><c:v>1"
                    "</c:v></c:pt><c:pt idx=\"3\">"));
    // Commas and semicolons both separate items, but not inside quotes, so "a, b" is one category.
    // In the values x is no number: index 1 is left out, 3 keeps index 2 and the count is 3.
    s = series_of("{1,x;3}", "{\"a, b\";c}");
    // Quotes make this plain text although a name Total is defined; without them, below, the same
    // word is a reference.
    s.name = "\"Total\"";
    text = ser(s);
    EXPECT_TRUE(has(text, "<c:tx><c:v>Total</c:v></c:tx>"));
    EXPECT_TRUE(has(text,
                    "<c:strLit><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>a, b</c:v></c:pt>"
                    "<c:pt idx=\"1\"><c:v>c</c:v></c:pt></c:strLit>"));
    EXPECT_TRUE(has(text,
                    "<c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt "
                    "idx=\"2\"><c:v>3</c:v></c:pt></c:numLit>"));
    s = series_of("Rate");
    s.name = "Total";
    text = ser(s);
    EXPECT_TRUE(has(text, "<c:val><c:numRef><c:f>Sheet1!Rate</c:f></c:numRef></c:val>"));
    EXPECT_TRUE(has(text, "<c:tx><c:strRef><c:f>[0]!Total</c:f></c:strRef></c:tx>"));
    s = series_of("");
    s.name = "a<b";
    text = ser(s);
    EXPECT_TRUE(has(text, "<c:tx><c:v>a&lt;b</c:v></c:tx>"));
    // A series without values still gets an empty literal with a count of 0.
    EXPECT_TRUE(has(text, "<c:val><c:numLit><c:ptCount val=\"0\"/></c:numLit></c:val>"));
    // Over the cache limit (and a whole column of an empty area): no cache.
    EXPECT_FALSE(has(ser(series_of("Sheet1!$D$1:$D$100001")), "numCache"));
    // The largest range that is still cached; its count is the size of the range although the
    // column is empty.
    EXPECT_TRUE(has(ser(series_of("Sheet1!$D$1:$D$100000")), "<c:ptCount val=\"100000\"/>"));
    // A whole column is cut to the rows in use, 5 here, and so stays under the limit.
    EXPECT_TRUE(has(ser(series_of("Sheet1!C:C")), "<c:ptCount val=\"5\"/>"));
}

TEST(ChartSeriesWriter, TrendlinesAndLooksByPlot) {
    const model::Workbook wb = data_book();
    model::Series s = series_of("Sheet1!$C$1:$C$5");
    s.color = model::Color::rgb(0x123456);
    model::Trendline t;
    // Order and width are both brought into the range of the format: order 9 becomes 6, and 2000
    // points become 1584, which is 1584 * 12700 = 20116800 EMU.
    t.kind.data = model::TrendlineKind::Polynomial{9};
    t.width = 2000;
    // Zero is a real intercept and has to be written; just an unset one is left out.
    t.intercept = 0;
    t.display_equation = true;
    s.trendlines = {t};
    const PlotForm bar{PlotType::Bar, false, false, "clustered"};
    std::string text = write_chart_series(s, 0, bar, wb, 0);
    EXPECT_TRUE(has(text,
                    "<c:spPr><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill>"
                    "</c:spPr><c:invertIfNegative val=\"0\"/>"));
    EXPECT_TRUE(has(text,
                    "<c:spPr><a:ln w=\"20116800\" cap=\"rnd\"></a:ln></c:spPr>"
                    "<c:trendlineType val=\"poly\"/><c:order val=\"6\"/><c:intercept "
                    "val=\"0\"/><c:dispRSqr val=\"0\"/><c:dispEq val=\"1\"/><c:trendlineLbl>"));
    // Pie series have no place for a trendline in the format, so the one still set on the series
    // is dropped.
    EXPECT_FALSE(has(write_chart_series(s, 0, {PlotType::Pie}, wb, 0), "trendline"));
    s.color.reset();
    s.trendlines.clear();
    // With no colour set, a scatter series gets a line of 1.5 points (19050 EMU) without fill, so
    // its points are not joined.
    EXPECT_TRUE(has(write_chart_series(s, 0, {PlotType::Scatter}, wb, 0),
                    "<c:order val=\"0\"/><c:spPr><a:ln w=\"19050\"><a:noFill/></a:ln></c:spPr>"
                    "<c:yVal>"));
    model::Series bubble = series_of("Sheet1!$C$1:$C$5");
    // series_of sets no sizes, so the reference of the values serves for the bubble sizes too.
    EXPECT_TRUE(has(write_chart_series(bubble, 0, {PlotType::Bubble}, wb, 0),
                    "<c:bubbleSize><c:numRef><c:f>Sheet1!$C$1:$C$5</c:f>"));
}

TEST(ChartPartReader, FormsTheWriterDoesNotMake) {
    // Each plot area is put in the same shell, so the title linked to a cell, with blanks around
    // its reference, and the legend position "tr" checked below come from here.
    const auto read = [](const std::string& plot_area, const std::string& root_extra = "") {
        return read_chart_part(testing::tree(
            "<c:chartSpace xmlns:c='c' xmlns:a='a'>" + root_extra +
            "<c:chart><c:title><c:tx>"
            "<c:strRef><c:f> Sheet1!$A$1 </c:f></c:strRef></c:tx></c:title><c:legend><c:legendPos "
            "val='tr'/></c:legend><c:plotArea>" +
            plot_area +
            "</c:plotArea></c:chart>"
            "</c:chartSpace>"));
    };
    // The 3-D pie has to come back as a plain one. The style "+7" is a valid spelling of 7, and a
    // smooth element without a value counts as true.
    const auto chart = read(
        "<c:pie3DChart><c:ser><c:tx><c:v>Sales</c:v></c:tx><c:cat><c:strLit><c:pt><c:v>a</c:v>"
        "</c:pt><c:pt><c:v>b\"c</c:v></c:pt></c:strLit></c:cat><c:val><c:numLit><c:pt><c:v> 1 "
        "</c:v></c:pt><c:pt/><c:pt><c:v>3</c:v></c:pt></c:numLit></c:val><c:smooth/></c:ser>"
        "</c:pie3DChart>",
        "<c:style val='+7'/><c:pivotSource><c:name>[Book1.xlsx]Sheet1!PivotTable2</c:name>"
        "</c:pivotSource>");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->kind, model::ChartKind::Pie);
    EXPECT_EQ(chart->title, "Sheet1!$A$1");
    EXPECT_EQ(chart->legend, model::LegendPos::Right);
    EXPECT_EQ(chart->style, 7u);
    EXPECT_EQ(chart->pivot, "Sheet1!PivotTable2");
    ASSERT_EQ(chart->series.size(), 1u);
    EXPECT_EQ(chart->series[0].name, "Sales");
    // Literal points become an array constant: texts are quoted with inner quotes doubled, so b"c
    // turns into "b""c". The empty point among the values is dropped, which leaves {1,3}.
    EXPECT_EQ(chart->series[0].categories, "{\"a\",\"b\"\"c\"}");
    EXPECT_EQ(chart->series[0].values, "{1,3}");
    EXPECT_TRUE(chart->series[0].smooth);
    // A surface plot has no kind to map to, so no chart is returned.
    EXPECT_FALSE(read("<c:surfaceChart/>"));
    // A sign, a letter and a trailing blank each make the number invalid, and the style falls back
    // to 2.
    for (const char* style : {"-1", "x", "7 "}) {
        EXPECT_EQ(read("<c:areaChart/>", std::string("<c:style val='") + style + "'/>")->style, 2u)
            << style;
    }
    // The [0]! prefix goes wherever it starts a reference, also inside a formula, together with a
    // leading equals sign. After a sheet name or within a quoted one it is part of other text and
    // stays.
    EXPECT_EQ(normalize_chart_ref_text("=[0]!Rate"), "Rate");
    EXPECT_EQ(normalize_chart_ref_text("Sheet1![0]!Rate"), "Sheet1![0]!Rate");
    EXPECT_EQ(normalize_chart_ref_text("'[0]!x'"), "'[0]!x'");
    EXPECT_EQ(normalize_chart_ref_text("SUM([0]!a,[0]!b)"), "SUM(a,b)");
}

}  // namespace
}  // namespace calvix::xlsx
