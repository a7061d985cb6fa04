// ui/macro_editor/tests/command_picker_test.cpp — the picker's highlight,
// its pick in add and change mode, and its frame driven by keys and text.
#include "ui/macro_editor/command_picker.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/command_registry.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

using model::Step;
using model::StepKind;

// A command step with the given id and an empty parameter object. The ids need not name real
// commands here, because the pick tests read back only the id, the note and the flags.
Step picker_step(std::string id) {
    return Step(StepKind(StepKind::Command{std::move(id), JsonValue(nlohmann::json::object())}));
}

TEST(CommandPicker, Highlight) {
    struct Case {
        std::uint64_t from;
        std::size_t count;
        bool down, up;
        std::uint64_t to;
    };
    // The highlight stops at both ends and does not wrap: down from 4 of 5 stays at 4, the last
    // index, and up from 0 stays at 0. With no results it stays at 0 in both directions.
    const std::vector<Case> cases = {
        {0, 5, true, false, 1}, {4, 5, true, false, 4}, {0, 5, false, true, 0},
        {3, 5, false, true, 2}, {0, 0, true, false, 0}, {0, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        MacroEditorState state;
        state.picker_highlight = c.from;
        move_picker_highlight(state, c.count, c.down, c.up);
        EXPECT_EQ(state.picker_highlight, c.to) << c.from << " of " << c.count;
    }
}

TEST(CommandPicker, PickAddsAfterTheSelectionOrChangesTheTarget) {
    const std::vector<CommandMatch> results = {{"@repeat", "Repeat", ""}, {"cell.set", "Set", ""}};
    MacroEditorState state;
    for (const char* id : {"a.x", "b.x", "c.x", "d.x"})
        state.macro.steps.push_back(picker_step(id));
    state.selection = "3";
    open_command_picker(state, std::nullopt);
    // Two results have indexes 0 and 1, so 2 is the first index out of range. The refusal must
    // leave the query set, since the next pick goes through the same open picker.
    EXPECT_FALSE(apply_pick(state, results, 2));  // past the results: nothing
    EXPECT_TRUE(state.picker_query);
    ASSERT_TRUE(apply_pick(state, results, 1));
    EXPECT_FALSE(state.picker_query);
    // Paths count from 1: "3" is index 2, so the new step lands at index 3 and gets the path "4",
    // which moves d.x to index 4.
    EXPECT_EQ(state.selection, "4");
    EXPECT_EQ(std::get<StepKind::Command>(state.macro.steps[3].kind.data).id, "cell.set");

    // Change mode keeps the note and the flags; the parameters start afresh.
    Step& target = state.macro.steps[0];
    target.note = "n";
    target.breakpoint = true;
    target.enabled = false;
    open_command_picker(state, std::string("1"));
    ASSERT_TRUE(apply_pick(state, results, 1));
    EXPECT_FALSE(state.picker_target);
    // The four first steps and the one added above make five; a change must replace in place and
    // not insert.
    EXPECT_EQ(state.macro.steps.size(), 5u);
    const Step& changed = state.macro.steps[0];
    EXPECT_EQ(std::get<StepKind::Command>(changed.kind.data).id, "cell.set");
    EXPECT_EQ(changed.note, "n");
    EXPECT_TRUE(changed.breakpoint);
    EXPECT_FALSE(changed.enabled);
}

// Drives the real picker on a state the test can inspect. The draw callback captures `this`, so a
// copied or moved frame would go on drawing the state of the first object; build it where it is
// used.
struct PickerFrame : WidgetFrame {
    MacroEditorState state;
    PickerFrame() {
        draw = [this] { command_picker(context, state); };
    }
};

TEST(CommandPicker, EnterAtOncePicksARepeat) {
    PickerFrame f;
    open_command_picker(f.state, std::nullopt);
    f.frame();
    f.press(Key::Enter);
    EXPECT_FALSE(f.state.picker_query);
    ASSERT_EQ(f.state.macro.steps.size(), 1u);
    EXPECT_EQ(f.state.macro.steps[0].kind.kind(), StepKind::Kind::Repeat);
    // The list was empty and nothing was selected, so the picked step goes to the end of the top
    // level and becomes "1".
    EXPECT_EQ(f.state.selection, "1");
    EXPECT_TRUE(f.state.modified);
}

TEST(CommandPicker, TypingResetsTheHighlightAndArrowsMoveIt) {
    PickerFrame f;
    open_command_picker(f.state, std::nullopt);
    f.frame();
    f.press(Key::ArrowDown);
    f.press(Key::ArrowDown);
    // Two presses take the highlight from 0 to 2. Typing must bring it back to 0, or the Enter
    // below would look for a third match of the new query.
    EXPECT_EQ(f.state.picker_highlight, 2u);
    f.type("stop with");
    EXPECT_EQ(*f.state.picker_query, "stop with");
    EXPECT_EQ(f.state.picker_highlight, 0u);
    f.press(Key::Enter);
    ASSERT_EQ(f.state.macro.steps.size(), 1u);
    EXPECT_EQ(f.state.macro.steps[0].kind.kind(), StepKind::Kind::Stop);
}

TEST(CommandPicker, NoMatchPicksNothing) {
    PickerFrame f;
    open_command_picker(f.state, std::nullopt);
    f.state.picker_query = "zzzz-no-such";
    f.frame();
    f.press(Key::Enter);
    // A query that is still set means the picker stays open, so the user can correct the text
    // after a useless Enter.
    EXPECT_TRUE(f.state.picker_query);
    EXPECT_TRUE(f.state.macro.steps.empty());
}

}  // namespace
}  // namespace calvix::ui::test
