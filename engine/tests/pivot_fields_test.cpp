// Pivot area lists and field lookups, with a fake field adder.
#include "engine/command_families/pivot/pivot_fields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/pivot/pivot_names.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// The flag marks Date as the one date field, the only one here whose grouping is kept.
const std::vector<PivotSourceField> kSource = {{"Region", false}, {"Date", true}, {"Sales", false}};

// Adds to the named area; refuses a field twice, as the pivot family does.
[[nodiscard]] calvix::Expected<void, CommandError> fake_add(
    model::PivotTable& p, std::span<const PivotSourceField>, std::string_view field,
    std::string_view area, std::optional<model::PivotFunc> func,
    std::optional<std::string_view> caption) {
    // Values skip the duplicate check, since one field may be summarized several times. A missing
    // function or caption leaves the default of PivotValue in place.
    if (area == "values") {
        model::PivotValue v;
        v.source_col = field;
        if (func) v.func = *func;
        if (caption) v.name = *caption;
        p.values.push_back(v);
        return {};
    }
    // Every area other than rows and values lands in the columns here, so a test that passes
    // filters would have to extend this adder first.
    auto& list = area == "rows" ? p.rows : p.columns;
    // The lookup folds ASCII letter case, so region is refused once Region is in the list.
    if (find_area_field(list, field))
        return std::unexpected(
            CommandError::invalid("insert.pivotTable", "PivotTable field name already exists."));
    list.push_back(model::PivotField{std::string(field)});
    return {};
}

// The list is written as JSON text to keep the cases short. It must be well formed, because
// json::parse throws on a syntax error instead of returning an error to compare.
[[nodiscard]] calvix::Expected<void, CommandError> parse(model::PivotTable& p, const char* list,
                                                         std::string_view area) {
    return parse_pivot_area_fields(p, kSource, json::parse(list), area, fake_add);
}

// The field name is matched without letter case and the group name too: date with Months groups
// the Date field, which stands second in the rows.
TEST(PivotFields, RowsWithDateGroupingAndValuesIgnoringIt) {
    model::PivotTable p;
    ASSERT_TRUE(parse(p, R"(["Region", {"field": "date", "group": "Months"}])", "rows"));
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[1].date_group, model::DateGroup::Months);
    ASSERT_TRUE(parse(p, R"([{"field": "Date", "group": "years"},
                              {"field": "Sales", "func": "Average", "name": "Mean sales"}])",
                      "values"));
    // Date was just added as a value with the group years. The rows must keep Months, so grouping
    // given in a values list may not reach the same field in another area.
    EXPECT_EQ(p.rows[1].date_group, model::DateGroup::Months);
    ASSERT_EQ(p.values.size(), 2u);
    EXPECT_EQ(p.values[1].func, model::PivotFunc::Average);
    EXPECT_EQ(p.values[1].name, "Mean sales");
    // Not a date field: the grouping is ignored without a message.
    ASSERT_TRUE(parse(p, R"([{"field": "Sales", "group": "days"}])", "columns"));
    EXPECT_EQ(p.columns[0].date_group, model::DateGroup::None);
}

TEST(PivotFields, ErrorsWordForWord) {
    struct Case {
        const char* list;
        std::string text;
    };
    // The last case fails in the adder, not in the parser: its third entry repeats the first in
    // other letters. The parser has to hand that error on unchanged.
    const Case cases[] = {
        {R"([{"field": "Sales", "func": "median"}])", "unknown function `median`"},
        {R"(["Region", 3])", "fields are names or {field, func?, name?}"},
        {R"([null])", "fields are names or {field, func?, name?}"},
        {R"([{"func": "sum"}])", "a field object needs `field`"},
        {R"(["Region", "Sales", "region"])", "PivotTable field name already exists."},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty pivot, because entries ahead of the bad one may already
        // have been added when the parse fails.
        model::PivotTable p;
        const auto r = parse(p, c.list, "rows");
        ASSERT_FALSE(r) << c.list;
        EXPECT_EQ(r.error(), CommandError::invalid("insert.pivotTable", c.text));
    }
}

TEST(PivotFields, LookupsFoldAsciiCaseOnly) {
    model::PivotTable p;
    // Source column and caption differ on purpose: the two value lookups below read different
    // members, and mixing them up would pass if the texts were equal.
    p.values = {{"Sales", model::PivotFunc::Sum, "Sum of Sales"},
                {"Cost", model::PivotFunc::Sum, "Total"}};
    p.filters = {{"Region", std::nullopt}};
    // The bytes spell Été in UTF-8. The escapes end where they should because t and T are not
    // hexadecimal digits; a letter from a to f there would be swallowed into the escape.
    p.rows = {model::PivotField{"\xC3\x89t\xC3\xA9"}};
    EXPECT_TRUE(values_have_field(p.values, "sales"));
    // This lookup goes by source column, so a caption does not match.
    EXPECT_FALSE(values_have_field(p.values, "Sum of Sales"));
    EXPECT_EQ(value_position_by_name(p.values, "TOTAL"), 1u);
    // This one goes by caption: Cost is the source column of the value shown as Total, so it is
    // not found.
    EXPECT_EQ(value_position_by_name(p.values, "Cost"), std::nullopt);
    EXPECT_TRUE(filters_have_field(p.filters, "REGION"));
    EXPECT_NE(find_area_field(p.rows, "\xC3\x89T\xC3\xA9"), nullptr);  // ASCII T folds
    EXPECT_EQ(find_area_field(p.rows, "\xC3\xA9t\xC3\xA9"), nullptr);  // é ≠ É
    EXPECT_EQ(not_in_values_error("Qty").text(),
              CommandError::invalid("pivot.moveField", "`Qty` isn't in the values area").text());
    EXPECT_EQ(not_in_area_error("Qty", "rows"),
              CommandError::invalid("pivot.moveField", "`Qty` isn't in the rows area"));
}

// Function names fold letter case and have aliases, such as Mean for Average and counta for Count.
// An empty name gives no function instead of a default.
TEST(PivotFields, FunctionAndGroupNames) {
    EXPECT_EQ(pivot_func_from_name("COUNT NUMBERS"), model::PivotFunc::CountNumbers);
    EXPECT_EQ(pivot_func_from_name("Mean"), model::PivotFunc::Average);
    EXPECT_EQ(pivot_func_from_name("counta"), model::PivotFunc::Count);
    EXPECT_EQ(pivot_func_from_name(""), std::nullopt);
    EXPECT_EQ(pivot_group_from_name("Quarter").group, model::DateGroup::Quarters);
    EXPECT_EQ(pivot_group_from_name("ungroup").kind, PivotGroupName::Ungroup);
    // An unknown grouping is reported as not given, apart from an explicit ungroup, so a caller
    // can tell a request to remove the grouping from a word it doesn't know.
    EXPECT_EQ(pivot_group_from_name("weeks").kind, PivotGroupName::NotGiven);
}

}  // namespace
}  // namespace calvix::engine
