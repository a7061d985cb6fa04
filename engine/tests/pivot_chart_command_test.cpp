// engine/tests/pivot_chart_command_test.cpp — "insert.pivotChart" through
// run_command: the series, categories, title and anchor of a chart bound to
// a report, charts following refreshes, drawing, and the binding surviving a
// JSON round trip.
#include <gtest/gtest.h>

#include <filesystem>

#include "chart/render/render_chart.h"
#include "engine/tests/pivot_command_fixture.h"
#include "model/objects/chart.h"

namespace calvix::engine::test {
namespace {

// Reads charts back from the workbook and counts what drawing them yields. `create` puts its
// report on a new first sheet, so index 0 is normally the report's sheet and index 1 the source's.
class PivotChartTest : public PivotCommandTest {
  protected:
    const model::Chart& chart(std::size_t sheet_index = 0, std::size_t i = 0) {
        return (*sheet(sheet_index).charts)[i];
    }
    // How many legend texts of the drawn chart name one of its series.
    std::size_t drawn_series(const model::Chart& c, std::size_t sheet_index = 0) {
        // Gives each byte half the font size as its width, so 10 letters at size 12 measure 60 and
        // the layout does not depend on installed fonts.
        struct Measure final : chart::TextMeasure {
            float measure(std::string_view text, float size, bool) const override {
                return static_cast<float>(text.size()) * size * 0.5f;
            }
        } measure;
        const auto resolved = chart::resolve_chart_data(wb(), sheet_index, c);
        std::set<std::string> names;
        for (const auto& s : resolved.series) names.insert(s.name);
        std::size_t n = 0;
        // Any drawn text equal to a series name counts, a title or category label included, so the
        // charts tested need names that appear only in the legend.
        for (const auto& p :
             chart::render_chart(c, resolved, c.anchor.width, c.anchor.height, measure))
            if (const auto* t = std::get_if<chart::TextPrim>(&p); t && names.contains(t->text)) ++n;
        return n;
    }
};

TEST_F(PivotChartTest, ARowFieldGivesOneSeriesOverTheLeafRows) {
    source();
    set("A7", "South");
    set("C7", 2);
    // `East` and `east` group together, so the report has a header in row 3, four regions in rows
    // 4 to 7 and the total in row 8. The series below must stop at row 7 to leave the total out.
    create({{"source", "A1:D7"}});
    ASSERT_EQ(record().last_range->to_a1(), "A3:B8");
    const std::size_t undo = doc().undo.size();
    // The pivot is found by its name in lower case, and the reply gives the name as stored.
    EXPECT_EQ(ok("insert.pivotChart", {{"pivot", "pivottable1"}}),
              (Json{{"chart", 1}, {"pivot", "PivotTable1"}, {"series", 1}}));
    const model::Chart& c = chart();
    ASSERT_EQ(c.series.size(), 1u);
    EXPECT_EQ(c.series[0].name, "\"Sum of Sales\"");
    EXPECT_EQ(c.series[0].values, "Sheet2!$B$4:$B$7");
    EXPECT_EQ(c.series[0].categories, "Sheet2!$A$4:$A$7");
    EXPECT_EQ(c.title, "Total");
    // The chart starts level with the report's top and leaves one column free: the report ends in
    // B (index 1), so the anchor is D (index 3).
    EXPECT_EQ(c.anchor.cell, (CellRef{2, 3}));  // D3
    EXPECT_EQ(c.kind, model::ChartKind::ColumnClustered);
    EXPECT_EQ(c.legend, model::LegendPos::Bottom);
    EXPECT_EQ(c.pivot, "Sheet2!PivotTable1");
    EXPECT_EQ(doc().undo.size(), undo + 1);
    EXPECT_EQ(last_undo(), "PivotChart");
    // A second chart sees the first through the next object id.
    EXPECT_EQ(ok("insert.pivotChart",
                 {{"type", "pie"}, {"title", nullptr}, {"width", 5}, {"height", 20000}})["chart"],
              2);
    // A null title means no title, unlike a missing or unusable one, which gets the default.
    EXPECT_EQ(chart(0, 1).title, std::nullopt);
    EXPECT_EQ(chart(0, 1).legend, model::LegendPos::Right);
    EXPECT_FALSE(chart(0, 1).gridlines);
    // Sizes are clamped, not refused: 5 is raised to 10 and 20000 lowered to 10000.
    EXPECT_EQ(chart(0, 1).anchor.width, 10.0f);
    EXPECT_EQ(chart(0, 1).anchor.height, 10'000.0f);
    ok("insert.pivotChart", {{"title", 5}});
    EXPECT_EQ(chart(0, 2).title, "Total");
}

TEST_F(PivotChartTest, ColumnItemsBecomeSeriesAndARefreshAddsOne) {
    source();
    create({{"columns", "Product"}});
    // A cell inside the report names the pivot as well as its name does.
    EXPECT_EQ(ok("insert.pivotChart", {{"pivot", "Sheet2!B5"}})["series"], 2);
    EXPECT_EQ(chart().series[0].name, "\"Ink\"");
    EXPECT_EQ(chart().title, "Chart Title");
    EXPECT_EQ(drawn_series(chart()), 2u);
    set("B3", "Quill", 1);
    // The edit went to sheet 1, the source. Pen remains in row 2, so Quill is a third item beside
    // Ink and Pen.
    ok("pivot.refresh");
    ASSERT_EQ(chart().series.size(), 3u);
    EXPECT_EQ(chart().series[2].name, "\"Quill\"");
    EXPECT_EQ(drawn_series(chart()), 3u);
}

TEST_F(PivotChartTest, ARefreshReachesEveryChartNamingThePivotInAnyAsciiCase) {
    source();
    create({{"columns", "Product"}});
    // Written straight into the model on the source's sheet, so the refresh must look beyond the
    // report's own sheet.
    auto& charts = doc().workbook_mut().sheet_mut(1).charts.write();
    for (const char* follows : {"'sheet2'!pivottable1", " [Other.xlsx]Sheet2 ! PivotTable1 ",
                                "Sheet2!PivotTable9", "Sheet2!"}) {
        // Starts without series, so any series found after the refresh shows that the binding
        // matched.
        model::Chart c;
        c.pivot = follows;
        charts.push_back(c);
    }
    ok("pivot.refresh");
    const auto& after = *sheet(1).charts;
    ASSERT_EQ(after.size(), 4u);
    ASSERT_EQ(after[0].series.size(), 2u);
    EXPECT_EQ(after[0].series[0].name, "\"Ink\"");
    // The column field adds a second header row, so the three regions begin in row 5 instead of
    // row 4.
    EXPECT_EQ(after[0].series[0].categories, "Sheet2!$A$5:$A$7");
    EXPECT_EQ(after[1].series, after[0].series);
    // An unknown pivot name and an empty one match nothing, and these charts are left as they
    // were.
    EXPECT_TRUE(after[2].series.empty());
    EXPECT_TRUE(after[3].series.empty());
}

TEST_F(PivotChartTest, RefusalsWordForWord) {
    source();
    create();
    EXPECT_EQ(fails("insert.pivotChart", {{"pivot", "H20"}}),
              "invalid parameters for `insert.pivotChart`: H20 is not in a PivotTable");
    EXPECT_EQ(fails("insert.pivotChart", {{"pivot", "Nowhere!B5"}}),
              "invalid parameters for `pivot`: no PivotTable `Nowhere!B5`");
    // The pivot still exists but has no values, which is a different refusal from not finding it.
    ok("pivot.removeField", {{"field", "Sum of Sales"}});
    EXPECT_EQ(fails("insert.pivotChart"),
              "Add a field to the Values area and one to Rows or Columns before creating a "
              "PivotChart.");
    EXPECT_TRUE(sheet(0).charts->empty());
}

TEST_F(PivotChartTest, TheAnchorStopsAtTheLastColumn) {
    source();
    // The report fills XFC and XFD, indexes 16382 and 16383. Leaving a free column would give
    // 16385, so the anchor is held at the last column.
    create({{"destination", "Sheet1!XFC3"}});
    ok("insert.pivotChart");
    EXPECT_EQ(chart(0).anchor.cell.col, 16'383u);
}

TEST_F(PivotChartTest, ABoundChartStillFollowsItsPivotAfterAJsonRoundTrip) {
    source();
    create({{"columns", "Product"}});
    ok("insert.pivotChart");
    const std::string path = ::testing::TempDir() + "tessary_pivot_chart.json";
    ok("file.saveAs", {{"path", path}});
    ok("file.open", {{"path", path}});
    // The matching text alone does not prove the binding works; the source edit and refresh that
    // follow do, by adding a third series.
    EXPECT_EQ(chart().pivot, "Sheet2!PivotTable1");
    set("B3", "Quill", 1);
    ok("pivot.refresh");
    EXPECT_EQ(chart().series.size(), 3u);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace calvix::engine::test
