// engine/pivot/tests/pivot_chart_series_test.cpp — pivot source texts, the
// run references of a report column, the series built from a report and the
// refresh of the charts that follow a pivot table.
#include "engine/pivot/pivot_chart_series.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/pivot/pivot_compute.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Pair = std::optional<std::pair<std::string, std::string>>;

// The result is the sheet name and the pivot name, with book prefix, quotes and outer blanks
// removed. If either name is empty there is no result at all, not a half-filled pair.
TEST(PivotSource, ParsesTheSheetAndPivotNames) {
    struct Case {
        std::string_view text;
        Pair want;
    };
    const Case cases[] = {
        {"'My Sheet'!Pivot 1", Pair{{"My Sheet", "Pivot 1"}}},
        {"[Book1.xlsx]Data!PT", Pair{{"Data", "PT"}}},
        {"  Data ! PT  ", Pair{{"Data", "PT"}}},
        {"'It''s'!PT", Pair{{"It's", "PT"}}},
        {"'A!B'!PT", Pair{{"A!B", "PT"}}},   // split at the last '!'
        {"[Data!PT", Pair{{"Data", "PT"}}},  // a '[' without ']' only loses the '['
        {"[Book]'Q 1'!PT", Pair{{"Q 1", "PT"}}},
        {"Data!", std::nullopt},
        {"Data!   ", std::nullopt},
        {"PT", std::nullopt},
        {"!PT", std::nullopt},
        {"[Book]!PT", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_pivot_source(c.text), c.want) << c.text;
}

// Writing and matching are partners: the text made for "It's" carries quotes and a doubled
// apostrophe, and matching has to undo both.
TEST(PivotSource, TextQuotesTheSheetAndMatchingFoldsOnlyAscii) {
    EXPECT_EQ(pivot_source_text("Sales 2024", "PivotTable1"), "'Sales 2024'!PivotTable1");
    EXPECT_EQ(pivot_source_text("Data", "PT"), "Data!PT");
    EXPECT_TRUE(pivot_source_matches("'sales'!pivottable1", "Sales", "PivotTable1"));
    EXPECT_TRUE(pivot_source_matches("[Other.xlsx]Sales!PivotTable1", "Sales", "PivotTable1"));
    EXPECT_TRUE(pivot_source_matches(pivot_source_text("It's", "P"), "it's", "p"));
    // Only ASCII letters fold, so the capital and small umlaut remain different sheets.
    EXPECT_FALSE(pivot_source_matches("Ärger!PT", "ärger", "PT"));
    EXPECT_FALSE(pivot_source_matches("Sales!PivotTable2", "Sales", "PivotTable1"));
    // "Sales!" does not parse, so it matches nothing, not even an empty pivot name.
    EXPECT_FALSE(pivot_source_matches("Sales!", "Sales", ""));
    EXPECT_FALSE(pivot_source_matches("PivotTable1", "Sales", "PivotTable1"));
}

// Positions are zero-based and offsets count from the report's first row. In the first case row 2
// + 1 becomes $4 and column 0 + 1 becomes B. Offsets that rise by one join into a range; any gap
// or step back starts a new part, and several parts are put in parentheses.
TEST(PivotSource, ColumnRunsReference) {
    struct Case {
        std::string_view sheet;
        std::uint32_t first_row, first_col, col_offset;
        std::vector<std::uint32_t> offsets;
        std::optional<std::string> want;
    };
    // The largest 32-bit value probes overflow: a first row or column that wraps when the offset
    // is added gives no reference. As an offset from row 0 it is still valid and prints as
    // 4294967296, and the 0 after it must not count as its successor.
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    const Case cases[] = {
        {"Data", 2, 0, 1, {1, 2, 3}, "Data!$B$4:$B$6"},
        {"Data", 2, 0, 1, {1, 2, 5}, "(Data!$B$4:$B$5,Data!$B$8)"},
        {"Data", 2, 0, 1, {3, 1}, "(Data!$B$6,Data!$B$4)"},
        {"Data", 2, 0, 1, {1, 2, 4, 5}, "(Data!$B$4:$B$5,Data!$B$7:$B$8)"},
        {"Data", 0, 25, 1, {0}, "Data!$AA$1"},
        {"Q 1", 0, 0, 0, {0, 1}, "'Q 1'!$A$1:$A$2"},
        {"Data", 0, 0, 0, {}, std::nullopt},
        {"Data", 0, kMax, 1, {0}, std::nullopt},
        {"Data", kMax, 0, 0, {1}, std::nullopt},
        {"Data", 0, 0, 0, {1, 2, kMax, 0}, "(Data!$A$2:$A$3,Data!$A$4294967296,Data!$A$1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column_runs_reference(c.sheet, c.first_row, c.first_col, c.col_offset, c.offsets),
                  c.want)
            << c.want.value_or("none");
}

// Builds a report by hand with leaf rows, label column and series; everything else keeps its
// default, so the grid itself is empty.
PivotReport report_with(std::vector<std::uint32_t> leaf_rows, std::optional<std::uint32_t> label,
                        std::vector<PivotSeries> series) {
    PivotReport r;
    r.leaf_rows = std::move(leaf_rows);
    r.label_column = label;
    r.series = std::move(series);
    return r;
}

TEST(PivotChartSeries, OneSeriesPerValueColumnSharingTheCategories) {
    const PivotReport r = report_with({1, 2, 3, 4}, 0, {{1, "Sum of Sales"}, {2, "Say \"hi\""}});
    // The report starts at row 2, column 0, so leaf rows 1 to 4 are sheet rows 4 to 7 and series
    // columns 1 and 2 are B and C.
    const auto series = pivot_chart_series("Data", 2, 0, r);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].values, "Data!$B$4:$B$7");
    EXPECT_EQ(series[1].values, "Data!$C$4:$C$7");
    EXPECT_EQ(series[0].categories, "Data!$A$4:$A$7");
    EXPECT_EQ(series[1].categories, series[0].categories);
    EXPECT_EQ(series[0].name, "\"Sum of Sales\"");
    // Names are written as quoted text, with each inner quote doubled.
    EXPECT_EQ(series[1].name, "\"Say \"\"hi\"\"\"");
    EXPECT_EQ(series[0].bubble_sizes, std::nullopt);
    EXPECT_FALSE(series[0].secondary);
    EXPECT_TRUE(series[0].trendlines.empty());
}

TEST(PivotChartSeries, NoCategoryColumnGapsAndTheRowCap) {
    // Column 3 plus series column 0 is D. Row 3 is absent from the leaf rows, as a subtotal row
    // would be, so the reference splits there.
    const auto plain =
        pivot_chart_series("S", 0, 3, report_with({1, 2, 4, 5}, std::nullopt, {{0, "Total"}}));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].categories, std::nullopt);
    EXPECT_EQ(plain[0].values, "(S!$D$2:$D$3,S!$D$5:$D$6)");

    // Of 12,000 leaf rows the first 10,000 are kept. Values and categories are cut at the same
    // row, so points and labels still pair up.
    std::vector<std::uint32_t> rows;
    for (std::uint32_t i = 0; i < 12'000; ++i) rows.push_back(i);
    const auto capped = pivot_chart_series("S", 0, 0, report_with(rows, 0, {{1, "v"}}));
    ASSERT_EQ(capped.size(), 1u);
    EXPECT_EQ(capped[0].values, "S!$B$1:$B$10000");
    EXPECT_EQ(capped[0].categories, "S!$A$1:$A$10000");

    // A value column whose reference cannot be written gives no series.
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    // Start column 1 plus the largest 32-bit value overflows, so that series is dropped and the
    // one after it still comes through.
    const auto partial = pivot_chart_series(
        "S", 0, 1, report_with({0}, std::nullopt, {{kMax, "lost"}, {0, "kept"}}));
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].name, "\"kept\"");
}

// The title lets a test see that a refresh leaves the chart's other properties alone.
model::Chart chart_following(std::string source) {
    model::Chart c;
    c.pivot = std::move(source);
    c.title = "untouched";
    return c;
}

TEST(PivotChartSeries, RefreshReplacesTheSeriesOfFollowingChartsOnly) {
    model::Workbook book;
    for (const char* name : {"Sales", "Other", "Third"}) ASSERT_TRUE(book.add_sheet(name));
    book.sheet_mut(0).charts.write() = {chart_following("'sales'!pivottable1"),
                                        chart_following("Sales!PivotTable2")};
    // Charts are found by the pivot name they hold, not by the sheet they stand on. The default
    // chart names no pivot and must stay without series.
    book.sheet_mut(2).charts.write() = {chart_following("[Other.xlsx]Sales!PivotTable1"),
                                        model::Chart{}};
    EXPECT_EQ(sheets_with_pivot_charts(book, "Sales", "PivotTable1"),
              (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(sheets_with_pivot_charts(book, "Sales", "PivotTable3").empty());

    // Copying the book shares its sheets until one is written, which lets the last check tell
    // whether the sheet at index 1 was touched.
    const model::Workbook before = book;
    const PivotReport r = report_with({1, 2}, 0, {{1, "Sum of Sales"}});
    // Leaf rows 1 and 2 below start row 2 give sheet rows 4 and 5.
    refresh_pivot_charts(book, "Sales", "PivotTable1", 2, 0, r);
    const auto& first = *book.sheet(0).charts;
    ASSERT_EQ(first[0].series.size(), 1u);
    EXPECT_EQ(first[0].series[0].values, "Sales!$B$4:$B$5");
    EXPECT_EQ(first[0].title, "untouched");
    EXPECT_TRUE(first[1].series.empty());
    EXPECT_EQ((*book.sheet(2).charts)[0].series, first[0].series);
    EXPECT_TRUE((*book.sheet(2).charts)[1].series.empty());
    // The sheet with no following chart is still the shared one.
    EXPECT_TRUE(book.sheets[1].same(before.sheets[1]));
}

// The one chart follows a different pivot. The refresh has to look before it asks for write
// access, because taking the sheet for writing would already separate it from the copy.
TEST(PivotChartSeries, RefreshWithNoFollowingChartTakesNoSheet) {
    model::Workbook book;
    ASSERT_TRUE(book.add_sheet("Sales"));
    book.sheet_mut(0).charts.write() = {chart_following("Sales!PivotTable2")};
    const model::Workbook before = book;
    refresh_pivot_charts(book, "Sales", "PivotTable1", 0, 0, report_with({0}, 0, {{1, "v"}}));
    EXPECT_TRUE(book.sheets[0].same(before.sheets[0]));
}

}  // namespace
}  // namespace calvix::engine
