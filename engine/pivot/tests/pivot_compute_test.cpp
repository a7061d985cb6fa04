// The pivot computation and its layouts on small sources: item order,
// statistics, row and column layouts, totals, show-as modes and limits.
#include "engine/pivot/pivot_compute.h"

#include <functional>

#include "engine/pivot/tests/pivot_fixture.h"

namespace calvix::engine {
namespace {

using test::field;
using test::grid_text;
using test::value;
using F = model::PivotFunc;
using Strings = std::vector<std::string>;

// "east" differs from "East" in case on purpose. Sales add up to 15 for East, 21 for West and 7
// for North, 43 together, and the expected grids below rest on these sums.
model::Workbook sales_book() {
    return test::book({{"Region", "Product", "Sales", "Units"},
                       {"East", "Pen", 10.0, 1.0},
                       {"West", "Pen", 20.0, 2.0},
                       {"east", "Ink", 5.0, 3.0},
                       {"North", "Ink", 7.0, 4.0},
                       {"West", "Ink", 1.0, 5.0}});
}

// The starting point for most tests here: Region on rows and the sum of Sales. Tests change their
// own copy.
model::PivotTable sales_pivot() {
    model::PivotTable p;
    p.source = "Sheet1!A1:D6";
    p.rows.push_back(field("Region"));
    p.values.push_back(value("Sales", F::Sum, "Sum of Sales"));
    return p;
}

TEST(PivotCompute, CompactRowsWithGrandTotalFoldCaseIntoFirstSpelling) {
    const model::Workbook wb = sales_book();
    const PivotReport r = test::compute_or_fail(wb, sales_pivot());
    // The items come out sorted, though West precedes North in the source. East is 10 + 5, with
    // the "east" record merged in.
    EXPECT_EQ(grid_text(wb, r), (Strings{"Row Labels|Sum of Sales", "East|15", "North|7", "West|21",
                                         "Grand Total|43"}));
    // One kind per grid row: here 4 is the header, 0 an item row and 7 the grand total.
    EXPECT_EQ(r.row_kinds, (std::vector<std::uint8_t>{4, 0, 0, 0, 7}));
    // The grand total is not a leaf row, so a chart built from these rows does not plot it beside
    // its own parts.
    EXPECT_EQ(r.leaf_rows, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(r.label_column, 0u);
    ASSERT_EQ(r.series.size(), 1u);
    EXPECT_EQ(r.series[0].name, "Sum of Sales");
}

TEST(PivotCompute, ColumnFieldWithSubtotalsAndCaptionRowForTwoValues) {
    const model::Workbook wb = sales_book();
    model::PivotTable p = sales_pivot();
    p.columns.push_back(field("Product"));
    p.values.push_back(value("Units", F::Count, "Count of Units"));
    const PivotReport r = test::compute_or_fail(wb, p);
    // Two value fields need a third header row to tell their columns apart. Two products and the
    // total, times two values, make six data columns. North has no Pen record, so those cells are
    // blank and not 0.
    EXPECT_EQ(
        grid_text(wb, r),
        (Strings{"|Column Labels|||||", "|Ink||Pen||Total Sum of Sales|Total Count of Units",
                 "Row Labels|Sum of Sales|Count of Units|Sum of Sales|Count of Units|Sum of Sales|"
                 "Count of Units",
                 "East|5|1|10|1|15|2", "North|7|1|||7|1", "West|1|1|20|1|21|2",
                 "Grand Total|13|3|30|2|43|5"}));
    // Two products times two values; the total columns give no series.
    EXPECT_EQ(r.series.size(), 4u);
    EXPECT_EQ(r.series[0].name, "Ink - Sum of Sales");
}

// A field without a sort shows the items of its hand-arranged order first,
// in that order (labels matched ignoring case), then the others as the
// source first has them; a sort overrides the arrangement.
TEST(PivotCompute, AHandArrangedOrderPlacesTheItemsOfAFieldWithoutSort) {
    const model::Workbook wb = sales_book();
    struct Case {
        model::PivotSort sort;
        Strings order;
        Strings labels;
    };
    using S = model::PivotSort;
    // Labels that do not occur in the source, such as South, are skipped, and the second "west"
    // has no effect. Items that are not listed follow in source order: with north and EAST
    // arranged, West comes last.
    const Case cases[] = {
        {S::None, {}, {"East", "West", "North"}},
        {S::None, {"East", "North", "West"}, {"East", "North", "West"}},
        {S::None, {"north", "EAST"}, {"North", "East", "West"}},
        {S::None, {"South", "West", "west"}, {"West", "East", "North"}},
        {S::Asc, {"West", "North", "East"}, {"East", "North", "West"}},
        {S::Desc, {"East", "North", "West"}, {"West", "North", "East"}},
    };
    for (const Case& c : cases) {
        model::PivotTable p = sales_pivot();
        p.rows[0].sort = c.sort;
        p.rows[0].item_order = c.order;
        const Strings grid = grid_text(wb, test::compute_or_fail(wb, p));
        // The extra two rows are the header and the grand total.
        ASSERT_EQ(grid.size(), c.labels.size() + 2);
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(grid[i + 1].substr(0, grid[i + 1].find('|')), c.labels[i])
                << testing::PrintToString(c.order) << " row " << i;
    }
    // On the column axis and below an outer row field alike.
    model::PivotTable p = sales_pivot();
    // Region's arrangement applies within each product. Pen has no North record, so its list is
    // just West and East.
    p.rows = {field("Product"), field("Region")};
    p.rows[0].sort = S::None;
    p.rows[0].item_order = {"Ink", "Pen"};
    p.rows[1].sort = S::None;
    p.rows[1].item_order = {"West", "North", "East"};
    p.layout = model::PivotLayout::Tabular;
    p.subtotals = false;
    EXPECT_EQ(grid_text(wb, test::compute_or_fail(wb, p)),
              (Strings{"Product|Region|Sum of Sales", "Ink|West|1", "|North|7", "|East|5",
                       "Pen|West|20", "|East|10", "Grand Total||43"}));
    // The Region field, arrangement included, has to be copied to the columns before the next line
    // cuts it from the rows.
    p.columns = {p.rows[1]};
    p.rows.resize(1);
    EXPECT_EQ(grid_text(wb, test::compute_or_fail(wb, p))[1],
              "Product|West|North|East|Grand Total");
}

// Runs one pivot through three layouts. Outline gives the outer label a row of its own, while
// Tabular puts it beside the first inner item. With subtotals at the bottom, each group ends in a
// Total row in both.
TEST(PivotCompute, OutlineAndTabularPlaceLabelsAndSubtotals) {
    const model::Workbook wb = sales_book();
    model::PivotTable p = sales_pivot();
    p.rows.push_back(field("Product"));
    p.layout = model::PivotLayout::Outline;
    p.subtotals_top = false;
    EXPECT_EQ(grid_text(wb, test::compute_or_fail(wb, p)),
              (Strings{"Region|Product|Sum of Sales", "East||", "|Ink|5", "|Pen|10",
                       "East Total||15", "North||", "|Ink|7", "North Total||7", "West||", "|Ink|1",
                       "|Pen|20", "West Total||21", "Grand Total||43"}));
    p.layout = model::PivotLayout::Tabular;
    EXPECT_EQ(grid_text(wb, test::compute_or_fail(wb, p)),
              (Strings{"Region|Product|Sum of Sales", "East|Ink|5", "|Pen|10", "East Total||15",
                       "North|Ink|7", "North Total||7", "West|Ink|1", "|Pen|20", "West Total||21",
                       "Grand Total||43"}));
    p.layout = model::PivotLayout::Compact;
    // With subtotals on top, the outer item's own row carries the sum and there are no Total rows.
    p.subtotals_top = true;
    // Collapsing is matched ignoring case. West loses its Ink and Pen rows but still shows 21.
    p.rows[0].collapsed_items = {"WEST"};
    EXPECT_EQ(grid_text(wb, test::compute_or_fail(wb, p)),
              (Strings{"Row Labels|Sum of Sales", "East|15", "Ink|5", "Pen|10", "North|7", "Ink|7",
                       "West|21", "Grand Total|43"}));
}

TEST(PivotCompute, ShowAsModes) {
    const model::Workbook wb = sales_book();
    model::PivotTable p = sales_pivot();
    struct Case {
        model::ShowAs mode;
        Strings body;
    };
    // Percentages are shares of 43, such as 15/43 = 34.88%. The running total adds 15, 7 and 21 in
    // display order. Rank 1 goes to the largest sum, and the grand total has no rank, so its cell
    // is blank.
    const Case cases[] = {
        {model::ShowAs::PercentOfGrandTotal,
         {"East|34.88%", "North|16.28%", "West|48.84%", "Grand Total|100.00%"}},
        {model::ShowAs::RunningTotal, {"East|15", "North|22", "West|43", "Grand Total|43"}},
        {model::ShowAs::Rank, {"East|2", "North|3", "West|1", "Grand Total|"}},
    };
    for (const Case& c : cases) {
        p.values[0].show_as = c.mode;
        Strings grid = grid_text(wb, test::compute_or_fail(wb, p));
        // The header is the same for each mode and is dropped to leave the body rows.
        grid.erase(grid.begin());
        EXPECT_EQ(grid, c.body) << static_cast<int>(c.mode);
    }
}

TEST(PivotCompute, FiltersSelectByLabelAndShowTheirState) {
    const model::Workbook wb = sales_book();
    model::PivotTable p = sales_pivot();
    model::PivotFilter f;
    f.source_col = "Product";
    // Selection ignores case, and the filter row shows the text as selected, "PEN", not the
    // source's "Pen".
    f.selected = std::vector<std::string>{"PEN"};
    p.filters.push_back(f);
    EXPECT_EQ(grid_text(wb, test::compute_or_fail(wb, p)),
              (Strings{"Product|PEN", "|", "Row Labels|Sum of Sales", "East|10", "West|20",
                       "Grand Total|30"}));
    // An empty selection lets no record through; it does not mean "everything". The report still
    // has its header and a grand total, which is blank because nothing was summed.
    p.filters[0].selected = std::vector<std::string>{};
    const PivotReport empty = test::compute_or_fail(wb, p);
    EXPECT_EQ(grid_text(wb, empty), (Strings{"Product|(Multiple Items)", "|",
                                             "Row Labels|Sum of Sales", "Grand Total|"}));
    // The filter row and the blank row beneath it both count as page rows.
    EXPECT_EQ(empty.page_rows, 2u);
}

TEST(PivotCompute, GridCellLimitAtItsEdge) {
    // 16,000 column items, a grand-total column and a label column: 16,002
    // wide. Two header rows, the row items and the grand-total row must stay
    // within 2,000,000 cells: 121 row items make 124 rows (1,984,248 cells),
    // 122 make 125 (2,000,250).
    for (const std::uint32_t items : {121u, 122u}) {
        model::Workbook wb;
        model::Sheet& s = wb.sheet_mut(0);
        ASSERT_TRUE(s.set_value(0, 0, Value::text_from_str("R")));
        ASSERT_TRUE(s.set_value(0, 1, Value::text_from_str("C")));
        for (std::uint32_t r = 1; r <= 16'000; ++r) {
            // The remainder spreads the records over exactly 121 or 122 row items, while the
            // record number gives each record a column item of its own. The grid is therefore wide
            // and almost empty, and it is its size, not the data, that meets the limit.
            ASSERT_TRUE(s.set_value(r, 0, Value::number(r % items)));
            ASSERT_TRUE(s.set_value(r, 1, Value::number(r)));
        }
        model::PivotTable p;
        p.source = "Sheet1!A1:B16001";
        p.rows.push_back(field("R"));
        p.columns.push_back(field("C"));
        auto cache = build_pivot_cache(wb, p.source, 0);
        ASSERT_TRUE(cache);
        auto report = pivot_compute(wb, p, *cache);
        if (items == 121) {
            ASSERT_TRUE(report) << report.error();
            EXPECT_EQ(report->rows.size() * report->width, 1'984'248u);
        } else {
            ASSERT_FALSE(report);
            EXPECT_EQ(report.error(), "The PivotTable report is too large.");
        }
    }
}

TEST(PivotCompute, DataColumnLimitStopsDuringTheRecordPass) {
    // 16,384 column items and the grand-total column make 16,385 data
    // columns: refused while the records are read.
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    ASSERT_TRUE(s.set_value(0, 0, Value::text_from_str("C")));
    for (std::uint32_t r = 1; r <= 16'384; ++r) ASSERT_TRUE(s.set_value(r, 0, Value::number(r)));
    model::PivotTable p;
    p.source = "Sheet1!A1:A16385";
    p.columns.push_back(field("C"));
    auto cache = build_pivot_cache(wb, p.source, 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(pivot_compute(wb, p, *cache).error(),
              "The PivotTable report will not fit on the sheet.");
    // This flag governs the total at the end of each row, which is the grand-total column. Without
    // it the count drops from 16,385 to 16,384 and the same cache is accepted.
    p.grand_totals_rows = false;  // 16,384 columns fit
    EXPECT_TRUE(pivot_compute(wb, p, *cache));
}

TEST(PivotCompute, EmptyPivotShowsItsMessage) {
    const model::Workbook wb = sales_book();
    model::PivotTable p;
    p.source = "Sheet1!A1:D6";
    p.name = "Report";
    const PivotReport r = test::compute_or_fail(wb, p);
    // With no field on any axis, the grid is one cell holding the pivot's name and a prompt, under
    // a row kind of its own.
    EXPECT_EQ(grid_text(wb, r), Strings{"Report — choose fields"});
    EXPECT_EQ(r.row_kinds, std::vector<std::uint8_t>{8});
    EXPECT_FALSE(r.label_column);
}

TEST(PivotCompute, FieldLimitsAreCheckedBeforeRecords) {
    const model::Workbook wb = sales_book();
    auto cache = build_pivot_cache(wb, "Sheet1!A1:D6", 0);
    ASSERT_TRUE(cache);
    model::PivotTable p = sales_pivot();
    // The limit counts entries, not distinct fields: the same field 33 times is already one too
    // many.
    p.rows.assign(33, field("Region"));
    EXPECT_EQ(pivot_compute(wb, p, *cache).error(),
              "A PivotTable can have at most 32 row and column fields.");
    p.rows.assign(1, field("Region"));
    p.values.assign(257, value("Sales", F::Sum, "s"));
    EXPECT_EQ(pivot_compute(wb, p, *cache).error(),
              "A PivotTable can have at most 256 value fields.");
    // Cutting the list from 257 to 256 values makes the same pivot valid, which fixes the edge of
    // the limit.
    p.values.resize(256);
    EXPECT_TRUE(pivot_compute(wb, p, *cache));
}

}  // namespace
}  // namespace calvix::engine

namespace calvix::engine {
namespace {

using test::field;
using test::grid_text;
using test::value;
using F = model::PivotFunc;
using Strings = std::vector<std::string>;

// East sells 10 + 5 = 15 with 4 units and West 20 with 2, for totals of 35 and 6. West has no Pen
// record, which leaves an empty combination for the grids below.
model::Workbook small_book() {
    return test::book({{"Region", "Product", "Sales", "Units"},
                       {"East", "Pen", 10.0, 1.0},
                       {"West", "Ink", 20.0, 2.0},
                       {"East", "Ink", 5.0, 3.0}});
}

TEST(PivotLayout, EdgeShapesOfTheGrid) {
    const model::Workbook wb = small_book();
    // Each case fills in a fresh pivot, so no setting carries over from one shape to the next.
    struct Case {
        const char* what;
        std::function<void(model::PivotTable&)> set;
        Strings grid;
    };
    // Without row fields there is no label column, and values alone give a header and one row of
    // totals. Column fields without values still produce a data row, but it is blank.
    const Case cases[] = {
        {"only values",
         [](model::PivotTable& p) {
             p.values = {value("Sales", F::Sum, "Sum of Sales"),
                         value("Units", F::Sum, "Sum of Units")};
         },
         {"Sum of Sales|Sum of Units", "35|6"}},
        {"only rows",
         [](model::PivotTable& p) { p.rows = {field("Region")}; },
         {"Row Labels", "East", "West", "Grand Total"}},
        {"columns without values",
         [](model::PivotTable& p) { p.columns = {field("Product")}; },
         {"|Column Labels||", "|Ink|Pen|Grand Total", "|||"}},
        {"values on rows without column fields",
         [](model::PivotTable& p) {
             p.rows = {field("Region")};
             p.values = {value("Sales", F::Sum, "Sum of Sales"),
                         value("Units", F::Sum, "Sum of Units")};
             // With values on rows, each value field gets its own row under an item and the single
             // data column is headed Total.
             p.values_on_rows = true;
         },
         // Region stands above the Values level: its subtotals come after its
         // value rows, one per value field.
         {"Row Labels|Total", "East|", "Sum of Sales|15", "Sum of Units|4", "East Sum of Sales|15",
          "East Sum of Units|4", "West|", "Sum of Sales|20", "Sum of Units|2",
          "West Sum of Sales|20", "West Sum of Units|2", "Total Sum of Sales|35",
          "Total Sum of Units|6"}},
        {"no headers",
         [](model::PivotTable& p) {
             p.rows = {field("Region")};
             p.columns = {field("Product")};
             p.values = {value("Sales", F::Sum, "Sum of Sales")};
             // Only the captions "Row Labels" and "Column Labels" disappear. The item names and
             // the row that holds them stay.
             p.show_headers = false;
         },
         {"Sum of Sales|||", "|Ink|Pen|Grand Total", "East|5|10|15", "West|20||20",
          "Grand Total|25|10|35"}},
    };
    for (const Case& c : cases) {
        model::PivotTable p;
        p.source = "Sheet1!A1:D4";
        c.set(p);
        EXPECT_EQ(grid_text(wb, test::compute_or_fail(wb, p)), c.grid) << c.what;
    }
}

TEST(PivotLayout, CollapsedColumnItemCarriesItsSubtotal) {
    const model::Workbook wb = small_book();
    model::PivotTable p;
    p.source = "Sheet1!A1:D4";
    p.columns = {field("Region"), field("Product")};
    p.columns[0].collapsed_items = {"east"};
    p.values = {value("Sales", F::Sum, "Sum of Sales")};
    // East is collapsed, so it keeps one column that shows 15 directly and needs no East Total.
    // West stays open with its one product and its subtotal, both 20. No row field is set, so the
    // data is a single row without a label.
    EXPECT_EQ(grid_text(wb, test::compute_or_fail(wb, p)),
              (Strings{"Sum of Sales|Column Labels|||", "|East|West|West Total|Grand Total",
                       "||Ink||", "|15|20|20|35"}));
}

}  // namespace
}  // namespace calvix::engine

namespace calvix::engine {
namespace {

// A cache of `width` fields: "F1" holds "A" in every record and is collapsed
// in the pivot, so the report stays a few rows however many cells the
// records aggregate into; the records' other values are `rows`.
PivotCache collapsed_cache(std::size_t width, const std::vector<std::vector<double>>& rows) {
    // The cache is filled by hand rather than read from a sheet, which makes large record sets
    // cheap. Names, formats, numeric flags and date flags are parallel lists and need one entry
    // per field.
    PivotCache cache;
    for (std::size_t f = 0; f < width; ++f) {
        cache.names.push_back("F" + std::to_string(f + 1));
        cache.number_formats.emplace_back("General");
        cache.numeric.push_back(f > 0);
        cache.dates.push_back(false);
    }
    // Values lie record after record, `width` to each. The text "A" fills the first place, so
    // record[f - 1] belongs to field f and every record must supply at least width - 1 numbers.
    cache.cells.reserve(rows.size() * width);
    for (const std::vector<double>& record : rows) {
        cache.cells.push_back(Value::text_from_str("A"));
        for (std::size_t f = 1; f < width; ++f) cache.cells.push_back(Value::number(record[f - 1]));
    }
    // Row 0 of the range is the header, so the last row index equals the number of records.
    cache.range = RangeRef{
        {0, 0}, {static_cast<std::uint32_t>(rows.size()), static_cast<std::uint32_t>(width - 1)}};
    return cache;
}

// Puts F1 to Fn on the rows. At least one field is needed, because the first is then collapsed.
model::PivotTable collapsed_pivot(std::size_t row_fields) {
    model::PivotTable p;
    for (std::size_t f = 0; f < row_fields; ++f)
        p.rows.push_back(test::field("F" + std::to_string(f + 1)));
    p.rows[0].collapsed_items = {"A"};
    return p;
}

// Pins the default limits, since the next test passes a lowered one and would not notice if the
// default changed.
TEST(PivotCompute, TheLimitsAreTheComputationsOwn) {
    EXPECT_EQ(PivotComputeLimits().aggregation_cells, kMaxPivotAggregationCells);
    EXPECT_EQ(kMaxPivotAggregationCells, 5'000'000u);
    EXPECT_EQ(PivotComputeLimits().lambda_budget, calc::kLambdaBudget);
}

TEST(PivotCompute, AggregationCellLimitAtItsEdge) {
    // The limit lowered to 5,001 cells (the computation's own is checked
    // above). 32 row fields: F1 "A", F2 distinct per record, F3..F32 0.
    // Cells are the row prefixes: the grand total, "A" and 31 more per
    // distinct F2. 161 such records make 4,993 cells; a record that shares
    // F2 and F3..F24 with the first adds the 8 prefixes F25..F32: 5,001.
    // A record differing from the first only in F32 adds one: 5,002.
    PivotComputeLimits limits;
    limits.aggregation_cells = 5'001;
    constexpr std::size_t kWidth = 32;
    std::vector<std::vector<double>> rows(161, std::vector<double>(kWidth - 1, 0.0));
    // Index 0 of a record is F2, because F1 is supplied by the cache builder. The first record is
    // therefore all zeros, and the two records added later branch off from it.
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r][0] = static_cast<double>(r);
    std::vector<double> deep(kWidth - 1, 0.0);
    // Field Fn sits at index n - 2, so this is index 23. F2 to F24 match the first record and
    // their cells are reused; from F25 on the prefixes are new.
    deep[25 - 2] = 1;  // F25
    rows.push_back(deep);
    const model::Workbook wb;
    const model::PivotTable p = collapsed_pivot(kWidth);
    {
        const PivotCache cache = collapsed_cache(kWidth, rows);
        const auto report = pivot_compute(wb, p, cache, nullptr, limits);
        ASSERT_TRUE(report) << report.error();
        // F1 is collapsed, so thousands of aggregated cells show as three rows. The size of the
        // visible grid therefore cannot be what fails below.
        EXPECT_EQ(grid_text(wb, *report).size(), 3u);  // header, "A", grand total
    }
    std::vector<double> last(kWidth - 1, 0.0);
    // Only the full 32-field prefix is new, so this record adds the single cell that passes the
    // limit.
    last[32 - 2] = 1;  // F32
    rows.push_back(last);
    const PivotCache cache = collapsed_cache(kWidth, rows);
    EXPECT_EQ(pivot_compute(wb, p, cache, nullptr, limits).error(),
              "The PivotTable report is too large.");
}

TEST(PivotCompute, AccumulatorLimitCountsEveryValueField) {
    // 256 value fields over one column share its accumulator, yet count as
    // 256 each: cells × 256 may not pass 10,000,000. Two row fields give
    // the grand total, "A" and one cell per distinct F2: 39,060 distinct
    // make 39,062 cells (9,999,872), 39,061 make 39,063 (10,000,128).
    model::PivotTable p = collapsed_pivot(2);
    // All 256 values read F3, so little is really stored, and the limit has to be worked out from
    // the number of value fields.
    p.values.assign(256, test::value("F3", model::PivotFunc::Sum, "s"));
    const model::Workbook wb;
    for (const std::size_t distinct : {39'060u, 39'061u}) {
        std::vector<std::vector<double>> rows;
        // F2 is the record number, which makes each record a cell of its own, and F3 is 1, so the
        // sum equals the number of records.
        for (std::size_t r = 0; r < distinct; ++r) rows.push_back({static_cast<double>(r), 1.0});
        const PivotCache cache = collapsed_cache(3, rows);
        const auto report = pivot_compute(wb, p, cache);
        if (distinct == 39'060u) {
            ASSERT_TRUE(report) << report.error();
            // The last row is the grand total and column 1 its first value: 39,060 records of 1
            // each. This shows that the accepted report is also computed in full.
            EXPECT_EQ(report->rows.back()[1].value.as_number(), 39'060.0);
        } else {
            EXPECT_EQ(report.error(), "The PivotTable report is too large.");
        }
    }
}

}  // namespace
}  // namespace calvix::engine
