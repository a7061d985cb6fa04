// model/tests/pivot_table_test.cpp — the definition a new pivot table starts
// from and the names of the pivot enumerations.
#include "model/objects/pivot_table.h"

#include <gtest/gtest.h>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

// The names are spelled out as literals, not derived from the enumerations, so renaming an
// enumerator means editing its list here too.
TEST(PivotTableTest, EnumerationNames) {
    testing::expect_enum_names<PivotLayout>({"Compact", "Outline", "Tabular"});
    testing::expect_enum_names<PivotSort>({"Asc", "Desc", "None"});
    testing::expect_enum_names<DateGroup>({"None", "Years", "Quarters", "Months", "Days"});
    testing::expect_enum_names<PivotFunc>({"Sum", "Count", "Average", "Max", "Min", "Product",
                                           "CountNumbers", "StdDev", "StdDevP", "Var", "VarP"});
    testing::expect_enum_names<ShowAs>({"Normal", "PercentOfGrandTotal", "PercentOfColumnTotal",
                                        "PercentOfRowTotal", "RunningTotal", "Rank"});
}

// Comparing with PivotTable() only shows that the two ways of making a pivot agree, and would
// still pass if both changed together. The field checks after it pin the actual starting values.
TEST(PivotTableTest, NewPivotDefaults) {
    const PivotTable p = PivotTable::default_pivot();
    EXPECT_EQ(p, PivotTable());
    EXPECT_EQ(p.id, 0u);
    EXPECT_EQ(p.name, "PivotTable1");
    EXPECT_EQ(p.source, "");
    // Rows and columns count from zero, so this is A1.
    EXPECT_EQ(p.anchor, (CellRef{0, 0}));
    // One entry in any of the four lists fails this.
    EXPECT_TRUE(p.rows.empty() && p.columns.empty() && p.values.empty() && p.filters.empty());
    EXPECT_EQ(p.layout, PivotLayout::Compact);
    EXPECT_TRUE(p.enable_show_details);
    EXPECT_TRUE(p.grand_totals_rows);
    EXPECT_TRUE(p.grand_totals_cols);
    EXPECT_TRUE(p.subtotals);
    EXPECT_TRUE(p.subtotals_top);
    EXPECT_EQ(p.style, "PivotStyleLight16");
    EXPECT_TRUE(p.show_headers);
    // No value at all, which differs from a range that happens to be A1.
    EXPECT_EQ(p.last_range, std::nullopt);
    EXPECT_TRUE(p.calculated_fields.empty());
    EXPECT_FALSE(p.values_on_rows);
    EXPECT_EQ(p.values_position, std::nullopt);
}

}  // namespace
}  // namespace calvix::model
