// engine/pivot/tests/pivot_probes_test.cpp — the current-report check and the
// two probes over a refreshed report: data cells, the records behind one,
// and the out-of-date answer once the report or its source changed.
#include "engine/pivot/pivot_probes.h"

#include <gtest/gtest.h>

#include "engine/pivot/pivot_refresh.h"
#include "engine/pivot/tests/pivot_fixture.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using test::field;
using test::value;

// Source A1:C5 on Sheet1; Sum of Sales by Region (rows) and Kind (columns)
// on Sheet2 at A1: header rows 0 and 1, East North West at rows 2 to 4, the
// grand total at row 5; columns a, b and the grand total at 1 to 3.
struct ProbeFixture {
    model::Workbook wb = test::book({{"Region", "Kind", "Sales"},
                                     {"East", "a", 1.0},
                                     {"West", "b", 2.0},
                                     {"North", "a", 3.0},
                                     {"West", "a", 4.0}});
    ProbeFixture() {
        EXPECT_TRUE(wb.add_sheet("Sheet2"));
        model::PivotTable p;
        p.source = "Sheet1!$A$1:$C$5";
        p.rows.push_back(field("Region"));
        p.columns.push_back(field("Kind"));
        p.values.push_back(value("Sales", model::PivotFunc::Sum, "Sum of Sales"));
        wb.sheet_mut(1).pivots.write().push_back(p);
        EXPECT_TRUE(refresh_pivot(wb, 1, 0, false, plain_pivot_cell_style));
    }
    const model::PivotTable& pivot() { return (*wb.sheet(1).pivots)[0]; }
    std::vector<std::size_t> records(std::uint32_t row, std::uint32_t col) {
        auto found = pivot_show_details_records(wb, pivot(), 1, row, col);
        EXPECT_TRUE(found.has_value()) << (found ? "" : found.error());
        if (!found || !*found) return {};
        return (*found)->records;
    }
};

TEST(PivotProbes, DataCellsAreTheCellsThatReceiveAValue) {
    ProbeFixture f;
    auto cells = pivot_detail_cells(f.wb, f.pivot(), 1);
    ASSERT_TRUE(cells.has_value()) << cells.error();
    EXPECT_TRUE(cells->contains({2, 1}));   // East, a
    EXPECT_FALSE(cells->contains({2, 2}));  // East, b: no record
    EXPECT_TRUE(cells->contains({5, 3}));   // the grand total
    EXPECT_FALSE(cells->contains({2, 0}));  // a row label
    EXPECT_FALSE(cells->contains({1, 1}));  // a column label
    EXPECT_EQ(cells->size(), 10u);
}

TEST(PivotProbes, RecordsBehindACellFollowItsItemsInSourceOrder) {
    ProbeFixture f;
    struct Case {
        std::uint32_t row, col;
        std::vector<std::size_t> want;
    };
    const Case cases[] = {
        {5, 3, {0, 1, 2, 3}},  // grand total: every record
        {4, 3, {1, 3}},        // West's row total
        {5, 1, {0, 2, 3}},     // column a's total
        {4, 1, {3}},           // West, a
    };
    for (const Case& c : cases) EXPECT_EQ(f.records(c.row, c.col), c.want) << c.row << "," << c.col;
    auto label = pivot_show_details_records(f.wb, f.pivot(), 1, 2, 0);
    ASSERT_TRUE(label.has_value());
    EXPECT_FALSE(label->has_value());
}

TEST(PivotProbes, ACollapsedItemListsItsWholeGroup) {
    ProbeFixture f;
    auto& p = f.wb.sheet_mut(1).pivots.write()[0];
    p.columns.clear();
    p.rows.push_back(field("Kind"));
    p.rows[0].collapsed_items = {"west"};
    ASSERT_TRUE(refresh_pivot(f.wb, 1, 0, false, plain_pivot_cell_style));
    // Header row 0; East 1 (a 2), North 3 (a 4), West collapsed at 5, the
    // grand total at 6.
    EXPECT_EQ(f.records(5, 1), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(f.records(2, 1), (std::vector<std::size_t>{0}));
}

TEST(PivotProbes, AnEmptyRankCellOfTheGrandTotalRowIsADataCell) {
    ProbeFixture f;
    f.wb.sheet_mut(1).pivots.write()[0].values[0].show_as = model::ShowAs::Rank;
    ASSERT_TRUE(refresh_pivot(f.wb, 1, 0, false, plain_pivot_cell_style));
    auto cells = pivot_detail_cells(f.wb, f.pivot(), 1);
    ASSERT_TRUE(cells.has_value()) << cells.error();
    EXPECT_TRUE(cells->contains({5, 3}));
    EXPECT_EQ(f.records(5, 3).size(), 4u);
}

TEST(PivotProbes, AChangedReportOrSourceIsOutOfDate) {
    const std::string stale(kPivotOutOfDate);
    {
        ProbeFixture f;
        EXPECT_TRUE(f.wb.sheet_mut(1).set_value(3, 1, Value::number(9)));
        EXPECT_EQ(pivot_detail_cells(f.wb, f.pivot(), 1).error(), stale);
        EXPECT_EQ(pivot_show_details_records(f.wb, f.pivot(), 1, 5, 3).error(), stale);
    }
    {
        ProbeFixture f;
        EXPECT_TRUE(f.wb.sheet_mut(0).set_value(1, 2, Value::number(100)));
        EXPECT_EQ(pivot_detail_cells(f.wb, f.pivot(), 1).error(), stale);
    }
    {
        ProbeFixture f;
        f.wb.sheet_mut(1).pivots.write()[0].last_range.reset();
        EXPECT_EQ(pivot_detail_cells(f.wb, f.pivot(), 1).error(), stale);
    }
}

}  // namespace
}  // namespace calvix::engine
