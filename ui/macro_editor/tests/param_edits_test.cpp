// ui/macro_editor/tests/param_edits_test.cpp — typed JSON values, deep ones
// kept as text, and Add on the selected step.
#include "ui/macro_editor/param_edits.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/limits.h"

namespace calvix::ui {
namespace {

using model::Step;
using model::StepKind;
using nlohmann::json;

// Text that reads as JSON takes the JSON type, and the rest stays a string. So 2 becomes a number,
// "two" with its quotes loses them, and A1:B5, which is no JSON, is kept as typed. Empty text
// gives an empty string, not null.
TEST(ParamEdits, TypedValues) {
    const std::vector<std::pair<std::string, json>> cases = {
        {"2", json(2)},
        {"two", json("two")},
        {"\"two\"", json("two")},
        {"true", json(true)},
        {"[1,2]", json::array({1, 2})},
        {"A1:B5", json("A1:B5")},
        {"{\"a\": [1]}", json{{"a", {1}}}},
        {"", json("")},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parse_param_value(text), want) << text;
}

TEST(ParamEdits, DeepValuesStayText) {
    // Builds balanced brackets, so depth 3 gives [[[]]], an array three levels deep.
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    EXPECT_TRUE(parse_param_value(nested(kTypedJsonDepthMax)).is_array());
    // One level past the limit, the whole text comes back unchanged as a JSON string.
    const std::string deep = nested(kTypedJsonDepthMax + 1);
    EXPECT_EQ(parse_param_value(deep), json(deep));
    // Brackets inside strings do not count.
    const std::string quoted = "[\"" + std::string(500, '[') + "\"]";
    EXPECT_TRUE(parse_param_value(quoted).is_array());
    // A hundred thousand levels neither parse nor exhaust the stack.
    const std::string huge = nested(100'000);
    EXPECT_TRUE(parse_param_value(huge).is_string());
}

// Steps "1" to "3" are a command with object params, a Repeat, which is no command, and a command
// whose params are an array. Only "1" has an object that can take a named member; the tests below
// select by these positions.
MacroEditorState editor_with_steps() {
    MacroEditorState state;
    state.macro.steps.emplace_back(
        StepKind(StepKind::Command{"home.bold", JsonValue(json{{"range", "A1"}})}));
    state.macro.steps.emplace_back(StepKind(StepKind::Repeat{}));
    state.macro.steps.emplace_back(
        StepKind(StepKind::Command{"home.italic", JsonValue(json::array())}));
    return state;
}

TEST(ParamEdits, AddSetsTheMemberOnTheSelectedCommand) {
    MacroEditorState state = editor_with_steps();
    state.selection = "1";
    state.new_param_name = "  size ";
    state.new_param_value = "11";
    EXPECT_TRUE(can_add_parameter(state));
    ASSERT_TRUE(add_new_parameter(state));
    const json& params = std::get<StepKind::Command>(state.macro.steps[0].kind.data).params.get();
    // The name is stored without its spaces, the value is typed as the number 11, and the range
    // member stays.
    EXPECT_EQ(params, (json{{"range", "A1"}, {"size", 11}}));
    EXPECT_TRUE(state.modified);
    EXPECT_TRUE(state.new_param_name.empty());
    EXPECT_TRUE(state.new_param_value.empty());
    // The same name replaces the member.
    state.new_param_name = "range";
    state.new_param_value = "B2:C3";
    ASSERT_TRUE(add_new_parameter(state));
    // Read again from the step, since the second add may have replaced what params refers to.
    EXPECT_EQ(std::get<StepKind::Command>(state.macro.steps[0].kind.data).params.get().at("range"),
              "B2:C3");
}

// The selections are none, the Repeat, the command with array params and a step that does not
// exist. Each leaves the steps and the modified flag alone, yet both texts are cleared.
TEST(ParamEdits, AddWithoutACommandObjectDropsTheTexts) {
    for (const std::optional<std::string>& selection :
         {std::optional<std::string>(), std::optional<std::string>("2"),
          std::optional<std::string>("3"), std::optional<std::string>("9")}) {
        MacroEditorState state = editor_with_steps();
        const std::vector<Step> before = state.macro.steps;
        state.selection = selection;
        state.new_param_name = "size";
        state.new_param_value = "11";
        EXPECT_FALSE(add_new_parameter(state)) << selection.value_or("none");
        EXPECT_EQ(state.macro.steps, before);
        EXPECT_FALSE(state.modified);
        EXPECT_TRUE(state.new_param_name.empty());
        EXPECT_TRUE(state.new_param_value.empty());
    }
    MacroEditorState blank;
    blank.new_param_name = "   ";
    EXPECT_FALSE(can_add_parameter(blank));
}

}  // namespace
}  // namespace calvix::ui
