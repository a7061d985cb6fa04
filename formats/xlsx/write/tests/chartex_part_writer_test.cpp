// formats/xlsx/write/tests/chartex_part_writer_test.cpp — chartex parts as written
// (chart data names, row direction, point fills, ids, the style parts) and
// read back, alone and through a package.
#include "formats/xlsx/write/chartex_part_writer.h"

#include <gtest/gtest.h>

#include "formats/xlsx/chart/chartex_reader.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/xml_fixture.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"

namespace calvix::xlsx {
namespace {

using model::ChartKind;

// Checks the XML text that write_chartex_part produces, the chart that read_chartex_part builds
// from such XML, and the two joined in a package save and load. The writer tests take their cells
// from chartex_book or a small workbook of their own and their series from ex_series, then search
// the returned text for exact fragments, so a change in attribute order or spacing fails them. The
// names vector carries state between writer calls: formulas are appended to it, and the part
// refers to them as _xlchart.v1.N, with N the position in the vector.
bool contains_text(const std::string& text, std::string_view piece) {
    return text.find(piece) != std::string::npos;
}

// Column B holds 5, -3, a text and -1, so points 1 and 3 are the negative ones and point 2 is not
// a number; the waterfall test depends on that order. A6 stands apart from the data and is the
// cell that series names refer to.
model::Workbook chartex_book() {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    const Value values[] = {Value::number(5), Value::number(-3), Value::text_from_str("t"),
                            Value::number(-1)};
    for (std::uint32_t r = 0; r < 4; ++r) {
        EXPECT_TRUE(s.set_value(r, 0, Value::text_from_str("c" + std::to_string(r))));
        EXPECT_TRUE(s.set_value(r, 1, values[r]));
    }
    EXPECT_TRUE(s.set_value(5, 0, Value::text_from_str("Header")));
    return wb;
}

// Categories and name stay unset when omitted, while values is a plain string and can only be
// empty.
model::Series ex_series(std::string values, std::optional<std::string> categories = {},
                        std::optional<std::string> name = {}) {
    model::Series s;
    s.values = std::move(values);
    s.categories = std::move(categories);
    s.name = std::move(name);
    return s;
}

// Both charts are written with the same names vector, so the funnel goes on at number 2 after the
// histogram has used 0 and 1. A fresh vector for the second call would change the numbers expected
// of it.
TEST(ChartexPartWriter, NamesDirectionsAndIds) {
    const model::Workbook wb = chartex_book();
    std::vector<std::string> names;
    model::Chart histogram;
    histogram.kind = ChartKind::Histogram;
    histogram.id = 10;
    // The first series has categories, yet the histogram's part must hold no strDim. The second
    // has no values but still takes number 1 and puts an empty string in names, which keeps
    // numbers and positions in step.
    histogram.series = {ex_series("Sheet1!$B$1:$B$4", "Sheet1!$A$1:$A$4"),
                        ex_series("", {}, "  \"Sales\"  ")};
    std::string text = write_chartex_part(wb, 0, histogram, names);
    EXPECT_EQ(testing::xml_wellformedness_error(text), std::nullopt);
    EXPECT_FALSE(contains_text(text, "strDim"));
    EXPECT_TRUE(
        contains_text(text, "<cx:numDim type=\"val\"><cx:f>_xlchart.v1.0</cx:f></cx:numDim>"));
    EXPECT_TRUE(
        contains_text(text, "<cx:numDim type=\"val\"><cx:f>_xlchart.v1.1</cx:f></cx:numDim>"));
    EXPECT_EQ(names, (std::vector<std::string>{"Sheet1!$B$1:$B$4", ""}));
    // The last group of the id is hexadecimal: chart id 10 gives 0000000A, and the series number
    // 0001 follows it.
    EXPECT_TRUE(contains_text(text, "uniqueId=\"{00000000-0000-0000-0000-0000000A0001}\""));
    // A name given as a quoted literal loses its outer spaces and quotes and is written as text.
    // It adds nothing to names, which holds only the two values entries.
    EXPECT_TRUE(contains_text(text, "<cx:tx><cx:txData><cx:v>Sales</cx:v></cx:txData></cx:tx>"));
    EXPECT_TRUE(contains_text(text, "<cx:binning intervalClosed=\"r\"/>"));

    model::Chart funnel;
    funnel.kind = ChartKind::Funnel;
    // B1:F1 is a single row of five cells, so its formula is marked with the row direction, while
    // the column A1:A4 gets no mark. The order of numbering shows here too: categories 2, values
    // 3, name 4.
    funnel.series = {ex_series("Sheet1!$B$1:$F$1", "Sheet1!$A$1:$A$4", "Sheet1!$A$6")};
    text = write_chartex_part(wb, 0, funnel, names);
    EXPECT_TRUE(
        contains_text(text, "<cx:strDim type=\"cat\"><cx:f>_xlchart.v1.2</cx:f></cx:strDim>"));
    EXPECT_TRUE(contains_text(text, "<cx:f dir=\"row\">_xlchart.v1.3</cx:f>"));
    // A name that is a reference is written both as a numbered formula and as the text of the
    // cell, here Header from A6.
    EXPECT_TRUE(
        contains_text(text, "<cx:tx><cx:txData><cx:f>_xlchart.v1.4</cx:f><cx:v>Header</cx:v>"));
    EXPECT_TRUE(contains_text(text, "<cx:catScaling gapWidth=\"0.06\"/>"));
    EXPECT_FALSE(contains_text(text, "<cx:axis id=\"1\">"));
}

TEST(ChartexPartWriter, PointFillsByKind) {
    const model::Workbook wb = chartex_book();
    std::vector<std::string> names;
    model::Chart waterfall;
    waterfall.kind = ChartKind::Waterfall;
    // Six series put the last one at position 5. Its own accent is the sixth, so the next accent
    // wraps round to accent1, and the test covers the wrap as well as the shift.
    waterfall.series.assign(6, ex_series("Sheet1!$B$1:$B$4"));
    const std::string text = write_chartex_part(wb, 0, waterfall, names);
    // The series at position 5: points 1 and 3 in the next position's accent.
    const std::string last = text.substr(text.rfind("<cx:series "));
    // The fills belong to the negative values -3 and -1. Their elements must follow each other
    // directly, so the text at point 2 gets none.
    EXPECT_TRUE(contains_text(last,
                              "<cx:dataPt idx=\"1\"><cx:spPr><a:solidFill><a:schemeClr "
                              "val=\"accent1\"/></a:solidFill></cx:spPr></cx:dataPt><cx:dataPt "
                              "idx=\"3\">"));
    EXPECT_FALSE(contains_text(last, "idx=\"2\""));
    model::Chart treemap;
    treemap.kind = ChartKind::Treemap;
    treemap.series = {ex_series("Sheet1!$B$1:$B$4")};
    // With no colour set, treemap points take accents by their own position, so point 3 gets
    // accent4.
    EXPECT_TRUE(contains_text(write_chartex_part(wb, 0, treemap, names),
                              "<cx:dataPt idx=\"3\"><cx:spPr>"
                              "<a:solidFill><a:schemeClr "
                              "val=\"accent4\"/>"));
    // An automatic colour counts as a set colour, not a missing one. The fills for single points
    // disappear and the series gets one fill, accent1 for position 0.
    treemap.series[0].color = model::Color::automatic();
    const std::string automatic = write_chartex_part(wb, 0, treemap, names);
    EXPECT_FALSE(contains_text(automatic, "dataPt"));
    EXPECT_TRUE(contains_text(automatic, "<cx:spPr><a:solidFill><a:schemeClr val=\"accent1\"/>"));
}

TEST(ChartexPartWriter, PointFillsStopAtTenThousandValues) {
    model::Workbook wb;
    // Rows 0 to 10000 make 10001 values, one more than the limit, so point 9999 is the last with a
    // fill. The assertion stops at the first cell that fails instead of reporting thousands.
    for (std::uint32_t r = 0; r < 10001; ++r) {
        ASSERT_TRUE(wb.sheet_mut(0).set_value(r, 0, Value::number(r)));
    }
    std::vector<std::string> names;
    model::Chart sunburst;
    sunburst.kind = ChartKind::Sunburst;
    sunburst.series = {ex_series("Sheet1!$A$1:$A$10001")};
    const std::string text = write_chartex_part(wb, 0, sunburst, names);
    EXPECT_TRUE(contains_text(text, "<cx:dataPt idx=\"9999\">"));
    EXPECT_FALSE(contains_text(text, "<cx:dataPt idx=\"10000\">"));
}

TEST(ChartexPartReader, LayoutsAccentsAndLegend) {
    // Wraps series markup in a small part with one data block, id 0, whose formula is a direct
    // sheet reference and not an _xlchart name. The extra markup goes before the plot area.
    const auto read = [](const std::string& series, const std::string& chart_extra = "") {
        return read_chartex_part(testing::tree(
            "<cx:chartSpace xmlns:cx='cx' xmlns:a='a'><cx:chartData><cx:data id='0'><cx:numDim "
            "type='val'><cx:f>Sheet1!$B$1:$B$4</cx:f></cx:numDim></cx:data></cx:chartData>"
            "<cx:chart>" +
            chart_extra + "<cx:plotArea><cx:plotAreaRegion>" + series +
            "</cx:plotAreaRegion></cx:plotArea></cx:chart></cx:chartSpace>"));
    };
    // The paretoLine series is dropped, so one series remains. The clusteredColumn series finds
    // its values through data id 0 and makes the chart a histogram.
    const auto pareto = read(
        "<cx:series layoutId='paretoLine'/><cx:series "
        "layoutId='clusteredColumn'><cx:dataId val='0'/></cx:series>");
    ASSERT_TRUE(pareto);
    EXPECT_EQ(pareto->kind, ChartKind::Histogram);
    ASSERT_EQ(pareto->series.size(), 1u);
    EXPECT_EQ(pareto->series[0].values, "Sheet1!$B$1:$B$4");
    EXPECT_EQ(pareto->legend, model::LegendPos::None);
    // A regionMap layout and a plot area without series both give no chart, not an empty one.
    EXPECT_FALSE(read("<cx:series layoutId='regionMap'/>"));
    EXPECT_FALSE(read(""));
    std::string accents;
    // Positions 0, 1 and 2 get accent1, accent1 and accent3. The default for position p is accent
    // p + 1, so only position 1 differs from its default and keeps a colour in the model.
    for (int p = 0; p < 3; ++p) {
        accents += "<cx:series layoutId='sunburst'><cx:spPr><a:solidFill><a:schemeClr val='accent" +
                   std::to_string(p == 2 ? 3 : 1) + "'/></a:solidFill></cx:spPr></cx:series>";
    }
    const auto colored = read(accents, "<cx:legend pos='left'/>");
    ASSERT_TRUE(colored);
    EXPECT_EQ(colored->series[0].color, std::nullopt);            // accent1 at 0: the default
    EXPECT_EQ(colored->series[1].color, model::Color::theme(4));  // accent1 at 1: kept
    EXPECT_EQ(colored->series[2].color, std::nullopt);            // accent3 at 2
    // The legend in the markup is on the left, but the reader gives Right.
    EXPECT_EQ(colored->legend, model::LegendPos::Right);
}

TEST(ChartexRoundTrip, TheSixKindsThroughThePackage) {
    model::Workbook wb = chartex_book();
    const ChartKind kinds[] = {ChartKind::Histogram, ChartKind::Waterfall, ChartKind::Funnel,
                               ChartKind::Treemap,   ChartKind::Sunburst,  ChartKind::BoxWhisker};
    std::vector<model::Chart> charts;
    std::uint32_t row = 0;
    for (const ChartKind kind : kinds) {
        model::Chart chart;
        chart.kind = kind;
        chart.style = 2;
        chart.anchor.cell = CellRef{row += 20, 3};
        chart.anchor.width = 300;
        chart.anchor.height = 200;
        chart.title = "Title";
        chart.legend = model::LegendPos::Top;
        chart.data_labels = true;
        // The histogram gets no categories because its part does not carry them; set here, they
        // would be missing after the read and the comparison of whole charts would fail.
        model::Series s =
            ex_series("Sheet1!$B$1:$B$4",
                      kind == ChartKind::Histogram ? std::nullopt
                                                   : std::optional<std::string>("Sheet1!$A$1:$A$4"),
                      "Sheet1!$A$6");
        s.color = model::Color::rgb(0x123456);
        if (kind == ChartKind::BoxWhisker) s.quartiles = model::QuartileMethod::Inclusive;
        // The second series has no colour, so whatever default fill is written for it must come
        // back as unset.
        chart.series = {s, ex_series("Sheet1!$B$1:$B$2")};
        if (kind == ChartKind::Histogram || kind == ChartKind::Waterfall ||
            kind == ChartKind::BoxWhisker) {
            chart.x_title = "X";
            chart.y_title = "Y";
            chart.gridlines = true;
        }
        charts.push_back(chart);
    }
    wb.sheet_mut(0).charts.write() = charts;
    auto written = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "x.xlsx");
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->left_out.empty());
    auto parts = testing::read_all_parts(written->bytes);
    ASSERT_TRUE(parts.has_value());
    EXPECT_TRUE(parts->contains("xl/charts/chartEx6.xml"));
    EXPECT_EQ((*parts)["xl/charts/style1.xml"], write_chart_style_part());
    EXPECT_TRUE(
        contains_text((*parts)["xl/charts/_rels/chartEx2.xml.rels"], "Target=\"colors2.xml\""));
    // The histogram is the first chart, so its values take number 0, and a hidden defined name in
    // the workbook part ties that number to the range.
    EXPECT_TRUE(contains_text((*parts)["xl/workbook.xml"],
                              "<definedName name=\"_xlchart.v1.0\" hidden=\"1\">Sheet1!$B$1:$B$4"));
    for (const auto& [name, text] : *parts) {
        if (name.ends_with(".xml")) {
            EXPECT_EQ(testing::xml_wellformedness_error(text), std::nullopt) << name;
        }
    }
    auto read = read_xlsx_package(written->bytes);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    const auto& got = *read->workbook.sheet(0).charts;
    ASSERT_EQ(got.size(), charts.size());
    EXPECT_TRUE(read->workbook.names->empty());  // the chart names are not workbook names
    for (std::size_t i = 0; i < charts.size(); ++i) {
        model::Chart want = charts[i];
        // Ids are not kept through the file: the charts read back are numbered 1 to 6 in order.
        // The anchor is copied from the result because only its cell is compared, on the line
        // after.
        want.id = static_cast<std::uint32_t>(i + 1);
        want.anchor = got[i].anchor;
        EXPECT_EQ(got[i].anchor.cell, charts[i].anchor.cell);
        EXPECT_EQ(got[i], want) << model::enum_text(want.kind);
    }
    // Saved again, the chart names are numbered afresh and the bytes agree.
    auto again = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "x.xlsx");
    ASSERT_TRUE(again.has_value());
    auto reread = read_xlsx_package(again->bytes);
    ASSERT_TRUE(reread.has_value());
    // The byte comparison starts with the second save. The first one was made from charts that had
    // not yet taken the ids and anchors the reader gives.
    auto third = write_xlsx_package(reread->workbook, WorkbookFlavor::Xlsx, "x.xlsx");
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(again->bytes, third->bytes);
}

TEST(ChartStyleParts, FixedTexts) {
    const std::string style = write_chart_style_part();
    std::size_t entries = 0;
    // The search resumes one character after each match, so each lnRef is counted once and the
    // loop ends at npos.
    for (std::size_t at = style.find("<cs:lnRef"); at != std::string::npos;
         at = style.find("<cs:lnRef", at + 1)) {
        ++entries;
    }
    EXPECT_EQ(entries, 30u);
    EXPECT_TRUE(contains_text(style, "<cs:dataPointMarkerLayout symbol=\"circle\" size=\"5\"/>"));
    EXPECT_EQ(testing::xml_wellformedness_error(style), std::nullopt);
    const std::string colors = write_chart_colors_part();
    // The fragment runs to the closing tag, so accent6 is the last colour and a single bare
    // variation follows it.
    EXPECT_TRUE(
        contains_text(colors, "<a:schemeClr val=\"accent6\"/><cs:variation/></cs:colorStyle>"));
    EXPECT_EQ(testing::xml_wellformedness_error(colors), std::nullopt);
}

}  // namespace
}  // namespace calvix::xlsx
