// engine/tests/pivot_items_commands_test.cpp — "pivot.sort", "pivot.filter",
// "pivot.group" and "pivot.collapse" through run_command: what each stores,
// how the report follows, and the refusals word for word.
#include <gtest/gtest.h>

#include "engine/tests/pivot_command_fixture.h"

namespace calvix::engine::test {
namespace {

using PivotItemsTest = PivotCommandTest;

// Product is put in the columns so that both areas are in use, while Sales is a value and Units is
// unplaced. Sorting, grouping and collapsing refuse those two.
TEST_F(PivotItemsTest, ParameterErrorsComeFirstAndChangeNothing) {
    source();
    create({{"columns", "Product"}});
    const auto before = doc().workbook_ptr();
    struct Case {
        const char* id;
        Json params;
        std::string error;
    };
    // The first case names a pivot that doesn't exist and still gets the message about `field`,
    // which shows that the parameters are checked before the pivot is looked up. Order names are
    // quoted back in lower case. Grouping Region without `by` gets as far as the items and fails
    // there, since they are not dates.
    const Case cases[] = {
        {"pivot.sort", {{"pivot", "Nope"}}, "invalid parameters for `pivot.sort`: missing `field`"},
        {"pivot.sort",
         {{"field", "Region"}, {"order", "Up"}},
         "invalid parameters for `pivot.sort`: unknown order `up` (asc|desc|none)"},
        {"pivot.sort",
         {{"field", "Sales"}},
         "invalid parameters for `pivot.sort`: `Sales` isn't in the rows or columns area"},
        {"pivot.filter",
         {{"selected", "East"}},
         "invalid parameters for `pivot.filter`: missing `field`"},
        {"pivot.filter",
         {{"field", "Region"}, {"selected", Json::array()}},
         "You must select at least one item."},
        {"pivot.filter",
         {{"field", "Region"}, {"selected", 5}},
         "invalid parameters for `pivot.filter`: `selected` is a list of item labels or null"},
        {"pivot.filter",
         {{"field", "Regio"}, {"selected", "East"}},
         "invalid parameters for `pivot.filter`: no field `Regio` in the source data"},
        {"pivot.filter",
         {{"field", "Region"}, {"selected", Json(std::vector<int>(100'001, 1))}},
         "invalid parameters for `pivot.filter`: too many items"},
        {"pivot.group",
         {{"field", "Region"}, {"by", "weeks"}},
         "invalid parameters for `pivot.group`: unknown grouping `weeks` "
         "(years|quarters|months|days|none)"},
        {"pivot.group", {{"field", "Region"}}, "Cannot group that selection."},
        {"pivot.group",
         {{"field", "Units"}},
         "invalid parameters for `pivot.group`: `Units` isn't in the rows or columns area"},
        {"pivot.group",
         {{"field", "Nope"}},
         "invalid parameters for `pivot.group`: no field `Nope` in the source data"},
        {"pivot.collapse", Json::object(),
         "invalid parameters for `pivot.collapse`: missing `field`"},
        {"pivot.collapse",
         {{"field", "Sales"}},
         "invalid parameters for `pivot.collapse`: `Sales` isn't in the rows or columns area"},
    };
    // One snapshot serves all cases, so a change left by any of them shows up at once and the
    // message names the command and its parameters.
    for (const Case& c : cases) {
        EXPECT_EQ(fails(c.id, c.params), c.error) << c.id << " " << c.params.dump();
        EXPECT_TRUE(doc().workbook_ptr().same(before)) << c.id << " " << c.params.dump();
    }
}

TEST_F(PivotItemsTest, SortingReordersTheRowItems) {
    source();
    create();
    // Z-A is another name for desc. Sorting moves the items but adds none, so the range stays
    // A3:B7.
    EXPECT_EQ(ok("pivot.sort", {{"field", "region"}, {"order", "Z-A"}}),
              (Json{{"range", "A3:B7"}}));
    EXPECT_EQ(record().rows[0].sort, model::PivotSort::Desc);
    EXPECT_EQ(shown("A4"), "West");
    EXPECT_EQ(last_undo(), "Sort Field");
    ok("pivot.sort", {{"field", "Region"}, {"order", "source"}});
    EXPECT_EQ(shown("A5"), "West");  // order of first appearance: East, West, North
    // An order that is not text is not refused; the field ends up ascending.
    ok("pivot.sort", {{"field", "Region"}, {"order", 7}});
    EXPECT_EQ(record().rows[0].sort, model::PivotSort::Asc);
}

TEST_F(PivotItemsTest, FilteringStoresLabelsAndClearsByKind) {
    source();
    create();
    // A single label may stand without a list. With West alone the report is the filter in row 1,
    // an empty row, the header, West and the total in row 5, so B5 shows West's 21.
    EXPECT_EQ(ok("pivot.filter", {{"field", "region"}, {"selected", "West"}}),
              (Json{{"field", "Region"}, {"range", "A1:B5"}}));  // the filter row above
    EXPECT_EQ(shown("B5"), "21");
    // Labels are stored as text: null becomes (blank) and the number 2024 becomes its digits.
    // Product is in neither rows nor columns, so this makes it a report filter.
    ok("pivot.filter", {{"field", "Product"}, {"selected", Json::array({nullptr, 2024, "Pen"})}});
    ASSERT_EQ(record().filters.size(), 2u);
    EXPECT_EQ(record().filters[1].selected, (std::vector<std::string>{"(blank)", "2024", "Pen"}));
    // Clearing a row field's filter removes it; a report filter stays, showing all.
    ok("pivot.filter", {{"field", "Region"}, {"selected", nullptr}});
    // Leaving `selected` out clears the filter just as null does.
    ok("pivot.filter", {{"field", "Product"}});
    ASSERT_EQ(record().filters.size(), 1u);
    EXPECT_EQ(record().filters[0].source_col, "Product");
    EXPECT_EQ(record().filters[0].selected, std::nullopt);
    // Clearing a field without a filter changes nothing but still redraws.
    EXPECT_TRUE(ok("pivot.filter", {{"field", "Units"}}).contains("range"));
    EXPECT_EQ(record().filters.size(), 1u);
}

TEST_F(PivotItemsTest, GroupingDatesAndUngrouping) {
    // F1:G5: Day, Sales over two years.
    set("F1", "Day");
    set("G1", "Sales");
    // Two dates fall in January of different years, with Sales 1 and 2. Grouping by month has to
    // merge them into one item of 3.
    const char* days[] = {"2024-01-05", "2025-01-09", "2024-03-02", "2025-07-01"};
    for (int i = 0; i < 4; ++i) {
        set("F" + std::to_string(i + 2), days[i]);
        set("G" + std::to_string(i + 2), i + 1);
    }
    ok("insert.pivotTable", {{"source", "Sheet1!F1:G5"}, {"rows", "Day"}, {"values", "Sales"}});
    // Without `by` the dates are grouped by months. Jan, Mar and Jul with the header and the total
    // fill rows 3 to 7.
    EXPECT_EQ(ok("pivot.group", {{"field", "day"}}), (Json{{"range", "A3:B7"}}));
    EXPECT_EQ(record().rows[0].date_group, model::DateGroup::Months);
    EXPECT_EQ(shown("A4"), "Jan");
    EXPECT_EQ(shown("B4"), "3");  // January of both years in one item
    // A collapsed label is stored here so that the change to quarters below has something to
    // clear: Jan is no item among Qtr1 and its like.
    ok("pivot.collapse", {{"field", "Day"}, {"items", Json::array({"Jan"})}});
    ok("pivot.group", {{"field", "Day"}, {"by", "Quarter"}});
    EXPECT_EQ(record().rows[0].date_group, model::DateGroup::Quarters);
    EXPECT_TRUE(record().rows[0].collapsed_items.empty());
    EXPECT_EQ(shown("A4"), "Qtr1");
    ok("pivot.group", {{"field", "Day"}, {"by", "ungroup"}});
    EXPECT_EQ(record().rows[0].date_group, model::DateGroup::None);
}

TEST_F(PivotItemsTest, CollapsingStoresLabelsOnce) {
    source();
    create({{"rows", Json::array({"Region", "Product"})}});
    // Without `items` every region is collapsed. Their products disappear from the report, leaving
    // the header, three regions and the total in A3:B7.
    EXPECT_EQ(ok("pivot.collapse", {{"field", "Region"}}),
              (Json{{"collapsed", {"East", "North", "West"}}, {"range", "A3:B7"}}));
    // Collapsing again must not store the labels a second time.
    EXPECT_EQ(ok("pivot.collapse", {{"field", "Region"}})["collapsed"].size(), 3u);
    // Expanding compares labels without letter case, so EAST removes East and leaves the other
    // two.
    EXPECT_EQ(ok("pivot.collapse",
                 {{"field", "Region"}, {"items", {"EAST"}}, {"collapse", false}})["collapsed"],
              (Json{"North", "West"}));
    // Entries that are not text are skipped, and the new label is appended in the spelling it was
    // given, here in lower case.
    EXPECT_EQ(
        ok("pivot.collapse", {{"field", "Region"}, {"items", {1, "east", nullptr}}})["collapsed"],
        (Json{"North", "West", "east"}));
    // Expanding without `items` empties the whole list.
    EXPECT_EQ(ok("pivot.collapse", {{"field", "Region"}, {"collapse", false}})["collapsed"],
              Json::array());
    EXPECT_EQ(last_undo(), "Expand/Collapse Field");
}

}  // namespace
}  // namespace calvix::engine::test
