// engine/tests/chart_insert_test.cpp — making charts: kind names, the series
// layout of areas, recommendations, the defaults of a new chart, and charts of
// every kind resolving and drawing.
#include "engine/command_families/insert/chart_insert.h"

#include "chart/render/render_chart.h"
#include "chart/resolved_chart.h"
#include "engine/command_families/insert/chart_kind.h"
#include "engine/command_families/insert/chart_series.h"
#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

using K = model::ChartKind;

TEST(ChartKindFromName, TypeAndSubtypeTable) {
    struct Case {
        const char* type;
        const char* subtype;
        K want;
    };
    // An unknown subtype gives the plain kind of its type: "bar" with "markers" is a clustered
    // bar, and "line" with "stacked100" a plain line. An unknown type gives a clustered column and
    // ignores the subtype, as "Column" with "stacked" shows. Both names are matched with their
    // letter case.
    const Case cases[] = {
        {"column", "stacked", K::ColumnStacked},
        {"column", "stacked100", K::ColumnStacked100},
        {"column", "clustered", K::ColumnClustered},
        {"column", "", K::ColumnClustered},
        {"bar", "stacked", K::BarStacked},
        {"bar", "stacked100", K::BarStacked100},
        {"bar", "markers", K::BarClustered},
        {"line", "markers", K::LineMarkers},
        {"line", "stacked", K::LineStacked},
        {"line", "stacked100", K::Line},
        {"pie", "stacked", K::Pie},
        {"doughnut", "", K::Doughnut},
        {"area", "stacked", K::AreaStacked},
        {"area", "stacked100", K::AreaStacked100},
        {"area", "markers", K::Area},
        {"scatter", "lines", K::ScatterLines},
        {"scatter", "markers", K::Scatter},
        {"bubble", "", K::Bubble},
        {"radar", "", K::Radar},
        {"histogram", "", K::Histogram},
        {"waterfall", "", K::Waterfall},
        {"funnel", "", K::Funnel},
        {"treemap", "", K::Treemap},
        {"sunburst", "", K::Sunburst},
        {"boxWhisker", "", K::BoxWhisker},
        {"stock", "", K::Stock},
        {"combo", "", K::Combo},
        {"Column", "stacked", K::ColumnClustered},
        {"boxwhisker", "", K::ColumnClustered},
        {"", "", K::ColumnClustered},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chart_kind_from_name(c.type, c.subtype), c.want) << c.type << "/" << c.subtype;
}

// Gives the tests two views of a layout as plain strings: layout() for the series of a chart that
// exists, and layout_of() for what the series builder makes of some ranges without inserting
// anything.
class ChartTest : public FormatTest {
  protected:
    // A chart must have been inserted on that sheet before this is called, since back() needs a
    // list that is not empty.
    const model::Chart& last_chart(std::size_t s = 0) { return sheet(s).charts->back(); }
    // The series texts as "name|categories|values" (empty parts for none).
    std::vector<std::string> layout(const std::vector<model::Series>& series) {
        std::vector<std::string> out;
        // A missing name and an empty one look the same in this form.
        for (const auto& s : series)
            out.push_back(s.name.value_or("") + "|" + s.categories.value_or("") + "|" + s.values);
        return out;
    }
    // The first string gives the orientation and the overall range, and one string per series
    // follows. If the builder refuses the ranges, its error text is the only entry.
    std::vector<std::string> layout_of(const std::string& ranges) {
        std::vector<RangeRef> areas;
        std::size_t from = 0;
        // For the last piece find returns npos, which min cuts to the length of the text. The
        // start then moves one past the end and stops the loop. "A1,C1" is cut at 2 and at 5, and
        // the loop ends at 6.
        while (from <= ranges.size()) {
            const std::size_t comma = std::min(ranges.find(',', from), ranges.size());
            // The result is dereferenced unchecked, so the tests may pass only ranges that parse.
            areas.push_back(*parse_range_ref(ranges.substr(from, comma - from)));
            from = comma + 1;
        }
        // The sheet name is fixed, so the expected references read Sheet1 whatever the sheet is
        // called.
        auto l = build_chart_series(sheet(), "Sheet1", areas);
        if (!l) return {l.error().text()};
        std::vector<std::string> out = layout(l->series);
        out.insert(out.begin(), (l->by_rows ? "rows " : "columns ") + l->range.to_a1());
        return out;
    }
    // Top and left count from zero: a top of 10 writes from row 11 on. Null entries are skipped,
    // which leaves the cell unstored, and rows may differ in length.
    void fill(const std::vector<std::vector<Json>>& rows, std::uint32_t top = 0,
              std::uint32_t left = 0) {
        for (std::uint32_t r = 0; r < rows.size(); ++r)
            for (std::uint32_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].is_null()) set(CellRef{top + r, left + c}.to_a1(), rows[r][c]);
    }
};

using V = std::vector<std::string>;

TEST_F(ChartTest, SingleAreaLayouts) {
    set("A1", 5);
    // One number makes one series with neither a name nor categories.
    EXPECT_EQ(layout_of("A1"), (V{"columns A1", "||Sheet1!$A$1:$A$1"}));
    fill({{"Name", 1, 2, 3, 4}}, 2);
    // One row of five is read by rows, and the text at its start names the series.
    EXPECT_EQ(layout_of("A3:E3"), (V{"rows A3:E3", "Sheet1!$A$3||Sheet1!$B$3:$E$3"}));
    fill({{1, 2}}, 4);
    // Two numbers side by side are read by columns, so each becomes a series of one cell.
    EXPECT_EQ(layout_of("A5:B5"), (V{"columns A5:B5", "||Sheet1!$A$5:$A$5", "||Sheet1!$B$5:$B$5"}));
    fill({{"x", 2}}, 5);
    // Here the text in front is a category for the number beside it and not a name, because the
    // pair is still read by columns.
    EXPECT_EQ(layout_of("A6:B6"), (V{"columns A6:B6", "|Sheet1!$A$6:$A$6|Sheet1!$B$6:$B$6"}));
}

TEST_F(ChartTest, HeaderRowAndColumnTests) {
    // Months down A, series names across row 1, A1 empty.
    fill({{nullptr, "North", "South"}, {"Jan", 1, 2}, {"Feb", 3, 4}, {"Mar", 5, 6}});
    // The empty corner belongs to neither part. Row 1 gives the names, A2:A4 the categories shared
    // by both series, and the values start in row 2.
    EXPECT_EQ(layout_of("A1:C4"),
              (V{"columns A1:C4", "Sheet1!$B$1|Sheet1!$A$2:$A$4|Sheet1!$B$2:$B$4",
                 "Sheet1!$C$1|Sheet1!$A$2:$A$4|Sheet1!$C$2:$C$4"}));
    // A text corner over numbers below: the first column is a series.
    fill({{"Year", "Sales"}, {2020, 5}, {2021, 6}}, 10);
    // The years are numbers, so column A is no label column. Both series go without categories,
    // and "Year" is merely the name of the first.
    EXPECT_EQ(layout_of("A11:B13"), (V{"columns A11:B13", "Sheet1!$A$11||Sheet1!$A$12:$A$13",
                                       "Sheet1!$B$11||Sheet1!$B$12:$B$13"}));
    // A first row of one text and one number is no header row.
    fill({{"t", 1}, {2, 3}}, 20);
    // With no header row the text in A21 stays inside the values of the first series.
    EXPECT_EQ(layout_of("A21:B22"),
              (V{"columns A21:B22", "||Sheet1!$A$21:$A$22", "||Sheet1!$B$21:$B$22"}));
    // A text corner with empty cells beside it is a header row.
    fill({{"only", nullptr}, {1, 2}}, 30);
    // The empty B31 is still used as the name cell of the second series.
    EXPECT_EQ(layout_of("A31:B32"), (V{"columns A31:B32", "Sheet1!$A$31||Sheet1!$A$32:$A$32",
                                       "Sheet1!$B$31||Sheet1!$B$32:$B$32"}));
}

TEST_F(ChartTest, OrientationFollowsTheShape) {
    fill({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
    EXPECT_EQ(layout_of("A1:D3").front(), "columns A1:D3");
    // Column E is empty, so the decision rests on the shape of the range and not on its content.
    // Four columns over three rows go by columns, five over three by rows.
    EXPECT_EQ(layout_of("A1:E3").front(), "rows A1:E3");
}

TEST_F(ChartTest, MultiAreaLayoutsAndRefusals) {
    fill({{"Label", nullptr, "C", nullptr, "E"},
          {"a", nullptr, 1, nullptr, 5},
          {"b", nullptr, 2, nullptr, 6},
          {"c", nullptr, 3, nullptr, 7},
          {"d", nullptr, 4, 9, 8}});
    // The overall range runs from A1 to E5, but the series come only from the areas given. The
    // skipped columns B and D appear in none of them.
    EXPECT_EQ(layout_of("A1:A5,C1:C5,E1:E5"),
              (V{"columns A1:E5", "Sheet1!$C$1|Sheet1!$A$2:$A$5|Sheet1!$C$2:$C$5",
                 "Sheet1!$E$1|Sheet1!$A$2:$A$5|Sheet1!$E$2:$E$5"}));
    const std::string shape =
        "invalid parameters for `insert.chart`: multi-area charts require a text category column "
        "followed by equal-height series columns";
    // The first range has two category columns, the second a series column one cell short, and the
    // third a column that starts a row lower.
    for (const char* bad : {"A1:B5,C1:C5", "A1:A5,C1:C4", "A1:A5,C1:C5,E2:E5"})
        EXPECT_EQ(layout_of(bad), V{shape}) << bad;
    EXPECT_EQ(layout_of("C1:C5,E1:E5"), V{shape}) << "numbers in the category column";
    EXPECT_EQ(layout_of("A1,C1"), V{shape}) << "a one-cell category column";
    // Column D has a number in D5 and the right height, so the empty D1 is what makes it fail.
    EXPECT_EQ(
        layout_of("A1:A5,D1:D5"),
        V{"invalid parameters for `insert.chart`: multi-area series columns require headers"});
}

TEST_F(ChartTest, ScatterTakesTheFirstSeriesAsX) {
    // Both columns are numbers under text headers. An ordinary chart would get two series, but a
    // scatter chart uses the first as the x values of the second and keeps one.
    fill({{"x", "y"}, {1, 2}, {3, 4}});
    const Json id = ok("insert.chart", Json{{"range", "A1:B3"}, {"type", "scatter"}});
    EXPECT_EQ(layout(last_chart().series), V{"Sheet1!$B$1|Sheet1!$A$2:$A$3|Sheet1!$B$2:$B$3"});
    // Column A now holds texts, which already serve as categories, so y is not used up as x.
    fill({{nullptr, "y", "z"}, {"a", 2, 3}, {"b", 4, 5}}, 10);
    ok("insert.chart", Json{{"range", "A11:C13"}, {"type", "scatter"}});
    EXPECT_EQ(last_chart().series.size(), 2u) << "a label column keeps every series";
}

TEST_F(ChartTest, RecommendationCases) {
    struct Case {
        const char* what;
        std::vector<std::vector<Json>> data;
        const char* range;
        std::vector<std::string> want;
    };
    // The first list is 1 to 12 and the second the same with -1 in place of 5. The third goes on
    // to 13, one past the length at which the recommendations change.
    std::vector<Json> twelve, twelve_neg, thirteen;
    for (int i = 1; i <= 13; ++i) {
        if (i <= 12) twelve.push_back(i), twelve_neg.push_back(i == 5 ? -1 : i);
        thirteen.push_back(i);
    }
    // Puts each value in a row of its own, which makes a single column.
    auto column = [](const std::vector<Json>& v) {
        std::vector<std::vector<Json>> rows;
        for (const Json& x : v) rows.push_back({x});
        return rows;
    };
    // The values are row + series, so none is negative. The labels r0, r1 and so on take up an
    // extra first column.
    auto block = [](int rows, int series, bool labels) {
        std::vector<std::vector<Json>> out;
        for (int r = 0; r < rows; ++r) {
            std::vector<Json> row;
            if (labels) row.push_back("r" + std::to_string(r));
            for (int s = 0; s < series; ++s) row.push_back(r + s);
            out.push_back(row);
        }
        return out;
    };
    // The rows are taken by value, so adding the header changes only this copy.
    auto headed = [](std::vector<std::vector<Json>> rows, std::vector<Json> head) {
        rows.insert(rows.begin(), head);
        return rows;
    };
    // The order counts as well as the names, since the lists are compared entry by entry.
    const V scatter{"Scatter", "Line with Markers", "Clustered Column"};
    const V few{"Clustered Column", "Clustered Bar", "Stacked Column", "Line with Markers",
                "Stacked Bar"};
    const V many{"Line", "Clustered Column", "Area", "Stacked Column"};
    // Scatter is offered for two headed number columns, but not once a label column stands before
    // them. Pie and doughnut appear for twelve values without a negative; neither appears for a
    // single value or thirteen. Several series of twenty move to the list led by lines. The
    // apostrophe in "'5" makes the cell a text.
    const Case cases[] = {
        {"x and y with headers", headed(block(5, 2, false), {"x", "y"}), "A1:B6", scatter},
        {"with a label column", headed(block(5, 2, true), {nullptr, "x", "y"}), "A1:C6", few},
        {"two wide rows", block(2, 8, false), "A1:H2", few},
        {"twelve non-negative",
         column(twelve),
         "A1:A12",
         {"Clustered Column", "Clustered Bar", "Pie", "Doughnut", "Line with Markers"}},
        {"twelve with a negative",
         column(twelve_neg),
         "A1:A12",
         {"Clustered Column", "Clustered Bar", "Line with Markers"}},
        {"one number", {{7}}, "A1", {"Clustered Column", "Clustered Bar", "Line with Markers"}},
        {"thirteen", column(thirteen), "A1:A13", {"Line", "Clustered Column", "Area"}},
        {"three series of five", block(5, 3, true), "A1:D5", few},
        {"three series of twenty", block(20, 3, true), "A1:D20", many},
        {"text digits do not count",
         {{Json("'5")}, {Json("'6")}},
         "A1:A2",
         {"error: Select data for the chart first."}},
    };
    for (const Case& c : cases) {
        // Each case writes from A1 on, so cells left by the one before would change the result.
        new_blank_workbook(engine);
        fill(c.data);
        // Uses run() and turns a refusal into an entry of its own, because the last case expects
        // an error where the others expect a list.
        auto r = run("insert.chartRecommendations", Json{{"range", c.range}});
        V got;
        if (!r)
            got.push_back("error: " + r.error().text());
        else
            for (const Json& e : *r) got.push_back(e["label"].get<std::string>());
        EXPECT_EQ(got, c.want) << c.what;
    }
}

TEST_F(ChartTest, RecommendationEntriesCarryTypeAndSubtype) {
    set("A1", 1);
    set("A2", 2);
    const Json r = ok("insert.chartRecommendations", Json{{"range", "A1:A2"}});
    EXPECT_EQ(r[0], (Json{{"label", "Clustered Column"}, {"subtype", ""}, {"type", "column"}}));
    // The last of five entries. Labels are for display, while type and subtype are the names
    // `insert.chart` takes, so an entry can be passed on to it.
    EXPECT_EQ(r[4],
              (Json{{"label", "Line with Markers"}, {"subtype", "markers"}, {"type", "line"}}));
    set("B1", "=1+1");
    EXPECT_EQ(ok("insert.chartRecommendations", Json{{"range", "B1"}}).size(), 3u)
        << "a number a formula gives counts";
}

TEST_F(ChartTest, RecommendationsReadOnlyTheValueCells) {
    // Two copies of column C and column E leave column D out of every series:
    // its number must not count.
    fill({{"L", nullptr, "C", 5, "E"}, {"a", nullptr, "x", 5, "y"}, {"b", nullptr, "x", 5, "y"}});
    // The repeated column C counts as a series each time. Column D lies inside the overall range
    // A1:E3 but in no area, and its fives are the only numbers, so nothing can be charted.
    EXPECT_EQ(fails("insert.chartRecommendations", Json{{"range", "A1:A3,C1:C3,C1:C3,E1:E3"}}),
              "Select data for the chart first.");
    set("C2", -1);
    EXPECT_EQ(ok("insert.chartRecommendations", Json{{"range", "A1:A3,C1:C3,C1:C3,E1:E3"}}).size(),
              5u);
}

TEST_F(ChartTest, SizeLimitIsCheckedBeforeAnyCellIsRead) {
    const std::string too_large =
        "invalid parameters for `insert.chart`: range too large for a chart";
    // Ten columns of 100001 rows are 1000010 cells. The last insert of this test has exactly one
    // million and passes.
    EXPECT_EQ(fails("insert.chart", Json{{"range", "A1:J100001"}}), too_large);
    // The areas are counted together: 999999 + 2 is one over the limit. Their unequal heights
    // would be refused too, so this message shows that the size is checked first. It names
    // `insert.chart` for the other two commands as well.
    EXPECT_EQ(fails("insert.chartRecommendations", Json{{"range", "A1:A999999,C1:C2"}}), too_large);
    // A whole column counts with all its 1048576 rows and is not clipped to the cells in use.
    EXPECT_EQ(fails("insert.recommendedCharts", Json{{"range", "A:A"}}), too_large);
    set("A1", 1);
    ok("insert.chart", Json{{"range", "A1:J100000"}});
}

TEST_F(ChartTest, NewChartDefaults) {
    fill({{nullptr, "North"}, {"Jan", 1}, {"Feb", 2}}, 1, 1);  // B2:C4
    const Json r = ok("insert.chart", Json{{"range", "B2:C4"}});
    const model::Chart& c = last_chart();
    EXPECT_EQ(r, (Json{{"chart", c.id}}));
    EXPECT_EQ(c.kind, K::ColumnClustered);
    // The data ends in column C, so column D stays free between it and the chart. The top row is
    // that of the data.
    EXPECT_EQ(c.anchor.cell.to_a1(), "E2") << "two columns right of the data";
    EXPECT_EQ(c.anchor.width, 480.0f);
    EXPECT_EQ(c.anchor.height, 288.0f);
    EXPECT_EQ(c.anchor.mode, model::AnchorMode::MoveAndSize);
    EXPECT_EQ(c.title, "North") << "one series: its name cell";
    EXPECT_EQ(c.legend, model::LegendPos::Bottom);
    EXPECT_TRUE(c.gridlines);
    EXPECT_EQ(c.style, 1u);
    EXPECT_EQ(c.source, "Sheet1!B2:C4");
    EXPECT_FALSE(c.by_rows);
    EXPECT_FALSE(c.data_labels);

    // A pie chart has other defaults: its legend is on the right and it has no gridlines. The
    // parameters given replace the default title, width, place and anchor mode.
    ok("insert.chart", Json{{"range", "B2:C4"},
                            {"type", "pie"},
                            {"title", ""},
                            {"width", 5},
                            {"at", "K9"},
                            {"mode", "absolute"}});
    const model::Chart& pie = last_chart();
    EXPECT_EQ(pie.id, c.id + 1);
    EXPECT_EQ(pie.legend, model::LegendPos::Right);
    EXPECT_FALSE(pie.gridlines);
    EXPECT_EQ(pie.title, "") << "an empty title is kept";
    // The width is stored as given, whereas `chart.set` raises the same 5 to 20.
    EXPECT_EQ(pie.anchor.width, 5.0f);
    EXPECT_EQ(pie.anchor.cell.to_a1(), "K9");
    EXPECT_EQ(pie.anchor.mode, model::AnchorMode::Absolute);

    // The number is not turned into the text "7"; the default title is used instead.
    ok("insert.chart", Json{{"range", "B2:C4"}, {"title", 7}});
    EXPECT_EQ(last_chart().title, "North") << "a title that is not a text counts as absent";
}

TEST_F(ChartTest, TitlesSourcesAndTheCurrentRegion) {
    ok("sheet.rename", Json{{"name", "Q1 Sales"}});
    fill({{nullptr, "A", "B"}, {"x", 1, 2}, {"y", 3, 4}});
    // No range is passed below, so the selected single cell is widened to the filled block around
    // it.
    select("B2");
    ok("insert.chart");
    EXPECT_EQ(last_chart().source, "'Q1 Sales'!A1:C3") << "the current region of B2";
    // With more than one series no single name fits, so the general text is used.
    EXPECT_EQ(last_chart().title, "Chart Title") << "two series";
    EXPECT_EQ(last_chart().series[0].values, "'Q1 Sales'!$B$2:$B$3");
    // Two areas give no single range to store as a source. Only one series is left, so its name
    // cell C1 gives the title, which is the text "B" and not a column.
    select("A1:A3,C1:C3");
    ok("insert.chart");
    EXPECT_FALSE(last_chart().source) << "several areas";
    EXPECT_EQ(last_chart().title, "B");
}

TEST_F(ChartTest, RecommendedChartsAndAuto) {
    fill({{"x", "y"}, {1, 2}, {3, 4}});
    // Two headed number columns have scatter as their first recommendation, and that is the kind
    // made when no type is passed.
    ok("insert.recommendedCharts", Json{{"range", "A1:B3"}});
    EXPECT_EQ(last_chart().kind, K::Scatter);
    // A null type is present all the same, so the recommendation does not replace it, and the
    // chart becomes the default clustered column.
    ok("insert.recommendedCharts", Json{{"range", "A1:B3"}, {"type", nullptr}});
    EXPECT_EQ(last_chart().kind, K::ColumnClustered)
        << "a null type is handed on and counts as absent";
    set("D1", "t");
    // The type "auto" asks for a recommendation in `insert.chart` too. D1:D2 holds no number, so
    // there is none and nothing is inserted: the sheet stays at two charts.
    EXPECT_EQ(fails("insert.chart", Json{{"range", "D1:D2"}, {"type", "auto"}}),
              "Select data for the chart first.");
    EXPECT_EQ(sheet().charts->size(), 2u);
}

TEST_F(ChartTest, ErrorsLeaveTheWorkbookUnchanged) {
    set("A1", 1);
    // Only the failure is checked here, not its wording.
    EXPECT_NE(fails("insert.chart", Json{{"range", "A1"}, {"at", "nowhere"}}), "");
    EXPECT_NE(fails("insert.chart", Json{{"range", "bad"}}), "");
    EXPECT_TRUE(sheet().charts->empty());
    // The one undo step comes from filling A1. A refused insert must not leave a step behind.
    EXPECT_EQ(doc().undo.size(), 1u) << "only the cell entry";
}

// Gives each byte of a text half the font size as its width, so "S1" at size 10 is 10 wide.
// Drawing then does not depend on the fonts of the machine.
struct FixedMeasure final : chart::TextMeasure {
    float measure(std::string_view text, float size, bool) const override {
        return static_cast<float>(text.size()) * size * 0.5f;
    }
};

TEST_F(ChartTest, EveryKindInsertsResolvesAndDraws) {
    // Three named series of four positive values with text labels, a block that every kind below
    // can use.
    fill({{nullptr, "S1", "S2", "S3"},
          {"a", 1, 4, 7},
          {"b", 2, 5, 8},
          {"c", 3, 6, 9},
          {"d", 4, 7, 10}});
    struct Case {
        const char* type;
        const char* subtype;
    };
    const Case cases[] = {{"column", ""},       {"column", "stacked"},  {"column", "stacked100"},
                          {"bar", ""},          {"bar", "stacked"},     {"bar", "stacked100"},
                          {"line", ""},         {"line", "markers"},    {"line", "stacked"},
                          {"pie", ""},          {"doughnut", ""},       {"area", ""},
                          {"area", "stacked"},  {"area", "stacked100"}, {"scatter", ""},
                          {"scatter", "lines"}, {"bubble", ""},         {"radar", ""},
                          {"histogram", ""},    {"waterfall", ""},      {"funnel", ""},
                          {"treemap", ""},      {"sunburst", ""},       {"boxWhisker", ""},
                          {"stock", ""},        {"combo", ""}};
    const FixedMeasure measure;
    for (const Case& c : cases) {
        // The charts pile up on the same sheet, so the one just made is fetched again as the last
        // in each round.
        ok("insert.chart", Json{{"range", "A1:D5"}, {"type", c.type}, {"subtype", c.subtype}});
        const model::Chart& ch = last_chart();
        EXPECT_EQ(ch.kind, chart_kind_from_name(c.type, c.subtype));
        const auto resolved = chart::resolve_chart_data(wb(), 0, ch);
        // Scatter keeps all three series too, because the labels in column A already serve as
        // categories and no series is turned into x values.
        EXPECT_EQ(resolved.series.size(), 3u) << c.type << " " << c.subtype;
        const auto list =
            chart::render_chart(ch, resolved, ch.anchor.width, ch.anchor.height, measure);
        // This shows only that a kind draws more than three items, not that the picture is right.
        EXPECT_GT(list.size(), 3u) << c.type << " " << c.subtype;
    }
}

}  // namespace
}  // namespace calvix::engine::test
