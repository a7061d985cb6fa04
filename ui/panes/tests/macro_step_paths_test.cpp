// Step paths: numbers, the split of a step path, and the list walk over a
// tree with a Repeat and an If.
#include "ui/panes/macro_step_paths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::ui {
namespace {

using model::Step;
using model::StepKind;

// A command step whose parameters are an empty object, so the steps in these tests differ only by
// id and place.
Step command(std::string id) {
    return Step(StepKind(StepKind::Command{std::move(id), JsonValue(nlohmann::json::object())}));
}

// 1 command, 2 Repeat [command], 3 stop, 4 If then [command, Repeat []]
// else [command].
std::vector<Step> tree() {
    // Lists are filled before their step is moved into the tree, because `repeat` and `test` no
    // longer hold their contents after std::move.
    std::vector<Step> steps;
    steps.push_back(command("home.bold"));
    StepKind::Repeat repeat;
    repeat.over = "A1:A5";
    repeat.body.push_back(command("home.italic"));
    steps.emplace_back(StepKind(std::move(repeat)));
    steps.emplace_back(StepKind(StepKind::Stop{"done", false}));
    StepKind::If test;
    test.cell = "B1";
    test.then.push_back(command("home.underline"));
    // An empty list nested inside a branch. The walk must still find it and return its address,
    // not treat it as missing.
    test.then.emplace_back(StepKind(StepKind::Repeat{}));
    test.else_.push_back(command("home.strike"));
    steps.emplace_back(StepKind(std::move(test)));
    return steps;
}

// Accepts one leading plus and leading zeros, and rejects zero, signs without digits, spaces and
// trailing letters. The largest 64-bit value passes, and one more gives nothing instead of
// wrapping round.
TEST(StepPaths, StepNumbers) {
    const std::vector<std::pair<const char*, std::optional<std::uint64_t>>> cases = {
        {"3", 3},
        {"+3", 3},
        {"03", 3},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", std::nullopt},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"+", std::nullopt},
        {"++3", std::nullopt},
        {"3a", std::nullopt},
        {" 3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_step_number(text), expected) << text;
}

// The last part is a step number counted from 1 and comes back as an index from 0, so "3.then.1"
// becomes list "3.then", index 0. Only the text is examined: "2.1" splits without any tree to look
// it up in.
TEST(StepPaths, SplitIntoListAndIndex) {
    const std::vector<std::pair<const char*, std::optional<StepPathSplit>>> cases = {
        {"3", StepPathSplit{"", 2}},
        {"3.then.1", StepPathSplit{"3.then", 0}},
        {"2.1", StepPathSplit{"2", 0}},
        {"3.", std::nullopt},
        {"", std::nullopt},
        {"3.then", std::nullopt},
        {"3.0", std::nullopt},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(split_step_path(path), expected) << path;
}

TEST(StepPaths, ListWalk) {
    std::vector<Step> steps = tree();
    const auto& top = steps;
    // These references point into the tree itself, so `steps` must not grow or shrink before the
    // comparisons are done.
    const auto& repeat = std::get<StepKind::Repeat>(steps[1].kind.data);
    const auto& test = std::get<StepKind::If>(steps[3].kind.data);
    const auto& inner = std::get<StepKind::Repeat>(test.then[1].kind.data);
    // Empty parts are skipped, as in "4..then", and the numbers follow the step number rules, so
    // "+4.then.02" reaches the second step of the branch.
    const std::vector<std::pair<const char*, const std::vector<Step>*>> cases = {
        {"", &top},
        {"2", &repeat.body},
        {"4.then", &test.then},
        {"4.else", &test.else_},
        {"4..then", &test.then},
        {"+4.then.02", &inner.body},
        {"2.then", nullptr},  // a Repeat has no branches
        {"2.1", nullptr},     // a command holds no list
        {"3", nullptr},       // nor does a Stop
        {"4", nullptr},       // the branch is missing
        {"4.Then", nullptr},  // compared exactly
        {"5", nullptr},
        {"0", nullptr},
    };
    for (const auto& [path, expected] : cases) {
        // Compares addresses, so the result must be the very list in the tree and not an equal
        // copy. The mutable walk must agree with it.
        EXPECT_EQ(find_step_list(steps, path), expected) << path;
        EXPECT_EQ(find_step_list_mut(steps, path), expected) << path;
    }
    // An empty path names the top list even when it holds no steps; null is kept for paths that
    // lead nowhere.
    std::vector<Step> none;
    EXPECT_EQ(find_step_list(none, ""), &none);
}

}  // namespace
}  // namespace calvix::ui
