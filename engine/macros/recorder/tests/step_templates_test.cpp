// Step parameters resolved before a step runs: tokens under reference keys
// only, word keys, templates, the "$ref" and "$text" objects, reference
// texts with sheets, and the nesting limit.
#include "engine/macros/recorder/step_templates.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/macros/recorder/tests/token_fixture.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// Folds both outcomes into one string so that a table row can expect either: the resolved JSON, or
// "!" followed by the error message. The dump lists object keys in sorted order, so expected texts
// have "at" before "to" however the row was written.
std::string resolved(const StepContext& context, const json& params) {
    auto got = resolve_step_params(params, context);
    return got ? got->dump() : "!" + got.error().message;
}

TEST(StepTemplates, ParametersByKey) {
    // The context points at the workbook inside the same fixture, so the fixture has to outlive
    // each resolve call.
    test::TokenFixture f;
    const struct {
        // Rows and columns of an input count from 1 within its range. Input is B2:D10, so
        // Input.row(2) is B3:D3 and Input.col(2) is C2:C10.
        json params;
        // The expected texts separate three treatments: a bare token resolves under a key like
        // "range" but stays as written under "label"; inside double braces it resolves under
        // "label" as well; and "$text" keeps it literal even under "range". Four opening braces
        // stand for two literal ones.
        std::string result;
    } cases[] = {
        {{{"range", "Input.row(2)"}}, R"j({"range":"B3:D3"})j"},
        {{{"to", " row "}, {"at", "Column"}}, R"j({"at":"Column","to":" row "})j"},
        {{{"range", "row"}}, "!'row' only means something inside a Repeat step."},
        {{{"label", "Input"}}, R"j({"label":"Input"})j"},
        {{{"label", "Total {{Input.col(2)}}"}}, R"j({"label":"Total C2:C10"})j"},
        {{{"label", "{{{{x}}"}}, R"j({"label":"{{x}}"})j"},
        {{{"label", "{{x"}}, R"j({"label":"{{x"})j"},
        {{{"label", "}} {"}}, R"j({"label":"}} {"})j"},
        {{{"label", "{{Nope!A1}}"}}, "!There is no sheet named 'Nope'."},
        {{{"range", {{"$text", "Input.row(1)"}}}}, R"j({"range":"Input.row(1)"})j"},
        {{{"x", {{"$ref", "name:Total"}}}}, R"j({"x":"'My Data'!B2:C9"})j"},
        {{{"x", {{"$ref", 5}}}}, R"j({"x":{"$ref":5}})j"},
        {{{"x", {{"$ref", "A1"}, {"y", 1}}}}, R"j({"x":{"$ref":"A1","y":1}})j"},
        {{{"ranges", {"Input.row(1)", "Top"}}}, R"j({"ranges":["B2:D2","A1:C1"]})j"},
        {{{"sourceRange", "Top"},
          {"outputRef", "Top"},
          {"FromCell", "Top"},
          {"source_data", "Top"}},
         R"j({"FromCell":"A1:C1","outputRef":"A1:C1","sourceRange":"A1:C1","source_data":"Top"})j"},
        {{{"range", "Data!Total"}}, R"j({"range":"Data!Total"})j"},
        {{{"x", {{"$ref", "Data!Total"}}}}, "!There is no sheet named 'Data'."},
        {{{"x", {{"$ref", "'my data'!Total"}}}}, "!''my data'!Total' isn't a reference."},
        {{{"x", {{"$ref", "Sheet9!A1"}}}}, "!There is no sheet named 'Sheet9'."},
        {{{"x", {{"$ref", "c3"}}}}, R"j({"x":"C3"})j"},
        {{{"n", 3}, {"b", true}, {"z", nullptr}}, R"j({"b":true,"n":3,"z":null})j"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolved(f.context, c.params), c.result) << c.params.dump();
}

TEST(StepTemplates, OtherActiveSheetQualifiesTheText) {
    test::TokenFixture f;
    // Input still lies on sheet 0, so once sheet 1 is the active one its text needs the sheet name
    // in front.
    f.context.context_sheet = 1;
    EXPECT_EQ(resolved(f.context, {{"range", "Input.row(2)"}}), R"j({"range":"Sheet1!B3:D3"})j");
    // Asserted rather than expected, because the next check refers to this sheet. An apostrophe in
    // a sheet name is doubled inside the quotes, both when read and when written.
    ASSERT_TRUE(f.book.add_sheet("It's"));
    EXPECT_EQ(resolved(f.context, {{"x", {{"$ref", "'It''s'!A1"}}}}), R"j({"x":"'It''s'!A1"})j");
    // The reverse case: the input moves to "My Data" while sheet 0 is active, and the space in the
    // name calls for quotes.
    f.context.inputs[0].range.sheet = 1;
    f.context.context_sheet = 0;
    EXPECT_EQ(resolved(f.context, {{"range", "Input.row(2)"}}), R"j({"range":"'My Data'!B3:D3"})j");
}

TEST(StepTemplates, NestingLimit) {
    test::TokenFixture f;
    // Wraps a string in the given number of arrays, so nested(2) is [["leaf"]]. The explicit
    // json::array matters, since a brace list with a single json element may be taken as a plain
    // copy.
    auto nested = [](std::size_t levels) {
        json value = "leaf";
        for (std::size_t i = 0; i < levels; ++i) value = json::array({value});
        return value;
    };
    // Tests both sides of the boundary: exactly kStepParamsDepth levels resolve, and one more is
    // refused.
    EXPECT_TRUE(resolve_step_params(nested(kStepParamsDepth), f.context));
    EXPECT_EQ(resolve_step_params(nested(kStepParamsDepth + 1), f.context).error().message,
              "The step's parameters nest too deeply.");
}

TEST(StepTemplates, ReferenceKeys) {
    // Accepted keys end in a reference word, in upper or lower case, as in "copyTo" and
    // "resultcells".
    for (std::string_view key : {"range", "RANGE", "to", "copyTo", "ref", "myCells", "resultcells"})
        EXPECT_TRUE(is_reference_param(key)) << key;
    // A reference word at the front of the key isn't enough, as "reference_x" shows.
    for (std::string_view key : {"label", "source_data", "value", "reference_x"})
        EXPECT_FALSE(is_reference_param(key)) << key;
}

}  // namespace
}  // namespace calvix::engine
