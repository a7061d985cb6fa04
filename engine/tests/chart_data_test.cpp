// engine/tests/chart_data_test.cpp — a chart's data chosen again (source,
// categories, removed series) and a shape's fill and outline colours.
#include "engine/command_families/extra/chart/chart_data.h"

#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

// A1:E5 is filled with the numbers row + column, so no cell is a text that could serve as header
// or label. Each test starts with one chart over that block.
class ChartDataTest : public FormatTest {
  protected:
    ChartDataTest() {
        for (std::uint32_t r = 0; r < 5; ++r)
            for (std::uint32_t c = 0; c < 5; ++c)
                set(CellRef{r, c}.to_a1(), static_cast<int>(r + c));
        ok("insert.chart", Json{{"range", "A1:E5"}});
    }
    // Looked up again on each call, so an expectation after a command reads the chart as that
    // command left it.
    const model::Chart& chart() { return sheet().charts->back(); }
};

TEST_F(ChartDataTest, NewSourceOrientationAndChecksBeforeTheLookup) {
    ok("home.insertSheet");
    // Commands look for the chart on the active sheet, so Sheet1 has to be active again after the
    // insert. The end of this test shows what happens otherwise.
    ok("sheet.activate", Json{{"sheet", "Sheet1"}});
    const Json r = ok("chart.selectData", Json{{"range", "=Sheet2!A1:C5"}});
    EXPECT_EQ(r, (Json{{"chart", chart().id}}));
    // The leading equals sign is dropped from the stored source and the sheet name is kept.
    EXPECT_EQ(chart().source, "Sheet2!A1:C5");
    // Sheet2 is empty, so its first column becomes the labels and the first series starts in
    // column B. With no header row the values begin in row 1.
    EXPECT_EQ(chart().series.front().values, "Sheet2!$B$1:$B$5") << "an empty first column labels";
    struct Case {
        const char* range;
        bool by_rows;
    };
    // Four columns over two rows are read by rows, but four over three are not, so being a little
    // wider than high is not enough.
    for (const Case& c : {Case{"A1:D2", true}, Case{"A1:D3", false}, Case{"A1:B4", false}}) {
        ok("chart.selectData", Json{{"range", c.range}});
        EXPECT_EQ(chart().by_rows, c.by_rows) << c.range;
    }
    // A blank before the range is accepted, yet the same blank before an equals sign is refused
    // further down.
    ok("chart.selectData", Json{{"range", " A1:B3"}});
    // Whole rows are stored as given, with only the sheet name put in front.
    ok("chart.selectData", Json{{"range", "1:2"}});
    EXPECT_EQ(chart().source, "Sheet1!1:2");
    const std::string p = "invalid parameters for `chart.selectData`: ";
    EXPECT_EQ(fails("chart.selectData", Json{{"range", " =A1:B3"}}), p + "not a range");
    // ALM is column 1001, which makes 1001000 cells. The range to ALL1000 below is exactly 1000 by
    // 1000 cells and passes, so the limit is one million inclusive.
    EXPECT_EQ(fails("chart.selectData", Json{{"range", "A1:ALM1000"}}),
              p + "range too large for a chart");
    EXPECT_EQ(fails("chart.selectData", Json{{"range", "Nope!A1"}}), p + "no such sheet");
    // An orientation alone is no request, and an empty list of series to remove counts as absent.
    EXPECT_EQ(fails("chart.selectData", Json{{"byRows", true}, {"removeSeries", Json::array()}}),
              p + "missing `range`, `categories` or `removeSeries`");
    ok("chart.selectData", Json{{"range", "A1:ALL1000"}});
    // Sheet2 holds no chart. The range A1 is valid, so the error left is the one from the lookup,
    // which names `chart` and not the command.
    ok("sheet.activate", Json{{"sheet", "Sheet2"}});
    EXPECT_EQ(fails("chart.selectData", Json{{"range", "A1"}}),
              "invalid parameters for `chart`: no chart on this sheet");
}

TEST_F(ChartDataTest, RemovingSeriesAndCategories) {
    ok("chart.selectData", Json{{"range", "A1:D5"}, {"byRows", false}});
    ASSERT_EQ(chart().series.size(), 4u);
    // Copied as strings, because the next command changes the list they come from.
    const std::string v1 = chart().series[1].values, v3 = chart().series[3].values;
    // All indexes refer to the list before the removal. The second 0 adds nothing, "x" and -1 are
    // passed over, and with 0 and 2 gone the old series 1 and 3 remain.
    ok("chart.selectData", Json{{"removeSeries", {0, 0, 2, "x", -1}}});
    ASSERT_EQ(chart().series.size(), 2u);
    EXPECT_EQ(chart().series[0].values, v1);
    EXPECT_EQ(chart().series[1].values, v3);
    // An index past the end is ignored without an error.
    ok("chart.selectData", Json{{"removeSeries", {7}}});
    ok("chart.selectData", Json{{"removeSeries", {0, 1, 2}}});
    EXPECT_EQ(chart().series.size(), 1u) << "a chart keeps one series";
    ok("sheet.rename", Json{{"name", "Q1 data"}});
    // The stored reference is made absolute and gets the sheet name, quoted because it now
    // contains a space.
    ok("chart.selectData", Json{{"categories", "A2:A7"}});
    EXPECT_EQ(chart().series[0].categories, "'Q1 data'!$A$2:$A$7");
    // Nothing is left once the blanks and the equals sign are taken off, and that clears the
    // categories.
    ok("chart.selectData", Json{{"categories", "  = "}});
    EXPECT_FALSE(chart().series[0].categories);
}

TEST_F(ChartDataTest, ShapeFillAndOutline) {
    ok("insert.shape");
    ok("insert.shape");
    // Without an id the last shape is meant, and without a colour its fill is set to automatic.
    ok("chart.shapeFill", Json{{"kind", "shape"}});
    EXPECT_TRUE(sheet().shapes->back().fill.is_auto());
    const std::uint32_t first = sheet().shapes->front().id;
    // The id finds the first shape although the kind says chart. Of the eight hex digits the
    // leading pair, 80, is dropped, which leaves FF0000.
    ok("chart.shapeOutline", Json{{"kind", "chart"}, {"id", first}, {"color", "#80FF0000"}});
    EXPECT_EQ(sheet().shapes->front().line, model::Color::rgb(0xFF0000));
    EXPECT_EQ(fails("chart.shapeOutline", Json{{"id", 999}}),
              "invalid parameters for `shape`: no such shape");
    // The kind is compared with its letter case, so "Shape" does not reach the shapes and the
    // colour goes to the chart's first series. The colour is read without a leading # as well.
    ok("chart.shapeFill", Json{{"kind", "Shape"}, {"color", "00FF00"}});
    EXPECT_EQ(chart().series[0].color, model::Color::rgb(0x00FF00))
        << "another kind is the chart path";
    EXPECT_EQ(sheet().shapes->back().fill, model::Color::automatic());
}

}  // namespace
}  // namespace calvix::engine::test
