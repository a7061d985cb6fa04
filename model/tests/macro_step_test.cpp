// model/tests/macro_step_test.cpp — macro steps: kind and enumeration names,
// counting nested steps, and copying, comparing and destroying step trees
// far deeper than validation allows on a thread with a small stack.
#include "model/macros/macro_step.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/tests/small_stack.h"
#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

using calvix::testing::run_on_small_stack;
using testing::expect_enum_names;

Step command(std::string id) {
    return Step(StepKind::Command{std::move(id), JsonValue()});
}
Step stop(std::string message = {}) {
    return Step(StepKind::Stop{std::move(message)});
}
Step repeat(std::vector<Step> body) {
    return Step(StepKind::Repeat{"A1:A9", RepeatOf::Rows, kDefaultRepeatMax, std::move(body)});
}
Step branch(std::vector<Step> then, std::vector<Step> otherwise) {
    return Step(StepKind::If{"B2", IfOp::Gt, JsonValue(nlohmann::json(3)), std::move(then),
                             std::move(otherwise)});
}

TEST(MacroStepTest, EnumerationNames) {
    expect_enum_names<StepKind::Kind>({"command", "repeat", "if", "stop"});
    expect_enum_names<RepeatOf>({"rows", "columns"});
    expect_enum_names<IfOp>({"eq", "ne", "gt", "ge", "lt", "le", "empty", "notEmpty", "contains"});
}

TEST(MacroStepTest, DefaultsOfStepsAndKinds) {
    const Step step = repeat({});
    EXPECT_EQ(step.kind.kind(), StepKind::Kind::Repeat);
    EXPECT_TRUE(step.enabled);
    EXPECT_FALSE(step.breakpoint);
    EXPECT_EQ(step.note, "");
    const StepKind::Repeat walk;
    EXPECT_EQ(walk.of, RepeatOf::Rows);
    EXPECT_EQ(walk.max, 10000u);
    EXPECT_FALSE(StepKind::Stop{}.rollback);
    EXPECT_TRUE(StepKind::Command{}.params.is_null());
    EXPECT_TRUE(StepKind::If{}.value.is_null());
}

TEST(MacroStepTest, CountsNestedSteps) {
    // A Repeat whose body holds an If with two steps in `then` and one in
    // `else`: the If and its three steps are nested under the Repeat.
    const Step nested = repeat({branch({command("home.bold"), stop()}, {command("home.italic")})});
    EXPECT_EQ(count_macro_steps(nested), 4u);
    const std::vector<Step> list{nested};
    EXPECT_EQ(count_macro_steps(list), 5u);

    EXPECT_EQ(count_macro_steps(command("home.bold")), 0u);
    EXPECT_EQ(count_macro_steps(stop("done")), 0u);
    EXPECT_EQ(count_macro_steps(repeat({})), 0u);
    EXPECT_EQ(count_macro_steps(std::vector<Step>{}), 0u);

    // Both branches of an If count, `else` too when `then` is empty.
    EXPECT_EQ(count_macro_steps(branch({}, {stop(), stop()})), 2u);
    const std::vector<Step> mixed{command("a"), branch({repeat({stop()})}, {}), stop()};
    EXPECT_EQ(count_macro_steps(mixed), 5u);
}

TEST(MacroStepTest, CopiesAreCountedStepByStepAndMovesAreNot) {
    Step tree = repeat({branch({command("home.bold")}, {stop("x")}), command("home.italic")});
    std::uint64_t before = steps_copied_on_this_thread();
    const Step copy = tree;
    EXPECT_EQ(steps_copied_on_this_thread() - before, 5u);  // the tree and its four steps
    before = steps_copied_on_this_thread();
    Step assigned = stop();
    assigned = copy;
    EXPECT_EQ(steps_copied_on_this_thread() - before, 5u);
    before = steps_copied_on_this_thread();
    Step moved = std::move(tree);
    assigned = std::move(moved);
    EXPECT_EQ(steps_copied_on_this_thread() - before, 0u);
}

TEST(MacroStepTest, CopiesAreDeepAndCompareByContent) {
    const Step original =
        repeat({branch({command("home.bold")}, {stop("x")}), command("home.italic")});
    Step copy = original;
    EXPECT_EQ(copy, original);

    // Changing a nested step of the copy leaves the original alone.
    auto& inner =
        std::get<StepKind::If>(std::get<StepKind::Repeat>(copy.kind.data).body[0].kind.data);
    inner.else_[0].note = "changed";
    EXPECT_NE(copy, original);
    EXPECT_EQ(
        std::get<StepKind::If>(std::get<StepKind::Repeat>(original.kind.data).body[0].kind.data)
            .else_[0]
            .note,
        "");

    // Each difference a shallow look could miss: a nested list's length, a
    // kind's own field, the step flags, the JSON value.
    const auto differs = [&original](const std::function<void(Step&)>& change) {
        Step other = original;
        change(other);
        return other != original;
    };
    auto body = [](Step& s) -> std::vector<Step>& {
        return std::get<StepKind::Repeat>(s.kind.data).body;
    };
    auto test = [&body](Step& s) -> StepKind::If& {
        return std::get<StepKind::If>(body(s)[0].kind.data);
    };
    EXPECT_TRUE(differs([&](Step& s) { body(s).push_back(stop()); }));
    EXPECT_TRUE(differs([&](Step& s) { test(s).then.clear(); }));
    EXPECT_TRUE(differs([&](Step& s) { test(s).else_.push_back(stop()); }));
    EXPECT_TRUE(
        differs([&](Step& s) { std::get<StepKind::Repeat>(s.kind.data).of = RepeatOf::Columns; }));
    EXPECT_TRUE(differs([&](Step& s) { std::get<StepKind::Repeat>(s.kind.data).max = 5; }));
    EXPECT_TRUE(differs([&](Step& s) { test(s).op = IfOp::Ge; }));
    EXPECT_TRUE(differs([&](Step& s) { test(s).value = JsonValue(nlohmann::json("3")); }));
    EXPECT_TRUE(differs([&](Step& s) { body(s)[1].enabled = false; }));
    EXPECT_TRUE(differs([&](Step& s) { body(s)[1].breakpoint = true; }));
    EXPECT_TRUE(differs([&](Step& s) { body(s)[1] = stop(); }));
    // Equal JSON built separately is equal.
    EXPECT_FALSE(differs([&](Step& s) { test(s).value = JsonValue(nlohmann::json(3)); }));

    // Assigning a copy over a step replaces its whole tree.
    Step target = stop("old");
    target = original;
    EXPECT_EQ(target, original);
    target = command("x");
    EXPECT_EQ(target, command("x"));
}

// Repeat and If steps alternating `depth` levels deep, each level also
// holding a Stop, with a Command at the bottom; built without recursion.
Step deep_chain(int depth) {
    Step root = repeat({});
    std::vector<Step>* list = &std::get<StepKind::Repeat>(root.kind.data).body;
    for (int level = 1; level < depth; ++level) {
        list->push_back(level % 2 ? branch({}, {}) : repeat({}));
        list->push_back(stop());
        Step& added = (*list)[list->size() - 2];
        list = level % 2 ? &std::get<StepKind::If>(added.kind.data).else_
                         : &std::get<StepKind::Repeat>(added.kind.data).body;
    }
    list->push_back(command("home.bold"));
    return root;
}

TEST(MacroStepTest, DeepTreesNeverRecurse) {
    constexpr int kDepth = 20000;
    run_on_small_stack([] {
        Step chain = deep_chain(kDepth);
        // Each level below the top adds its Repeat or If and a Stop; the
        // Command at the bottom adds one.
        EXPECT_EQ(count_macro_steps(chain), std::uint64_t(2 * (kDepth - 1) + 1));
        Step copy = chain;
        EXPECT_EQ(copy, chain);
        Step other = deep_chain(kDepth);
        EXPECT_EQ(other, chain);
        copy = stop();  // the old tree goes here
        EXPECT_NE(copy, chain);
        std::vector<Step> list;
        list.push_back(std::move(chain));
        list.push_back(std::move(other));
        EXPECT_EQ(count_macro_steps(list), std::uint64_t(2 * (2 * (kDepth - 1) + 2)));
    });  // `list` dies here with both trees
}

}  // namespace
}  // namespace calvix::model
