// engine/tests/chart_elements_test.cpp — chart elements switched on and off,
// and trendlines added and removed.
#include "engine/command_families/extra/chart/chart_elements.h"

#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

using model::TrendlineKind;

// Fills A1:C4 with numbers only, so the chart has three series, numbered 0 to 2, with neither
// names nor categories. It starts with the title "Sales".
class ChartElementTest : public FormatTest {
  protected:
    ChartElementTest() {
        for (std::uint32_t r = 0; r < 4; ++r)
            for (std::uint32_t c = 0; c < 3; ++c)
                set(CellRef{r, c}.to_a1(), static_cast<int>(r + c));
        ok("insert.chart", Json{{"range", "A1:C4"}, {"title", "Sales"}});
    }
    // For states the tests put into the model directly, past the commands, such as an empty axis
    // title or a pie series inside a combo chart. It reaches the last chart of the first sheet.
    model::Chart& chart_mut() { return doc().workbook_mut().sheet_mut(0).charts.write().back(); }
    const model::Chart& chart() { return sheet().charts->back(); }
    Json element(Json p) { return ok("chart.addElement", std::move(p)); }
};

TEST_F(ChartElementTest, TitleLegendAndAxisTitles) {
    // With no element named the title is meant, and with no switch given it is turned on. A title
    // that is already there is kept.
    element(Json::object());
    EXPECT_EQ(chart().title, "Sales");
    // Turning the title off stores an empty text and does not remove the value.
    element(Json{{"on", false}});
    EXPECT_EQ(chart().title, "");
    // The text "false" is not a boolean, so it counts as on. The title is empty by now and gets
    // the default text.
    element(Json{{"on", "false"}});
    EXPECT_EQ(chart().title, "Chart Title");
    // Neither a name in the wrong letter case nor a number is a position, and the legend ends at
    // the bottom for both.
    for (const auto& [pos, want] :
         std::vector<std::pair<Json, model::LegendPos>>{{"Right", model::LegendPos::Bottom},
                                                        {5, model::LegendPos::Bottom},
                                                        {"left", model::LegendPos::Left},
                                                        {"top", model::LegendPos::Top}}) {
        element(Json{{"element", "legend"}, {"position", pos}});
        EXPECT_EQ(chart().legend, want) << pos.dump();
    }
    element(Json{{"element", "legend"}, {"on", false}});
    EXPECT_EQ(chart().legend, model::LegendPos::None);
    // An empty axis title counts as present and is kept, while the missing one gets the default.
    // The chart title above behaves differently, as there an empty text is replaced.
    chart_mut().x_title = "";
    element(Json{{"element", "axisTitles"}});
    EXPECT_EQ(chart().x_title, "");
    EXPECT_EQ(chart().y_title, "Axis Title");
    // Off removes the axis titles entirely, unlike the chart title, which becomes empty.
    element(Json{{"element", "axisTitles"}, {"on", false}});
    EXPECT_FALSE(chart().x_title);
    // No series is named, so smoothing is set on each of them.
    element(Json{{"element", "smooth"}});
    for (const auto& s : chart().series) EXPECT_TRUE(s.smooth);
    // Element names are matched with their letter case, and an unknown one is an error, not a
    // fallback as for legend positions.
    EXPECT_EQ(fails("chart.addElement", Json{{"element", "Legend"}}),
              "invalid parameters for `chart.addElement`: unknown element `Legend`");
}

TEST_F(ChartElementTest, TrendlinesByTypeAndSeries) {
    const std::string p = "invalid parameters for `chart.addElement`: ";
    // The count is compared only for polynomial and moving average lines. For linear ones its 0 is
    // just a filler.
    struct Case {
        Json params;
        TrendlineKind::Kind kind;
        double forward;
        std::uint32_t count;  // order or period
    };
    // Order 9 is lowered to 6 and period 1000 to 255, while 3.5 is no whole number and gives order
    // 2. Forward is kept between 0 and 100000 and may be a fraction. A linear forecast looks 2
    // ahead unless told otherwise.
    const Case cases[] = {
        {{{"type", "polynomial"}, {"order", 9}}, TrendlineKind::Kind::Polynomial, 0, 6},
        {{{"type", "polynomial"}, {"order", 3.5}}, TrendlineKind::Kind::Polynomial, 0, 2},
        {{{"type", "movingAverage"}, {"period", 1000}}, TrendlineKind::Kind::MovingAverage, 0, 255},
        {{{"forward", 250000}}, TrendlineKind::Kind::Linear, 100000, 0},
        {{{"forward", -3}}, TrendlineKind::Kind::Linear, 0, 0},
        {{{"type", "linearForecast"}}, TrendlineKind::Kind::Linear, 2, 0},
        {{{"type", "linearForecast"}, {"forward", 3.5}}, TrendlineKind::Kind::Linear, 3.5, 0},
    };
    for (const Case& c : cases) {
        // Calls the parser directly, without a chart. The assertion that follows has to come
        // before the result is dereferenced.
        auto line = trendline_arg(c.params);
        ASSERT_TRUE(line) << c.params.dump();
        EXPECT_EQ(line->kind.kind(), c.kind) << c.params.dump();
        EXPECT_EQ(line->forward, c.forward) << c.params.dump();
        // get_if gives null when the line is of another kind, so each check runs only where it
        // applies.
        if (auto* poly = std::get_if<TrendlineKind::Polynomial>(&line->kind.data))
            EXPECT_EQ(poly->order, c.count);
        if (auto* avg = std::get_if<TrendlineKind::MovingAverage>(&line->kind.data))
            EXPECT_EQ(avg->period, c.count);
    }
    element(Json{{"element", "trendline"}, {"series", 1}});
    // -1 does not select a series, so the line goes to all of them. Series 1 already had one and
    // ends with two, series 0 with one.
    element(Json{{"element", "trendline"}, {"series", -1}});
    EXPECT_EQ(chart().series[0].trendlines.size(), 1u);
    EXPECT_EQ(chart().series[1].trendlines.size(), 2u);
    // Index 3 is one past the last series. It is refused even when trendlines are being turned
    // off.
    EXPECT_EQ(
        fails("chart.addElement", Json{{"element", "trendline"}, {"series", 3}, {"on", false}}),
        p + "no such series");
    EXPECT_EQ(fails("chart.addElement", Json{{"element", "trendline"}, {"type", "Linear"}}),
              p + "unknown trendline type `Linear`");
    // The type just refused is accepted here: when turning off it is not looked at, and every
    // trendline of the series goes, whatever its kind.
    element(Json{{"element", "trendline"}, {"type", "Linear"}, {"on", false}});
    EXPECT_TRUE(chart().series[1].trendlines.empty());
    // No series of a stacked chart can carry a trendline, so the command fails instead of doing
    // nothing.
    ok("chart.set", Json{{"type", "column"}, {"subtype", "stacked"}});
    EXPECT_EQ(fails("chart.addElement", Json{{"element", "trendline"}}),
              p + "trendlines need a 2-D column, bar, line, area, scatter or bubble series");
    // In a combo chart each series has its own kind. With no series named, the pie series is
    // passed over and the others still get their line, so the command succeeds.
    chart_mut().kind = model::ChartKind::Combo;
    chart_mut().series[0].kind = model::ChartKind::Pie;
    element(Json{{"element", "trendline"}});
    EXPECT_TRUE(chart().series[0].trendlines.empty());
    EXPECT_EQ(chart().series[1].trendlines.size(), 1u);
}

}  // namespace
}  // namespace calvix::engine::test
