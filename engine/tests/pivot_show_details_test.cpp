// engine/tests/pivot_show_details_test.cpp — "pivot.showDetails" through
// run_command: the records behind value, subtotal and grand-total cells on a
// new sheet, and the refusals of label cells, stale reports and a pivot
// whose Show Details is off.
#include <gtest/gtest.h>

#include "engine/tests/pivot_command_fixture.h"

namespace calvix::engine::test {
namespace {

using PivotShowDetailsTest = PivotCommandTest;

constexpr const char* kNoValueCell =
    "command `pivot.showDetails` is not available right now: select a value cell in a PivotTable";

TEST_F(PivotShowDetailsTest, AValueCellListsItsRecordsOnANewSheet) {
    source();
    create();
    const Json listed = ok("pivot.showDetails", {{"cell", "B4"}});  // East (and east)
    EXPECT_EQ(listed, (Json{{"records", 2}, {"sheet", "Sheet3"}}));
    EXPECT_EQ(sheet(0).name, "Sheet3");
    EXPECT_EQ(doc().active_sheet(), 0u);
    EXPECT_EQ(doc().selection, Selection::at(CellRef{0, 0}));
    EXPECT_EQ(shown("A1"), "Region");
    EXPECT_EQ(shown("D1"), "Units");
    EXPECT_EQ(shown("A2"), "East");
    EXPECT_EQ(shown("A3"), "east");
    EXPECT_EQ(shown("C3"), "5");
    EXPECT_EQ(shown("A4"), "");
    EXPECT_GE(sheet(0).col_width(0), sheet(0).default_col_width);
    EXPECT_LE(sheet(0).col_width(0), 320.0f);
    EXPECT_EQ(last_undo(), "Show Details");
    ok("edit.undo");
    EXPECT_EQ(sheet(0).name, "Sheet2");
}

TEST_F(PivotShowDetailsTest, TotalsListTheirGroupsInSourceOrder) {
    source();
    create({{"rows", Json::array({"Product", "Region"})}, {"filters", "Units"}});
    ok("pivot.filter", {{"field", "Units"}, {"selected", Json::array({"1", "2", "3", "4"})}});
    // The filter row A1, a gap, the header at A3: Ink (its subtotal on top) at A4.
    ASSERT_EQ(shown("A4"), "Ink");
    EXPECT_EQ(ok("pivot.showDetails", {{"cell", "B4"}})["records"], 2);  // Ink: east, North
    EXPECT_EQ(shown("A2"), "east");
    EXPECT_EQ(shown("A3"), "North");
    ok("edit.undo");
    const std::string grand = "B" + std::to_string(record().last_range->end.row + 1);
    ASSERT_EQ(shown("A" + grand.substr(1)), "Grand Total");
    EXPECT_EQ(ok("pivot.showDetails", {{"cell", grand}})["records"], 4);
    // Units 5 is filtered out; the rest keep the source order.
    EXPECT_EQ(shown("D5"), "4");
    EXPECT_EQ(shown("A6"), "");
}

TEST_F(PivotShowDetailsTest, StaleReportsLabelsAndTheOptionAreRefused) {
    source();
    create();
    EXPECT_EQ(fails("pivot.showDetails", {{"cell", "A4"}}), kNoValueCell);
    EXPECT_EQ(fails("pivot.showDetails", {{"cell", "A3"}}), kNoValueCell);
    EXPECT_EQ(fails("pivot.showDetails", {{"cell", "H20"}}), kNoValueCell);
    set("B5", 99);
    const auto before = doc().workbook_ptr();
    EXPECT_EQ(fails("pivot.showDetails", {{"cell", "B4"}}),
              "The PivotTable report is out of date. Refresh it first.");
    EXPECT_TRUE(doc().workbook_ptr().same(before));
    ok("pivot.refresh");
    set("C2", 50, 1);  // a source change makes it stale as well
    EXPECT_EQ(fails("pivot.showDetails", {{"cell", "B4"}}),
              "The PivotTable report is out of date. Refresh it first.");
    ok("pivot.refresh");
    EXPECT_EQ(ok("pivot.showDetails", {{"cell", "B4"}})["records"], 2);
    ok("edit.undo");
    ok("pivot.options", {{"enableShowDetails", false}});
    EXPECT_EQ(fails("pivot.showDetails", {{"cell", "B4"}}),
              "Show Details is turned off for this PivotTable.");
    EXPECT_EQ(fails("pivot.showDetails", {{"cell", "A4"}}), kNoValueCell);
}

}  // namespace
}  // namespace calvix::engine::test
