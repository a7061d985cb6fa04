// engine/tests/chart_edit_test.cpp — finding the chart a command edits, chart
// properties, switching rows and columns, and deleting.
#include "engine/command_families/insert/chart_edit.h"

#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

using K = model::ChartKind;

// Builds a table with S1 to S3 in B1:D1, c1 to c4 in A2:A5 and the products row * column inside.
// Charts are left to the tests, since some need a sheet without one.
class ChartEditTest : public FormatTest {
  protected:
    ChartEditTest() {
        for (std::uint32_t r = 0; r < 5; ++r)
            for (std::uint32_t c = 0; c < 4; ++c) {
                const std::string a1 = CellRef{r, c}.to_a1();
                // A1 meets none of the three conditions and stays empty, which lets row 1 be read
                // as names and column A as categories.
                if (r == 0 && c > 0)
                    set(a1, "S" + std::to_string(c));
                else if (c == 0 && r > 0)
                    set(a1, "c" + std::to_string(r));
                else if (r > 0)
                    set(a1, static_cast<int>(r * c));
            }
    }
    // Returns the new chart's id, not its position. Parameters passed in replace the default
    // whole, so they have to bring their own range.
    std::uint32_t insert(Json params = Json{{"range", "A1:D5"}}) {
        return ok("insert.chart", std::move(params))["chart"].get<std::uint32_t>();
    }
    // The index is the position in the sheet's list, and at() throws when there is no such chart
    // instead of reading past the end.
    const model::Chart& chart(std::size_t i) { return sheet().charts->at(i); }
};

TEST_F(ChartEditTest, TheLastChartUnlessAnIdNamesOne) {
    EXPECT_EQ(fails("chart.delete"), "invalid parameters for `chart`: no such chart");
    EXPECT_EQ(fails("chart.set"), "invalid parameters for `chart`: no such chart");
    // The two inserts run from left to right, so a is the first chart and b the last.
    const std::uint32_t a = insert(), b = insert();
    // A text, a negative number and a floating-point number are not taken as ids, even when the
    // last has the value of a. The command then falls back to the last chart.
    for (const Json& other : {Json("3"), Json(-1), Json(1.0 * a)}) {
        ok("chart.set", Json{{"chart", other}, {"title", "last"}});
        EXPECT_EQ(chart(1).title, "last") << other.dump();
        EXPECT_NE(chart(0).title, "last");
    }
    ok("chart.set", Json{{"chart", a}, {"title", "first"}});
    EXPECT_EQ(chart(0).title, "first");
    // This is 2 to the power of 32, one more than a 32-bit id can hold. It must be refused, not
    // cut down to 0 or treated as if no id were given.
    EXPECT_EQ(fails("chart.set", Json{{"chart", Json::parse("4294967296")}}),
              "invalid parameters for `chart`: no such chart");
    // The remaining chart moves to position 0 but keeps its id.
    ok("chart.delete", Json{{"chart", a}});
    ASSERT_EQ(sheet().charts->size(), 1u);
    EXPECT_EQ(chart(0).id, b);
}

TEST_F(ChartEditTest, SetChangesOnlyWhatIsNamed) {
    insert();
    // A copy, so that it still shows the starting state after the commands below.
    const model::Chart before = chart(0);
    ok("chart.set", Json{{"subtype", "stacked"}});
    EXPECT_EQ(chart(0).kind, K::ColumnClustered) << "a subtype alone changes nothing";
    ok("chart.set", Json{{"type", "column"}, {"subtype", "stacked"}});
    EXPECT_EQ(chart(0).kind, K::ColumnStacked);
    struct Case {
        const char* legend;
        model::LegendPos want;
    };
    // Names are matched with their letter case: after "Right" the legend is at the bottom, not at
    // the right.
    for (const Case& c :
         {Case{"bottom", model::LegendPos::Bottom}, Case{"Right", model::LegendPos::Bottom},
          Case{"none", model::LegendPos::None}, Case{"left", model::LegendPos::Left}}) {
        ok("chart.set", Json{{"legend", c.legend}});
        EXPECT_EQ(chart(0).legend, c.want) << c.legend;
    }
    // The cases run in order on one chart. 0 is raised to 1 and 99 lowered to 16, the ends of the
    // range. After 2.5 and -3 the style is 16 as well, and 7 is taken as it is.
    for (const auto& [style, want] : std::vector<std::pair<Json, std::uint32_t>>{
             {0, 1}, {99, 16}, {2.5, 16}, {-3, 16}, {7, 7}}) {
        ok("chart.set", Json{{"style", style}});
        EXPECT_EQ(chart(0).style, want) << style.dump();
    }
    // Width is held to at least 20 and height to at most 10000, while the offset may be negative.
    ok("chart.set", Json{{"width", 5}, {"height", 50000}, {"dx", -30}, {"at", "H9"}});
    EXPECT_EQ(chart(0).anchor.width, 20.0f);
    EXPECT_EQ(chart(0).anchor.height, 10000.0f);
    EXPECT_EQ(chart(0).anchor.dx, -30.0f);
    EXPECT_EQ(chart(0).anchor.cell.to_a1(), "H9");
    // A null title removes the title altogether, which is different from setting an empty one.
    ok("chart.set",
       Json{{"title", nullptr}, {"xTitle", "X"}, {"dataLabels", true}, {"gridlines", false}});
    EXPECT_FALSE(chart(0).title);
    EXPECT_EQ(chart(0).x_title, "X");
    EXPECT_TRUE(chart(0).data_labels);
    EXPECT_FALSE(chart(0).gridlines);
    // The chart has no quartile setting of its own here: the value is written to each series.
    ok("chart.set", Json{{"quartiles", "inclusive"}});
    for (const auto& s : chart(0).series) EXPECT_EQ(s.quartiles, model::QuartileMethod::Inclusive);
    EXPECT_EQ(chart(0).series.size(), before.series.size());
    EXPECT_EQ(chart(0).id, before.id);
    // The capital letter makes the value invalid. The title sent along must not be applied either,
    // so the parameters are checked before the chart is changed.
    EXPECT_EQ(fails("chart.set", Json{{"quartiles", "Exclusive"}, {"title", "no"}}),
              "invalid parameters for `quartiles`: expected exclusive or inclusive");
    EXPECT_FALSE(chart(0).title) << "a refused command changes nothing";
}

TEST_F(ChartEditTest, SwitchRowColumnTwiceGivesTheLayoutBack) {
    insert();
    const model::Chart before = chart(0);
    // Five rows by four columns are read by columns, which gives three series. After the switch
    // each of the rows 2 to 5 is a series, hence four, named from column A with B1:D1 as
    // categories.
    EXPECT_FALSE(before.by_rows);
    ok("chart.switchRowColumn");
    EXPECT_TRUE(chart(0).by_rows);
    ASSERT_EQ(chart(0).series.size(), 4u);
    EXPECT_EQ(chart(0).series[0].name, "Sheet1!$A$2");
    EXPECT_EQ(chart(0).series[0].categories, "Sheet1!$B$1:$D$1");
    ok("chart.switchRowColumn");
    // Compares whole series, so anything lost by switching there and back would show.
    EXPECT_EQ(chart(0).series, before.series);
    EXPECT_EQ(chart(0).source, "Sheet1!A1:D5");
    // Takes back only the second switch, which leaves the chart by rows.
    ok("edit.undo");
    EXPECT_TRUE(chart(0).by_rows) << "one undo step each";
}

TEST_F(ChartEditTest, SwitchDerivesTheSourceOfAMultiAreaChart) {
    // A chart made from several areas stores no source. The switch takes the range that spans
    // them, A1:D5, and so brings in column B, which was in none of the areas.
    insert(Json{{"range", "A1:A5,C1:C5,D1:D5"}});
    EXPECT_FALSE(chart(0).source);
    ok("chart.switchRowColumn");
    EXPECT_EQ(chart(0).source, "Sheet1!A1:D5");
    EXPECT_TRUE(chart(0).by_rows);
}

TEST_F(ChartEditTest, SwitchWithWholeColumnsAndAMissingSheet) {
    insert();
    set("D1048576", 1);
    // Written straight into the model, because a source on a sheet that does not exist is refused
    // by `chart.selectData`. Whole columns are clipped to the cells in use: with D1048576 filled
    // that is four full columns, over four million cells.
    doc().workbook_mut().sheet_mut(0).charts.write()[0].source = "Gone!A:D";
    EXPECT_EQ(fails("chart.switchRowColumn"),
              "invalid parameters for `chart.switchRowColumn`: range too large for a chart");
    // With the far cell gone the used area ends at row 5 again and the same source fits.
    ok("edit.clearAll", Json{{"range", "D1048576"}});
    ok("chart.switchRowColumn");
    EXPECT_EQ(chart(0).source, "Gone!A:D") << "stored as it was, not clipped";
    // The missing sheet is replaced by the one the chart is on. Read by rows, the last series is
    // row 5 of the clipped block A1:D5.
    EXPECT_EQ(chart(0).series.back().values, "Sheet1!$B$5:$D$5")
        << "the chart's own sheet, clipped";
}

}  // namespace
}  // namespace calvix::engine::test
