// Reading macro definitions from outside: the older step form, nesting, the
// newer-format refusal, reader faults, the size limit, fitting a recording's
// steps and the shortcut text.
#include "engine/macros/macro_definition.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/json_format/macro_records.h"
#include "model/limits.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// Gives the fixed text "(read)" on success, so a definition that is wrongly accepted fails its
// comparison with a readable value instead of asking a good result for its error.
std::string error_of(const json& value) {
    auto read = parse_macro_definition(value);
    return read ? std::string("(read)") : read.error();
}

// Builds from the inside out: each pass makes the current step list the body of one new Repeat, so
// nested_repeats(2, stop) is a Repeat holding a Repeat holding the stop, and 0 levels gives just a
// list with `innermost`.
json nested_repeats(int levels, json innermost) {
    json steps = json::array({std::move(innermost)});
    for (int i = 0; i < levels; ++i)
        steps = json::array({{{"type", "repeat"}, {"over", "A1:A3"}, {"body", steps}}});
    return steps;
}

// Several rows hold more than one fault, and the expected text pins which check wins: the row with
// v 2 also lacks a name and has a number for `steps`, yet only the format is reported. The
// 11-digit format number doesn't fit in 32 bits and must still be printed in full.
TEST(MacroDefinition, RefusalsInOrder) {
    const struct {
        json value;
        std::string error;
    } cases[] = {
        {json::object(), "A macro needs a name."},
        // The newer format wins over every other problem.
        {{{"v", 2}, {"steps", 5}},
         "This macro was made by a newer version of Tessary (macro format 2); this version reads "
         "format 1."},
        {{{"v", 99999999999ULL}},
         "This macro was made by a newer version of Tessary (macro format 99999999999); this "
         "version reads format 1."},
        {{{"name", "M"}, {"steps", json::object()}}, "`steps` must be a list."},
        {{{"name", "M"}, {"steps", {3}}}, "Every step must be an object."},
        {{{"name", "M"}, {"steps", {{{"type", "repeat"}, {"over", "A1"}, {"body", 1}}}}},
         "`steps` must be a list."},
        {{{"name", "M"}, {"steps", {{{"type", "command"}, {"command", "home.bold"}}}}},
         "This isn't a valid macro: missing field `id`"},
        {{{"name", "M"}, {"steps", nested_repeats(5, {{"type", "stop"}})}},
         "Repeat and If steps can nest at most 4 deep."},
        // A step that only names an empty "then" still counts as nesting.
        {{{"name", "M"}, {"steps", nested_repeats(4, {{"type", "stop"}, {"then", json::array()}})}},
         "Repeat and If steps can nest at most 4 deep."},
        {{{"name", "  "}}, "A macro needs a name."},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.value), c.error) << c.value.dump();
    // The wrongly typed `v` is checked by its prefix only, which leaves the wording after the
    // colon free to change.
    EXPECT_TRUE(error_of({{"name", "M"}, {"v", "x"}}).starts_with("This isn't a valid macro: "));
}

// An older step has `command` and no `type`; it becomes a command step with that text as its `id`.
// A step that already says type "command" is not rewritten, which is why the refusal table expects
// a missing `id` for it.
TEST(MacroDefinition, OlderCommandFormIsRewrittenAtEveryDepth) {
    const json value = {
        {"name", "  Tidy  "},
        {"steps",
         {{{"command", "home.bold"}},
          {{"type", "repeat"}, {"over", "A1:A3"}, {"body", {{{"command", "home.italic"}}}}}}}};
    auto macro = parse_macro_definition(value);
    ASSERT_TRUE(macro) << macro.error();
    EXPECT_EQ(macro->name, "Tidy");
    const json written = to_json_value(*macro);
    EXPECT_EQ(written["steps"][0],
              json({{"type", "command"}, {"id", "home.bold"}, {"params", nullptr}}));
    EXPECT_EQ(written["steps"][1]["body"][0]["id"], "home.italic");
    // The input gave no format number, so writing it out has to fill in 1.
    EXPECT_EQ(written["v"], 1);
}

// Four Repeats around a command are the deepest accepted nesting, the counterpart of the
// five-level refusal above. A format number of 0 is accepted too and is written back as 0, not
// raised to 1.
TEST(MacroDefinition, DepthLimitsOfNesting) {
    EXPECT_TRUE(parse_macro_definition(
        {{"name", "M"}, {"steps", nested_repeats(4, {{"type", "command"}, {"id", "a.b"}})}}));
    EXPECT_TRUE(parse_macro_definition({{"name", "M"}, {"v", 0}}));
    EXPECT_EQ(to_json_value(*parse_macro_definition({{"name", "M"}, {"v", 0}}))["v"], 0);
}

// A definition whose compact text is exactly `chars` long, padded with Stop
// steps (their messages may hold 4096 characters each).
json definition_of_length(std::size_t chars) {
    model::Macro macro = model::Macro::named("M");
    const std::size_t empty_stop = json({{"type", "stop"}, {"message", ""}}).dump().size();
    // What is left once the empty macro's own text is paid for. `chars` has to be well above that
    // length, because these are unsigned subtractions and would wrap.
    const std::size_t remaining = chars - macro_json_text(macro).size();
    // Rounding up keeps each message under 4000 characters, below the 4096 a Stop may hold. For
    // the limit of 4194304 characters this comes to about 1049 steps.
    const std::size_t n = remaining / 4000 + 1;
    // Each step costs its empty form, and n steps need n - 1 commas between them; the rest is
    // message text, where every 'm' takes exactly one character because it needs no escape.
    std::size_t messages = remaining - n * empty_stop - (n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        // Dividing by the steps still to come spreads the remainder and lets the last step take
        // all that is left: 10 characters over 3 steps become 3, 3 and 4.
        const std::size_t take = messages / (n - i);
        macro.steps.push_back(model::Step(model::StepKind::Stop{std::string(take, 'm')}));
        messages -= take;
    }
    return to_json_value(macro);
}

TEST(MacroDefinition, SizeLimitIsInclusive) {
    const json at_limit = definition_of_length(model::kMacroJsonChars);
    auto ok = parse_macro_definition(at_limit);
    ASSERT_TRUE(ok) << ok.error();
    // Proves that the helper really hit the limit; if its sum were one short, the test could pass
    // without trying the boundary.
    EXPECT_EQ(macro_json_text(*ok).size(), model::kMacroJsonChars);
    EXPECT_EQ(error_of(definition_of_length(model::kMacroJsonChars + 1)),
              "This macro is too large to keep in the workbook (4194304 characters at most).");
}

TEST(MacroDefinition, FitKeepsTheLongestPrefixThatFits) {
    model::Macro macro = model::Macro::named("Rec");
    const std::string message(4000, 'm');
    // 1100 messages of 4000 characters are 4400000 characters before any JSON around them, already
    // past the 4194304 limit, so some steps have to go.
    for (int i = 0; i < 1100; ++i)
        macro.steps.push_back(model::Step(model::StepKind::Stop{message}));
    const std::uint64_t removed = fit_macro_steps(macro);
    EXPECT_GT(removed, 0u);
    EXPECT_EQ(macro.steps.size() + removed, 1100u);
    // All steps are alike, so this length plus one more step's text and its comma tells whether
    // the cut went further than needed.
    const std::size_t length = macro_json_text(macro).size();
    EXPECT_LE(length, model::kMacroJsonChars);
    // One more step would not have fitted.
    EXPECT_GT(length + json({{"type", "stop"}, {"message", message}}).dump().size() + 1,
              model::kMacroJsonChars);

    // A macro already under the limit must come back whole, with 0 reported as removed.
    model::Macro small = model::Macro::named("Small");
    small.steps.push_back(model::Step(model::StepKind::Stop{"x"}));
    EXPECT_EQ(fit_macro_steps(small), 0u);
    EXPECT_EQ(small.steps.size(), 1u);
}

// The letter comes back in upper case whatever its case in the text, and blanks around it are
// ignored. A bare letter is enough, but a prefix without Shift, two letters, a digit or a letter
// outside ASCII gives none.
TEST(MacroDefinition, ShortcutText) {
    const struct {
        std::string text;
        std::optional<char> letter;
    } cases[] = {
        {"Ctrl+Shift+M", 'M'},
        {"ctrl+shift+ m", 'M'},
        {"  m ", 'M'},
        {"Cmd+Shift+q", 'Q'},
        {"\u2318\u21E7k", 'K'},
        {"Ctrl+M", std::nullopt},
        {"Ctrl+Shift+MM", std::nullopt},
        {"Ctrl+Shift+1", std::nullopt},
        {"", std::nullopt},
        {"\u00E9", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_macro_shortcut(c.text), c.letter) << c.text;
}

}  // namespace
}  // namespace calvix::engine
