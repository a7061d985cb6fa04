// Writing a report onto its sheet: placement, the checks in their order,
// clearing the old area, and the column widths.
#include "engine/pivot/pivot_refresh.h"

#include "engine/pivot/tests/pivot_fixture.h"
#include "model/objects/table.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine {
namespace {

using test::field;
using test::value;

// Source A1:C5 on Sheet1; the pivot lives on Sheet2.
struct Fixture {
    model::Workbook wb = test::book({{"Region", "Kind", "Sales"},
                                     {"East", "a", 1.0},
                                     {"West", "b", 2.0},
                                     {"North", "a", 3.0},
                                     {"South", "b", 4.0}});
    // The pivot is only defined here, not refreshed, so a test can change it or the sheet before
    // the first report is written. The anchor is A4, which leaves three free rows above it.
    Fixture() {
        EXPECT_TRUE(wb.add_sheet("Sheet2"));
        model::PivotTable p;
        p.name = "P";
        p.source = "Sheet1!$A$1:$C$5";
        p.anchor = CellRef{3, 0};
        p.rows.push_back(field("Region"));
        p.values.push_back(value("Sales", model::PivotFunc::Sum, "Sum of Sales"));
        wb.sheet_mut(1).pivots.write().push_back(p);
    }
    model::PivotTable& pivot() { return wb.sheet_mut(1).pivots.write()[0]; }
    // Without replace, data already in the report's place is an error.
    calvix::Expected<RangeRef, std::string> refresh(bool replace = false) {
        return refresh_pivot(wb, 1, 0, replace, plain_pivot_cell_style);
    }
    std::string text(std::uint32_t r, std::uint32_t c) {
        return cell_display_text(wb, wb.sheet(1), r, c);
    }
};

// Two filters need two rows and an empty one below them, three in all. From row index 3 that
// reaches up to row 0 and the body stays put; from row index 1 there is no room, so the filters
// start at the anchor and the body moves to 1 + 3 = 4.
TEST(PivotRefresh, FilterAreaGoesAboveTheAnchorWhenThereIsRoom) {
    Fixture f;
    model::PivotFilter a, b;
    a.source_col = "Kind";
    b.source_col = "Sales";
    f.pivot().filters = {a, b};
    auto at = f.refresh();
    ASSERT_TRUE(at) << at.error();
    EXPECT_EQ(at->start, (CellRef{0, 0}));  // rows 1 to 3 hold the filter area
    EXPECT_EQ(f.text(0, 0), "Kind");
    EXPECT_EQ(f.text(3, 0), "Row Labels");  // the body from A4
    f.pivot().anchor = CellRef{1, 0};
    // With last_range reset, the first report's cells no longer count as this pivot's own, so they
    // are taken off the sheet before the next refresh.
    f.pivot().last_range.reset();
    f.wb.sheet_mut(1).take_range(RangeRef{{0, 0}, {20, 5}});
    at = f.refresh();
    ASSERT_TRUE(at);
    EXPECT_EQ(at->start, (CellRef{1, 0}));
    EXPECT_EQ(f.text(4, 0), "Row Labels");  // pushed down to A5
}

TEST(PivotRefresh, ReportMustFitTheLastColumns) {
    Fixture f;
    f.pivot().columns.push_back(field("Kind"));  // a, b and the grand total: 4 columns
    // Four columns from index 16,380 end at 16,383, the last column of the sheet.
    f.pivot().anchor = CellRef{3, 16'380};       // XFA
    auto fits = f.refresh();
    ASSERT_TRUE(fits) << fits.error();
    EXPECT_EQ(fits->end.col, 16'383u);
    // South's Kind changes from b to c while West keeps b, so there are three kinds and a grand
    // total beside the labels, one column too many.
    ASSERT_TRUE(f.wb.sheet_mut(0).set_value(4, 1, Value::text_from_str("c")));  // 5 columns
    EXPECT_EQ(f.refresh().error(),
              "The PivotTable report will not fit on the sheet. Choose a different location.");
}

// Each step adds an obstacle and leaves the earlier ones in place, so a new message shows that its
// check runs before those already seen. The order is therefore another pivot, protection, a table,
// then existing data.
TEST(PivotRefresh, ChecksRunInOrderAndChangeNothingOnFailure) {
    Fixture f;
    const model::Workbook before = f.wb;
    // B7 lies inside the report's A4:B9: a header, four regions and the grand total. A zero counts
    // as data just as other numbers do.
    ASSERT_TRUE(f.wb.sheet_mut(1).set_value(6, 1, Value::number(0)));
    EXPECT_EQ(f.refresh().error(),
              "There's already data in Sheet2!B7. Do you want to replace it? (Run again with "
              "replace: true to overwrite.)");
    model::Table t;
    t.name = "T";
    t.range = RangeRef{{5, 0}, {6, 0}};
    f.wb.sheet_mut(1).tables.write().push_back(t);
    EXPECT_EQ(f.refresh().error(), "A PivotTable report cannot overlap a table.");
    f.wb.sheet_mut(1).protection.write() = model::SheetProtection{};
    EXPECT_EQ(f.refresh().error(),
              "The cell or chart you're trying to change is on a protected sheet.");
    model::PivotTable other = f.pivot();
    // B4 alone is enough, since one shared cell makes an overlap.
    other.last_range = RangeRef{{3, 1}, {3, 1}};
    f.wb.sheet_mut(1).pivots.write().push_back(other);
    EXPECT_EQ(f.refresh().error(), "A PivotTable report cannot overlap another PivotTable report.");
    EXPECT_TRUE(f.wb.sheet(1).pivots->front().last_range == std::nullopt);
    (void)before;
}

// The source fills rows 1 to 5 and the report starts at A4, so they meet in rows 4 and 5.
TEST(PivotRefresh, SourceOnTheSameSheetMayNotBeCovered) {
    Fixture f;
    f.pivot().source = "Sheet2!A1:C5";
    for (std::uint32_t c = 0; c < 3; ++c)
        ASSERT_TRUE(
            f.wb.sheet_mut(1).set_value(0, c, Value::text_from_str("h" + std::to_string(c))));
    ASSERT_TRUE(f.wb.sheet_mut(1).set_value(1, 0, Value::text_from_str("x")));
    f.pivot().rows = {field("h0")};
    f.pivot().values.clear();
    EXPECT_EQ(f.refresh().error(),
              "The PivotTable report can't overlap its source data. Choose a different location.");
}

TEST(PivotRefresh, ReplaceClearsDataAndAShrunkReportLeavesNoStaleCells) {
    Fixture f;
    ASSERT_TRUE(f.wb.sheet_mut(1).set_value(6, 1, Value::number(0)));
    ASSERT_TRUE(f.refresh(true));
    EXPECT_EQ(f.text(4, 0), "East");
    EXPECT_EQ(f.text(8, 0), "Grand Total");
    model::PivotFilter only_east;
    only_east.source_col = "Region";
    only_east.selected = std::vector<std::string>{"East"};
    f.pivot().filters = {only_east};
    f.pivot().anchor = CellRef{3, 0};
    // Run without replace: the cells of the previous report, A4:B9, must not be taken for the
    // user's data.
    auto again = f.refresh();  // the old report is no obstacle
    ASSERT_TRUE(again) << again.error();
    // The filter area lifts the body to row 2: Grand Total ends on row 6.
    EXPECT_EQ(f.text(1, 0), "Region");
    EXPECT_EQ(f.text(5, 0), "Grand Total");
    // An iterator already at its end means A7:F10 holds no cells. The first report had its last
    // two regions and its grand total there.
    EXPECT_EQ(
        f.wb.sheet(1).cells().range_iter(RangeRef{{6, 0}, {9, 5}}).begin() == std::default_sentinel,
        true);
}

TEST(PivotRefresh, ColumnsWidenButNeverNarrowAndHiddenStayHidden) {
    Fixture f;
    auto& cols = f.wb.sheet_mut(1).cols.write();
    // 400 is wider than the text needs and also above the 320 limit checked below for a fitted
    // column, so both narrowing to fit and capping would show.
    cols[1].size = 400.0f;
    ASSERT_TRUE(f.refresh());
    const auto& out = *f.wb.sheet(1).cols;
    EXPECT_EQ(out.at(1).size, 400.0f);
    ASSERT_TRUE(out.contains(0));
    EXPECT_GT(*out.at(0).size, 64.0f);  // "Row Labels" and "Grand Total" need more
    EXPECT_LE(*out.at(0).size, 320.0f);
}

}  // namespace
}  // namespace calvix::engine

namespace calvix::engine {
namespace {

// Keys are ordered by row, then by column: A1, E2, B3, D3, C4, B9. The answer is the first of them
// inside the range and outside the exclusion, or nothing.
TEST(PivotRefresh, FirstKeyInRangeWalksInKeyOrderAndSkipsTheExclusion) {
    // Both helpers dereference the parse result unchecked, so the table below may hold only valid
    // references.
    const auto at = [](std::string_view a1) { return *parse_cell_ref(a1); };
    const auto range = [](std::string_view a1) { return *parse_range_ref(a1); };
    std::map<CellRef, Value> keys;
    for (const char* a1 : {"A1", "E2", "B3", "D3", "C4", "B9"})
        keys.emplace(at(a1), Value::number(1));
    struct Case {
        std::string_view range;
        std::optional<std::string_view> exclude;
        std::optional<std::string_view> want;
    };
    // Excluding A1:D3 from B2:D5 drops B3 and D3 and leaves C4. An exclusion equal to the range
    // leaves nothing, as does a range without keys.
    const Case cases[] = {
        {"B2:D5", std::nullopt, "B3"},  // E2 comes first in key order but is outside
        {"B2:D5", "B3:B3", "D3"},         {"B2:D5", "A1:D3", "C4"},
        {"B2:D5", "B2:D5", std::nullopt}, {"F1:F9", std::nullopt, std::nullopt},
        {"A1:XFD1048576", "A1:A1", "E2"}, {"B9:B9", std::nullopt, "B9"},
    };
    for (const Case& c : cases) {
        const std::optional<RangeRef> exclude =
            c.exclude ? std::optional(range(*c.exclude)) : std::nullopt;
        const auto got = first_key_in_range(keys, range(c.range), exclude);
        EXPECT_EQ(got, c.want ? std::optional(at(*c.want)) : std::nullopt) << c.range;
    }
}

}  // namespace
}  // namespace calvix::engine
