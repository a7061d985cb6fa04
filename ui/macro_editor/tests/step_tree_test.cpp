// ui/macro_editor/tests/step_tree_test.cpp — display rows, moves within a
// list, and the selection after Duplicate, Delete and an added step.
#include "ui/macro_editor/step_tree.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/panes/macro_step_paths.h"

namespace calvix::ui {
namespace {

using model::Step;
using model::StepKind;

// These tests pin how step paths such as "3.then.1" behave when a macro's step tree is listed,
// copied, moved or edited. Most of them start from the small tree built by tree(), whose command
// ids serve as name tags, so a test can tell by id which step ended up where. The listing, cloning
// and moving tests work on a bare vector of steps. The editing tests wrap the same tree in a
// MacroEditorState and also check its selection, its modified flag and its step errors. Paths
// count from 1, while the indices handed to the functions count from 0.
Step id_step(std::string id) {
    return Step(StepKind(StepKind::Command{std::move(id), JsonValue(nlohmann::json::object())}));
}

// Precondition: the step is a command. std::get throws std::bad_variant_access for a Repeat or an
// If, so call it only on steps made by id_step or known to be commands.
std::string id_of(const Step& step) {
    return std::get<StepKind::Command>(step.kind.data).id;
}

// 1 a, 2 Repeat [b, c], 3 If then [d] else [], 4 e
std::vector<Step> tree() {
    // Paths in the tests below depend on this exact shape. The If's else branch stays empty on
    // purpose: it provides a label row without children and makes "3.else.1" a path to nothing
    // until a step is inserted there.
    std::vector<Step> steps;
    steps.push_back(id_step("a"));
    StepKind::Repeat repeat;
    repeat.over = "A1:A3";
    repeat.body.push_back(id_step("b"));
    repeat.body.push_back(id_step("c"));
    steps.emplace_back(StepKind(std::move(repeat)));
    StepKind::If test;
    test.cell = "B1";
    test.then.push_back(id_step("d"));
    steps.emplace_back(StepKind(std::move(test)));
    steps.push_back(id_step("e"));
    return steps;
}

// The index is zero-based and the path is one-based, so index 1 under "3" gives "3.2". An empty
// parent means the top level and adds no leading dot.
TEST(StepTree, ChildPaths) {
    EXPECT_EQ(child_step_path("", 0), "1");
    EXPECT_EQ(child_step_path("3", 1), "3.2");
    EXPECT_EQ(child_step_path("3.then", 0), "3.then.1");
}

TEST(StepTree, RowsInTreeOrderWithBothLabels) {
    std::vector<StepRow> rows;
    step_rows(tree(), "", 0, rows);
    // Each row reads path, parent list, index in that list, depth, label. A branch takes a row of
    // its own one level below its If, so d sits at depth 2 although only one step encloses it. The
    // empty Else is still listed, which leaves a row to select when adding its first step.
    const std::vector<StepRow> want = {
        {"1", "", 0, 0, std::nullopt},
        {"2", "", 1, 0, std::nullopt},
        {"2.1", "2", 0, 1, std::nullopt},
        {"2.2", "2", 1, 1, std::nullopt},
        {"3", "", 2, 0, std::nullopt},
        {"3.then", "3", 0, 1, "Then"},
        {"3.then.1", "3.then", 0, 2, std::nullopt},
        {"3.else", "3", 0, 1, "Else"},
        {"4", "", 3, 0, std::nullopt},
    };
    EXPECT_EQ(rows, want);
}

// The prefix has to carry through both kinds of nesting: the If is "2.1" at depth 1, its labels
// are at depth 2 and x is at depth 3. The sixth row is the label of the empty else branch.
TEST(StepTree, RowsOfAnIfInsideARepeat) {
    StepKind::If test;
    test.cell = "A1";
    test.then.push_back(id_step("x"));
    StepKind::Repeat repeat;
    repeat.body.emplace_back(StepKind(std::move(test)));
    std::vector<Step> steps;
    steps.push_back(id_step("a"));
    steps.emplace_back(StepKind(std::move(repeat)));
    std::vector<StepRow> rows;
    step_rows(steps, "", 0, rows);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].path, "2.1");
    EXPECT_EQ(rows[2].depth, 1u);
    EXPECT_EQ(rows[3].path, "2.1.then");
    EXPECT_EQ(rows[3].depth, 2u);
    EXPECT_EQ(rows[4].path, "2.1.then.1");
    EXPECT_EQ(rows[4].depth, 3u);
    EXPECT_EQ(rows[5].path, "2.1.else");
}

TEST(StepTree, DeepNestingStopsListingAtDepthSeventeen) {
    // 40 nested Repeats: rows for depths 0..16 only, and no stack overflow
    // for a tree far deeper than that.
    Step inner = id_step("leaf");
    // Builds from the inside out: each pass moves the tree so far into a new Repeat's body, then
    // assigns that Repeat back to inner, which gives the moved-from variable a value again.
    for (int i = 0; i < 40; ++i) {
        StepKind::Repeat repeat;
        repeat.body.push_back(std::move(inner));
        inner = Step(StepKind(std::move(repeat)));
    }
    std::vector<Step> steps;
    steps.push_back(std::move(inner));
    std::vector<StepRow> rows;
    step_rows(steps, "", 0, rows);
    // A chain has one step per level, so the row count equals the number of levels listed, and the
    // last row's depth is one less because depth starts at 0.
    ASSERT_EQ(rows.size(), kStepRowDepthLimit);
    EXPECT_EQ(rows.back().depth, kStepRowDepthLimit - 1);
}

TEST(StepTree, CloneCopiesNestedListsAndFlags) {
    std::vector<Step> steps = tree();
    // The flags and the note are set before cloning so that the whole-step comparison covers them
    // as well as the nested body.
    steps[1].breakpoint = true;
    steps[1].enabled = false;
    steps[1].note = "loop";
    const std::optional<Step> copy = clone_step_at(steps, "2");
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, steps[1]);
    EXPECT_EQ(id_of(*clone_step_at(steps, "3.then.1")), "d");
    // Each path fails for its own reason: "5" and "2.3" are one past the end of their lists,
    // "3.else.1" points into an empty branch, "3.then" names a branch and not a step, "" names the
    // top-level list, and "0" is below the first number.
    for (const char* stale : {"5", "2.3", "3.else.1", "3.then", "", "0"})
        EXPECT_FALSE(clone_step_at(steps, stale)) << stale;
}

TEST(StepTree, MovesWithinTheList) {
    struct Case {
        // Both are zero-based. The target is a gap counted before the step is taken out, so moving
        // b from 1 to 4 puts it in front of e at old index 4; with b gone that is index 3, hence
        // path "4".
        std::uint64_t from, to;
        std::optional<std::string> path;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {2, 0, "1", {"c", "a", "b", "d", "e"}},           // third to the top
        {0, 5, "5", {"b", "c", "d", "e", "a"}},           // first to the end
        {1, 4, "4", {"a", "c", "d", "b", "e"}},           // down: lands before the old 5th
        {3, 99, "5", {"a", "b", "c", "e", "d"}},          // past the end clamps
        {5, 0, std::nullopt, {"a", "b", "c", "d", "e"}},  // no such step
    };
    for (const Case& c : cases) {
        std::vector<Step> steps;
        // The list is rebuilt for each case because a move changes it in place.
        for (const char* id : {"a", "b", "c", "d", "e"}) steps.push_back(id_step(id));
        EXPECT_EQ(move_step_within_list(steps, "", c.from, c.to), c.path) << c.from << "→" << c.to;
        std::vector<std::string> order;
        for (const Step& s : steps) order.push_back(id_of(s));
        EXPECT_EQ(order, c.order) << c.from << "→" << c.to;
    }
}

TEST(StepTree, MoveStaysInsideItsOwnList) {
    std::vector<Step> steps = tree();
    // The indices count within list "2", so c moves in front of b and gets path "2.1". The top
    // level must keep its four steps.
    EXPECT_EQ(move_step_within_list(steps, "2", 1, 0), "2.1");
    const auto& body = std::get<StepKind::Repeat>(steps[1].kind.data).body;
    EXPECT_EQ(id_of(body[0]), "c");
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_FALSE(move_step_within_list(steps, "1", 0, 0));  // a command holds no list
    EXPECT_FALSE(move_step_within_list(steps, "3", 0, 0));  // an If needs its branch
}

MacroEditorState editor_with(std::optional<std::string> selection) {
    MacroEditorState state;
    state.macro.steps = tree();
    state.selection = std::move(selection);
    // The error is seeded on an unrelated step so that both outcomes show: a successful edit must
    // clear the list, and a refused one must leave this entry in place.
    state.step_errors = {{"4", "elsewhere"}};
    return state;
}

TEST(StepTree, SelectionAfterDuplicateAndDelete) {
    struct Case {
        const char* name;
        bool duplicate;
        std::optional<std::string> before;
        std::optional<std::string> after;
    };
    // A duplicate selects the copy, which lands right after its source. A delete keeps the same
    // path if a step moves up into it, else falls back to the previous step, and in an emptied
    // branch to the branch label.
    const std::vector<Case> cases = {
        {"duplicate 2.1", true, "2.1", "2.2"},
        {"duplicate a Repeat", true, "2", "3"},
        {"delete the first", false, "1", "1"},
        {"delete the last", false, "4", "3"},
        {"delete inside a body", false, "2.2", "2.1"},
        {"delete a branch's only step", false, "3.then.1", "3.then"},
    };
    for (const Case& c : cases) {
        MacroEditorState state = editor_with(c.before);
        EXPECT_TRUE(c.duplicate ? duplicate_selected_step(state) : delete_selected_step(state))
            << c.name;
        EXPECT_EQ(state.selection, c.after) << c.name;
        EXPECT_TRUE(state.modified) << c.name;
        EXPECT_TRUE(state.step_errors.empty()) << c.name;
    }
}

TEST(StepTree, DuplicateCopiesTheWholeStepAndShiftsTheRest) {
    MacroEditorState state = editor_with("2.1");
    ASSERT_TRUE(duplicate_selected_step(state));
    const auto& body = std::get<StepKind::Repeat>(state.macro.steps[1].kind.data).body;
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(id_of(body[0]), "b");
    // The second b is the inserted copy; c has moved from "2.2" to "2.3".
    EXPECT_EQ(id_of(body[1]), "b");
    EXPECT_EQ(id_of(body[2]), "c");
}

TEST(StepTree, DeletingAListsLastStepSelectsItsOwner) {
    // Emptying a Repeat's body selects the Repeat; emptying the top level
    // leaves no selection.
    MacroEditorState state;
    StepKind::Repeat repeat;
    repeat.body.push_back(id_step("x"));
    state.macro.steps.emplace_back(StepKind(std::move(repeat)));
    state.selection = "1.1";
    ASSERT_TRUE(delete_selected_step(state));
    EXPECT_EQ(state.selection, "1");
    // Relies on the selection left by the first delete: "1" is now the emptied Repeat, so this
    // call removes the last top-level step.
    ASSERT_TRUE(delete_selected_step(state));
    EXPECT_EQ(state.selection, std::nullopt);
    EXPECT_TRUE(state.macro.steps.empty());
}

TEST(StepTree, StaleOrLabelSelectionsChangeNothing) {
    for (const char* selection : {"9", "2.7", "3.then", "3.else.1", "abc"}) {
        MacroEditorState state = editor_with(std::string(selection));
        // Copied up front so the tree can be compared after both refused calls, which run on the
        // same state.
        const std::vector<Step> before = state.macro.steps;
        EXPECT_FALSE(duplicate_selected_step(state)) << selection;
        EXPECT_FALSE(delete_selected_step(state)) << selection;
        EXPECT_EQ(state.macro.steps, before) << selection;
        EXPECT_EQ(state.selection, selection);
        EXPECT_FALSE(state.modified) << selection;
        EXPECT_EQ(state.step_errors.size(), 1u) << selection;
    }
    MacroEditorState none = editor_with(std::nullopt);
    EXPECT_FALSE(has_step_selection(none));
    // A branch label is a valid selection but not a step, so the step actions stay disabled for
    // it.
    EXPECT_FALSE(has_step_selection(editor_with("3.then")));
    EXPECT_TRUE(has_step_selection(editor_with("9")));  // enabling does not check existence
}

TEST(StepTree, WhereAPickedStepGoes) {
    struct Case {
        std::optional<std::string> selection;
        std::optional<std::string> placed;  // the new selection; none when refused
    };
    const std::vector<Case> cases = {
        {std::nullopt, "5"},     // end of the top level
        {"2", "2.3"},            // a Repeat: end of its body
        {"2.1", "2.2"},          // right after the selected step
        {"3.else", "3.else.1"},  // a branch label: end of that branch
        {"1", "2"},
        {"4.then", std::nullopt},  // names no list any more
    };
    for (const Case& c : cases) {
        MacroEditorState state = editor_with(c.selection);
        // Any nonzero value works here: it makes the reset to 0 after a successful insert visible.
        state.detail_mode = 2;
        const bool placed = insert_picked_step(state, id_step("new"));
        EXPECT_EQ(placed, c.placed.has_value()) << c.selection.value_or("none");
        if (!c.placed) {
            EXPECT_EQ(state.macro.steps, tree());
            continue;
        }
        EXPECT_EQ(state.selection, c.placed);
        const std::optional<Step> step = clone_step_at(state.macro.steps, *c.placed);
        // Must hold before the optional is dereferenced on the next line; on failure the assertion
        // leaves the test.
        ASSERT_TRUE(step);
        EXPECT_EQ(id_of(*step), "new");
        EXPECT_EQ(state.detail_mode, 0);
        EXPECT_TRUE(state.step_errors.empty());
        EXPECT_TRUE(state.modified);
    }
}

TEST(StepTree, ReplacingAKindKeepsNoteAndFlags) {
    MacroEditorState state = editor_with("1");
    state.macro.steps[0].note = "keep";
    state.macro.steps[0].breakpoint = true;
    state.macro.steps[0].enabled = false;
    // Only the kind is taken from the step passed in. Note, breakpoint and enabled stay with the
    // step at the path, so they are set beforehand to be recognisable.
    ASSERT_TRUE(replace_step_kind(state, "1", id_step("home.bold")));
    const Step& step = state.macro.steps[0];
    EXPECT_EQ(id_of(step), "home.bold");
    EXPECT_EQ(step.note, "keep");
    EXPECT_TRUE(step.breakpoint);
    EXPECT_FALSE(step.enabled);
    EXPECT_TRUE(state.modified);
    MacroEditorState stale = editor_with("1");
    // The tree has four top-level steps, so "7" finds nothing, and a refused replacement must not
    // mark the macro as modified.
    EXPECT_FALSE(replace_step_kind(stale, "7", id_step("home.bold")));
    EXPECT_FALSE(stale.modified);
}

}  // namespace
}  // namespace calvix::ui
