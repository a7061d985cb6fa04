// Current region, jump target, merged-area growth and selection text.
#include "engine/helpers/sheet_regions.h"

#include <gtest/gtest.h>

#include "model/cells/formula.h"
#include "model/sheet.h"

namespace calvix::engine {
namespace {

CellRef at(const char* a1) {
    return *parse_cell_ref(a1);
}

class RegionTest : public ::testing::Test {
  protected:
    void put(const char* a1, Value v = Value::number(1)) {
        const CellRef c = at(a1);
        (void)sheet.set_value(c.row, c.col, std::move(v));
    }
    std::string region(const char* a1) {
        const CellRef c = at(a1);
        return current_region(sheet, c.row, c.col).to_a1();
    }
    std::string jump(const char* a1, int dr, int dc) {
        const CellRef c = at(a1);
        return jump_target(sheet, c.row, c.col, dr, dc).to_a1();
    }
    model::Sheet sheet{"Sheet1"};
};

TEST_F(RegionTest, RegionGrowsOverDiagonalsAndStopsAtEmptyLines) {
    EXPECT_EQ(region("C3"), "C3");
    put("A1");
    put("B2");
    EXPECT_EQ(region("A1"), "A1:B2");
    EXPECT_EQ(region("C3"), "A1:C3") << "an empty start cell next to a block joins it";
    put("D1");
    EXPECT_EQ(region("A1"), "A1:B2") << "column C is empty between the blocks";
    put("XFD1048576");
    EXPECT_EQ(region("XFC1048575"), "XFC1048575:XFD1048576");
}

TEST_F(RegionTest, FormulasOccupyButOnlyValuesFill) {
    model::Cell f;
    f.formula = model::FormulaPtr::make(model::Formula::from_text("A1"));
    (void)sheet.set_cell(1, 0, f);        // A2: a formula whose value is Empty
    (void)sheet.set_cell_style(2, 0, 3);  // A3: a style alone
    EXPECT_EQ(region("A1"), "A1:A2");
    EXPECT_EQ(jump("A1", 1, 0), "A1048576") << "nothing is filled below A1";
    sheet.spill_values.write()[at("B5")] = Value::number(2);
    put("C9");  // the used range reaches past the spilled value
    EXPECT_EQ(jump("B1", 1, 0), "B5");
}

TEST_F(RegionTest, JumpsAlongAColumn) {
    for (const char* a1 : {"A5", "A6", "A7", "A8", "A9", "A20", "A21", "A22"}) put(a1);
    const std::tuple<const char*, int, const char*> cases[] = {
        {"A5", 1, "A9"},   {"A9", 1, "A20"}, {"A22", 1, "A1048576"}, {"A1", 1, "A5"},
        {"A20", -1, "A9"}, {"A1", -1, "A1"}, {"A7", 0, "A7"},
    };
    for (const auto& [from, dr, to] : cases) EXPECT_EQ(jump(from, dr, 0), to) << from << " " << dr;
    EXPECT_EQ(jump("A7", 0, 1), "XFD7");
    EXPECT_EQ(jump("XFD7", 0, 1), "XFD7");
}

TEST_F(RegionTest, RangesGrowOverMergedAreasTheyTouch) {
    sheet.merges.write() = {*parse_range_ref("B2:C3"), *parse_range_ref("C4:E4")};
    std::vector<RangeRef> ranges{RangeRef{at("C3"), at("C3")}, RangeRef{at("D3"), at("D3")},
                                 *parse_range_ref("3:3"), *parse_range_ref("C3:C4")};
    expand_ranges_to_merges(ranges, sheet);
    EXPECT_EQ(selection_text(ranges), "B2:C3,D3,3:3,B2:E4");
    EXPECT_EQ(selection_text({}), "");
    EXPECT_EQ(selection_text(std::vector{*parse_range_ref("B:D")}), "B:D");
}

}  // namespace
}  // namespace calvix::engine
