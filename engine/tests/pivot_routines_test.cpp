// engine/tests/pivot_routines_test.cpp — free calculated-field names, taken
// value captions, the item-path walk, the options result and the error
// texts shared by the PivotTable and slicer commands.
#include "engine/command_families/pivot/pivot_routines.h"

#include <gtest/gtest.h>

#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

TEST(PivotRoutines, FieldNamesSkipTakenOnesIgnoringAsciiCase) {
    std::uint32_t counter = 1;
    EXPECT_EQ(next_field_name(counter, {}), "Field1");
    EXPECT_EQ(counter, 2u);
    const std::vector<model::PivotCalcField> fields = {{"FIELD1", "=1"}, {"Field2", "=2"}};
    counter = 1;
    EXPECT_EQ(next_field_name(counter, fields), "Field3");
    EXPECT_EQ(counter, 4u);
}

TEST(PivotRoutines, CaptionsInUse) {
    std::vector<model::PivotValue> values(2);
    values[0].name = "Sum of Sales";
    values[1].name = "sum of sales2";
    struct Case {
        std::optional<std::size_t> except;
        const char* caption;
        bool taken;
    };
    const Case cases[] = {
        {std::nullopt, "SUM OF SALES", true},
        {std::nullopt, "Sum of Sales2", true},
        {std::nullopt, "Sum of Sales3", false},
        {0, "sum of sales", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(caption_in_use(values, c.except, c.caption), c.taken) << c.caption;
    values[0].name = "\xC3\x89";                                     // É
    EXPECT_FALSE(caption_in_use(values, std::nullopt, "\xC3\xA9"));  // é
}

TEST(PivotRoutines, ErrorTexts) {
    EXPECT_EQ(slicer_missing_column_error("Qty").kind(), CommandError::Kind::InvalidParams);
    EXPECT_NE(slicer_missing_column_error("Qty").text().find("table has no column `Qty`"),
              std::string::npos);
    EXPECT_NE(pivot_no_sheet_error("Data").text().find("no sheet named `Data`"), std::string::npos);
    EXPECT_NE(pivot_not_a_cell_error("Z0").text().find("not a cell: `Z0`"), std::string::npos);
    EXPECT_NE(show_details_unavailable().text().find("select a value cell in a PivotTable"),
              std::string::npos);
}

TEST(PivotRoutines, ItemPathsWalkDepthFirst) {
    // Two levels: Region (East, West) over City; West is collapsed.
    const std::vector<PivotItemNode> items = {
        {0, {{0, {}}, {1, {}}}},
        {1, {{2, {}}}},
    };
    const std::vector<std::vector<std::string>> names = {{"East", "West"}, {"A", "B", "C"}};
    const std::vector<std::vector<std::string>> collapsed = {{"west"}, {}};
    std::vector<std::size_t> path;
    std::vector<std::pair<std::vector<std::size_t>, bool>> out;
    collect_pivot_item_paths(items, 0, collapsed, names, true, path, out);
    const std::vector<std::pair<std::vector<std::size_t>, bool>> expected = {
        {{0, 0}, false}, {{0, 1}, false}, {{0}, true}, {{1}, false}};
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(path.empty());
}

class PivotOptionsTest : public EditTest {};

TEST_F(PivotOptionsTest, OptionsOfAnExistingPivotTable) {
    model::PivotTable p;
    p.enable_show_details = false;
    doc().workbook_mut().sheet_mut(0).pivots.write() = {p};
    EXPECT_EQ(*pivot_options_result(engine, 0, 0), (Json{{"enableShowDetails", false}}));
    EXPECT_EQ(pivot_options_result(engine, 0, 1).error().text(), "There's no such PivotTable.");
    EXPECT_EQ(pivot_options_result(engine, 3, 0).error().text(), "There's no such PivotTable.");
}

}  // namespace
}  // namespace calvix::engine::test
