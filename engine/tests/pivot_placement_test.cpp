// engine/tests/pivot_placement_test.cpp — area names, value captions and
// field placement on a pivot record and its cache, without commands.
#include "engine/command_families/pivot/pivot_placement.h"

#include <gtest/gtest.h>

#include "engine/pivot/pivot_cache.h"

namespace calvix::engine {
namespace {

using F = model::PivotFunc;

PivotCache cache_of(std::vector<std::string> names, std::vector<bool> numeric) {
    PivotCache cache;
    cache.names = std::move(names);
    cache.numeric = std::move(numeric);
    cache.dates.assign(cache.names.size(), false);
    cache.number_formats.assign(cache.names.size(), "General");
    return cache;
}

TEST(PivotPlacement, AreaNames) {
    struct Case {
        const char* text;
        const char* want;  // empty: the error below
        const char* error;
    };
    const Case cases[] = {
        {"ROWS", "rows", ""},
        {"Row", "rows", ""},
        {"Cols", "columns", ""},
        {"data", "values", ""},
        {"filter", "filters", ""},
        {" rows", "", "unknown area ` rows` (rows|columns|values|filters)"},
        {"Colums", "", "unknown area `colums` (rows|columns|values|filters)"},
        {"", "", "unknown area `` (rows|columns|values|filters)"},
    };
    for (const Case& c : cases) {
        auto got = parse_pivot_area("pivot.addField", std::string_view(c.text));
        if (*c.want) {
            ASSERT_TRUE(got) << c.text;
            EXPECT_EQ(*got, c.want);
        } else {
            ASSERT_FALSE(got) << c.text;
            EXPECT_EQ(got.error().detail(), c.error);
        }
    }
    EXPECT_EQ(parse_pivot_area("pivot.moveField", std::nullopt).error().detail(),
              "missing `area` (rows|columns|values|filters)");
}

TEST(PivotPlacement, CaptionsAndTheirNumbers) {
    EXPECT_EQ(default_value_caption(F::CountNumbers, "Units"), "Count Numbers of Units");
    EXPECT_EQ(default_value_caption(F::StdDevP, "Price"), "StdDevp of Price");
    model::PivotTable p;
    const PivotCache cache = cache_of({"Region", "Sales"}, {false, true});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(place_field(p, cache, {"pivot.addField", "Sales", "values", {}, {}, {}}));
    ASSERT_TRUE(place_field(p, cache, {"pivot.addField", "Region", "values", {}, {}, {}}));
    EXPECT_EQ(p.values[0].name, "Sum of Sales");
    EXPECT_EQ(p.values[1].name, "Sum of Sales2");
    EXPECT_EQ(p.values[2].name, "Sum of Sales3");
    EXPECT_EQ(p.values[3].name, "Count of Region");
    EXPECT_EQ(p.values[3].func, F::Count);
    p.values.resize(2);
    EXPECT_EQ(unique_value_caption(p, "sum of sales", std::nullopt), "sum of sales3");
    EXPECT_EQ(unique_value_caption(p, "SUM OF SALES", 0), "SUM OF SALES");
    EXPECT_EQ(place_field(p, cache, {"pivot.addField", "Sales", "values", {}, "region", {}})
                  .error()
                  .text(),
              "PivotTable field name already exists.");
    ASSERT_TRUE(place_field(p, cache, {"pivot.addField", "Sales", "values", {}, "  ", {}}));
    EXPECT_EQ(p.values.back().name, "Sum of Sales3");
}

TEST(PivotPlacement, AxisMovesKeepSettingsAndTheValuesPosition) {
    const PivotCache cache = cache_of({"A", "B", "C"}, {false, false, false});
    model::PivotTable p;
    for (const char* f : {"A", "B"})
        ASSERT_TRUE(place_field(p, cache, {"pivot.addField", f, "rows", {}, {}, {}}));
    p.values_on_rows = true;
    p.values_position = 1;
    ASSERT_TRUE(place_field(p, cache, {"pivot.addField", "C", "rows", 1, {}, {}}));
    EXPECT_EQ(p.rows[1].source_col, "C");
    EXPECT_EQ(p.values_position, 2u);  // Σ Values stays before B
    ASSERT_TRUE(take_from_area("pivot.removeField", p, "B", "rows"));
    EXPECT_FALSE(p.values_position);  // now after the last field
    p.rows[0].sort = model::PivotSort::Desc;
    ASSERT_TRUE(place_field(p, cache, {"pivot.addField", "A", "columns", {}, {}, {}}));
    ASSERT_EQ(p.columns.size(), 1u);
    EXPECT_EQ(p.columns[0].sort, model::PivotSort::Desc);
    model::PivotFilter open;
    open.source_col = "A";
    p.filters.push_back(open);
    ASSERT_TRUE(place_field(p, cache, {"pivot.addField", "A", "rows", 0, {}, {}}));
    EXPECT_TRUE(p.filters.empty());  // a report filter without selection goes
    EXPECT_TRUE(is_values_pseudo_field(cache, "Σ Values"));
    EXPECT_TRUE(is_values_pseudo_field(cache, "values"));
    EXPECT_FALSE(is_values_pseudo_field(cache_of({"Values"}, {false}), "values"));
    EXPECT_EQ(place_field(p, cache, {"pivot.addField", "Nope", "rows", {}, {}, {}}).error().text(),
              "invalid parameters for `pivot.addField`: no field `Nope` in the source data");
}

}  // namespace
}  // namespace calvix::engine
