// ui/pivot_pane/tests/pivot_fields_pane_test.cpp — the PivotTable Fields
// pane's readings of a "pivot.fields" answer and its field menus: item
// names, the place of "Σ Values", the area a ticked field goes to, and the
// menu of each area (the pseudo-field offers exactly one move).
#include "ui/pivot_pane/pivot_fields_pane.h"

#include <gtest/gtest.h>

#include "ui/pivot_pane/pivot_field_menu.h"

namespace calvix::ui::pivot_pane {
namespace {

using nlohmann::json;
using V = std::vector<std::string>;

// The order of preference matters: the object with both keys must answer "Sum of Sales", not
// "Sales". An object with none of the known keys, and a bare number, give no name at all instead
// of an error.
TEST(PivotAreaItemName, TextsAndObjectsByNameFieldOrSourceColumn) {
    EXPECT_EQ(pivot_area_item_name(json("Region")), "Region");
    EXPECT_EQ(pivot_area_item_name(json{{"name", "Sum of Sales"}, {"field", "Sales"}}),
              "Sum of Sales");
    EXPECT_EQ(pivot_area_item_name(json{{"field", "Sales"}}), "Sales");
    EXPECT_EQ(pivot_area_item_name(json{{"sourceCol", "C"}}), "C");
    EXPECT_EQ(pivot_area_item_name(json{{"other", 1}}), std::nullopt);
    EXPECT_EQ(pivot_area_item_name(json(3)), std::nullopt);
}

TEST(AreaBoxNames, SigmaValuesStandsInItsHostAreaOnlyWithTwoValueFields) {
    // In nlohmann's brace syntax a list of pairs that each start with a string becomes an object
    // and other lists become arrays. So "columns" is an array of two texts and "values" an array
    // of two objects, one named by "name" and one by "field".
    const json two_values{{"pivot",
                           {{"rows", {"Region"}},
                            {"columns", {"Year", "Quarter"}},
                            {"values", {{{"name", "Sum of A"}}, {{"field", "B"}}}}}}};
    struct Case {
        const char* name;
        json extra;
        const char* area;
        V names;
    };
    const std::vector<Case> cases = {
        {"columns by default, at the end", json::object(), "columns",
         V{"Year", "Quarter", "\u03a3 Values"}},
        {"position 0 puts it first", json{{"valuesPosition", 0}}, "columns",
         V{"\u03a3 Values", "Year", "Quarter"}},
        {"a position past the end puts it last", json{{"valuesPosition", 9}}, "columns",
         V{"Year", "Quarter", "\u03a3 Values"}},
        {"on rows", json{{"valuesOnRows", true}}, "rows", V{"Region", "\u03a3 Values"}},
        {"not in the other area", json{{"valuesOnRows", true}}, "columns", V{"Year", "Quarter"}},
        {"values keep their captions", json::object(), "values", V{"Sum of A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so one case's extra keys cannot leak into the next.
        // The update merges at the top level, so valuesPosition and valuesOnRows stand beside
        // "pivot" and not inside it.
        json result = two_values;
        result.update(c.extra);
        EXPECT_EQ(area_box_names(result, c.area), c.names);
    }
    // Here the lists have no "pivot" object around them, and the single value field keeps "Σ
    // Values" out: columns stays just "Year".
    const json one_value{{"columns", {"Year"}}, {"values", {"Sales"}}};
    EXPECT_EQ(area_box_names(one_value, "columns"), V{"Year"}) << "lists at the top level too";
    // An answer that is no object at all gives an empty box.
    EXPECT_EQ(area_box_names(json(7), "rows"), V{});
    EXPECT_EQ(area_for_new_field(true), "values");
    EXPECT_EQ(area_for_new_field(false), "rows");
}

// Items with an empty caption are kept, so the comparison also fixes where the "" entries stand in
// the menu.
V captions(const std::vector<FieldMenuItem>& items) {
    V out;
    for (const FieldMenuItem& item : items) out.push_back(item.caption);
    return out;
}

TEST(PivotFieldMenu, EachAreaOffersItsItems) {
    struct Case {
        const char* area;
        bool sigma;
        V items;
    };
    // The whole caption list is compared, so a missing, added or reordered item fails. With sigma
    // set, the one item names the opposite area: from columns to rows, and from rows to columns.
    const std::vector<Case> cases = {
        {"rows", false,
         V{"Move to Column Labels", "Move to Report Filter", "Move to Values", "", "Sort A to Z",
           "Sort Z to A", "Group by Years", "Group by Quarters", "Group by Months", "Ungroup", "",
           "Remove Field"}},
        {"values", false,
         V{"Move to Row Labels", "Move to Column Labels", "Move to Report Filter", "",
           "Summarize by Sum", "Summarize by Count", "Summarize by Average", "Summarize by Max",
           "Summarize by Min", "Show as No Calculation", "Show as % of Grand Total",
           "Show as Running Total", "Show as Rank", "", "Remove Field"}},
        {"columns", true, V{"Move to Row Labels"}},
        {"rows", true, V{"Move to Column Labels"}},
    };
    for (const Case& c : cases) {
        // "rows" occurs twice in the table, so the trace adds " sigma" to tell the two apart.
        SCOPED_TRACE(std::string(c.area) + (c.sigma ? " sigma" : ""));
        EXPECT_EQ(captions(pivot_field_menu_items(c.area, "F", c.sigma, "P")), c.items);
    }
}

TEST(PivotFieldMenu, ItemsSendTheirCommandsWithTheShownName) {
    const auto filters = pivot_field_menu_items("filters", "Region", false, "PT");
    EXPECT_EQ(filters.front().command, "pivot.moveField");
    // JSON objects compare without regard to key order, but an extra or missing key fails. The
    // first item moves the field with "from" and "to", while the last one carries only "area".
    EXPECT_EQ(filters.front().params,
              (json{{"pivot", "PT"}, {"field", "Region"}, {"from", "filters"}, {"to", "rows"}}));
    EXPECT_EQ(filters.back().params,
              (json{{"pivot", "PT"}, {"field", "Region"}, {"area", "filters"}}));
    // The shown name "Sum of Sales" has to come back unchanged as "field" in each command.
    const auto values = pivot_field_menu_items("values", "Sum of Sales", false, "PT");
    auto find = [&](const char* caption) {
        for (const FieldMenuItem& item : values)
            if (item.caption == caption) return item;
        // A caption that is not found gives a default-built item, so the lambda has a value to
        // return on both paths.
        return FieldMenuItem{};
    };
    EXPECT_EQ(find("Show as No Calculation").params,
              (json{{"pivot", "PT"}, {"field", "Sum of Sales"}, {"showAs", "normal"}}));
    EXPECT_EQ(find("Summarize by Max").params,
              (json{{"pivot", "PT"}, {"field", "Sum of Sales"}, {"func", "max"}}));
    const auto rows = pivot_field_menu_items("rows", "Date", false, "PT");
    // That "Ungroup" exists is proved by EachAreaOffersItsItems; this loop looks at its parameter.
    for (const FieldMenuItem& item : rows)
        if (item.caption == "Ungroup") {
            EXPECT_EQ(item.params["by"], "none");
        }
    const auto sigma = pivot_field_menu_items("columns", std::string(kSigmaValues), true, "PT");
    // ASSERT ends the test when the size is wrong, because the next line reads element 0.
    ASSERT_EQ(sigma.size(), 1u);
    // The menu was built from kSigmaValues but is compared with the literal, which pins the text
    // of that constant too.
    EXPECT_EQ(sigma[0].params["field"], "\u03a3 Values");
}

}  // namespace
}  // namespace calvix::ui::pivot_pane
