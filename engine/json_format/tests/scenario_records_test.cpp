// The scenario list kept in a hidden name: records with any JSON values, the
// short array form, and the refusals that leave the caller without a list.
#include "engine/json_format/scenario_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace calvix::engine {
namespace {

// Returns the message without its position. No separate check for the end of the document is
// needed, as read_scenario_list refuses trailing text itself: [] x fails.
std::string list_failure(std::string_view text) {
    auto list = read_scenario_list(text);
    return list ? "ok" : list.error().message;
}

TEST(ScenarioRecords, ReadsRecordsInBothForms) {
    EXPECT_TRUE(read_scenario_list(" [ ] \n")->empty());

    // The first record is an object with an unknown key and no comment, the second an array in
    // field order: name, sheet, changing, values, comment.
    auto list = read_scenario_list(
        R"([{"name": "Best", "sheet": "Plan", "changing": "B2,B4",
             "values": [1.5, "x", true, null, [1, {"a": 2}]], "ignored": {"x": [1]}},
            ["Worst", "Plan", "B2:B4", [], "low case"]])");
    ASSERT_TRUE(list) << list.error().text();
    // The size is asserted, not just expected, because the lines below index into the list. The
    // same holds for the five values further down.
    ASSERT_EQ(list->size(), 2u);
    const ScenarioRecord& best = (*list)[0];
    EXPECT_EQ(best.name, "Best");
    EXPECT_EQ(best.changing, "B2,B4");
    EXPECT_EQ(best.comment, "");
    ASSERT_EQ(best.values.size(), 5u);
    EXPECT_EQ(best.values[0].get(), nlohmann::json(1.5));
    EXPECT_EQ(best.values[1].get(), nlohmann::json("x"));
    EXPECT_EQ(best.values[2].get(), nlohmann::json(true));
    EXPECT_TRUE(best.values[3].get().is_null());
    // A nested value is kept whole, with its inner array and object intact.
    EXPECT_EQ(best.values[4].get(), nlohmann::json::parse(R"([1, {"a": 2}])"));
    EXPECT_EQ((*list)[1].comment, "low case");

    // Comment is the last field and has a default, so an array of four is enough. Three would lack
    // the values and fail.
    auto four = read_scenario_list(R"([["A", "S", "C1", [2]]])");
    ASSERT_TRUE(four);
    EXPECT_EQ(four->at(0).comment, "");
}

// An absent comment is fine, but null is refused, since the field is a plain string. With several
// keys missing, the first required one is named: a record with just "changing" reports `name`.
TEST(ScenarioRecords, Refusals) {
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {R"({})", "invalid type: map, expected a sequence"},
        {R"([] x)", "trailing characters"},
        {R"([["A", "S", "C1"]])", "invalid length 3, expected struct Scenario with 5 elements"},
        {R"([{"name": "A", "sheet": "S", "changing": "C1", "values": [], "comment": null}])",
         "invalid type: null, expected a string"},
        {R"([{"name": "A", "sheet": "S", "changing": "C1"}])", "missing field `values`"},
        {R"([{"changing": "C1"}])", "missing field `name`"},
        {R"([{"name": "A", "name": "B"}])", "duplicate field `name`"},
        {R"([{"name": "A", "sheet": "S", "changing": "C1", "values": 5}])",
         "invalid type: integer `5`, expected a sequence"},
        {R"([5])", "invalid type: integer `5`, expected struct Scenario"},
    };
    for (const auto& c : cases) EXPECT_EQ(list_failure(c.text), c.message) << c.text;
}

TEST(ScenarioRecords, ValuesSpendTheNestingBudget) {
    // For depth 2 the values are [[[]]]: the list of values and two arrays inside it.
    const auto nested = [](int depth) {
        return R"([{"name": "A", "sheet": "S", "changing": "C1", "values": [)" +
               std::string(depth, '[') + std::string(depth, ']') + "]}]";
    };
    // The outer list, the record and its values add three open containers, so depth 100 means 103.
    EXPECT_EQ(list_failure(nested(100)), "ok");
    // A million levels must end in an error message; a reader that recursed without a limit would
    // run out of stack here.
    EXPECT_EQ(list_failure(nested(1'000'000)), "recursion limit exceeded");
}

}  // namespace
}  // namespace calvix::engine
