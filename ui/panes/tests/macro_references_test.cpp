// Reference texts reaching the edited macro: set_reference on every kind of
// target, and the step-parameter reference field drawn headless, typed into
// and fed by grid selections.
#include "ui/panes/macro_references.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/panes/macro_panes.h"
#include "ui/panes/reference_box.h"

namespace calvix::ui::test {
namespace {

using model::Step;
using model::StepKind;

// 1 command {"range": 5, "title": "x"}, 2 Repeat over "A1:A3", 3 If on
// "B1" with then [command with no object of parameters], 4 Stop.
MacroEditorState editor() {
    MacroEditorState state;
    state.macro = model::Macro::named("Tidy");
    state.macro.steps.emplace_back(
        StepKind(StepKind::Command{"home.bold", JsonValue(Json{{"range", 5}, {"title", "x"}})}));
    StepKind::Repeat repeat;
    repeat.over = "A1:A3";
    state.macro.steps.emplace_back(StepKind(std::move(repeat)));
    StepKind::If test;
    test.cell = "B1";
    test.then.emplace_back(StepKind(StepKind::Command{"home.italic", JsonValue(Json::array())}));
    state.macro.steps.emplace_back(StepKind(std::move(test)));
    state.macro.steps.emplace_back(StepKind(StepKind::Stop{"done", false}));
    return state;
}

// Returns a reference into `state`, valid only as long as its first step stays in place. std::get
// throws if that step is not a command.
const Json& params(const MacroEditorState& state) {
    return std::get<StepKind::Command>(state.macro.steps[0].kind.data).params.get();
}

// The cases share one state and run in order, so a row can depend on the one before: the first
// turns the number 5 into the string "5" and reports a change, the second finds "5" already there
// and reports none. "3.then" names a list and not a step, so it changes nothing.
TEST(SetReference, StepTargets) {
    struct Case {
        const char* target;
        const char* param;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"1", "range", true},  // a number becomes the string, even with equal text
        {"1", "range", false},      {"1", "anchor", true},  // a new member
        {"2", "over", true},        {"2", "over", false},
        {"2", "cell", false},       {"3", "cell", true},
        {"3", "over", false},       {"3.then.1", "range", false},  // parameters that are no object
        {"4", "range", false},      {"5", "range", false},
        {"3.then", "range", false}, {"", "range", false},
    };
    MacroEditorState state = editor();
    for (const Case& c : cases)
        EXPECT_EQ(set_reference(state, c.target, c.param, "5"), c.changed)
            << c.target << " " << c.param;
    // The new member stands beside the old ones, and "title" keeps its value.
    EXPECT_EQ(params(state), (Json{{"anchor", "5"}, {"range", "5"}, {"title", "x"}}));
    EXPECT_EQ(std::get<StepKind::Repeat>(state.macro.steps[1].kind.data).over, "5");
    EXPECT_EQ(std::get<StepKind::If>(state.macro.steps[2].kind.data).cell, "5");
    // The refused write must leave the array as it was, not turn it into an object.
    EXPECT_EQ(std::get<StepKind::Command>(
                  std::get<StepKind::If>(state.macro.steps[2].kind.data).then[0].kind.data)
                  .params.get(),
              Json::array());
}

// The text is trimmed before it is compared and stored, so "  $D$2 " followed by "$D$2" counts as
// no change. A text of blanks alone removes the anchor, and doing so twice reports a change only
// the first time.
TEST(SetReference, OutputAnchorIsTrimmedAndBlanksClearIt) {
    MacroEditorState state = editor();
    EXPECT_TRUE(set_reference(state, "@output", "anchor", "  $D$2 "));
    EXPECT_EQ(state.macro.output.anchor, "$D$2");
    EXPECT_FALSE(set_reference(state, "@output", "anchor", "$D$2"));
    EXPECT_TRUE(set_reference(state, "@output", "anchor", " \t "));
    EXPECT_EQ(state.macro.output.anchor, std::nullopt);
    EXPECT_FALSE(set_reference(state, "@output", "anchor", " \t "));
}

TEST(SetReference, ExampleMovesADefaultOnlyWhenOneIsSet) {
    MacroEditorState state = editor();
    state.macro.inputs.push_back(model::NamedInput{});
    EXPECT_TRUE(set_reference(state, "@example", "example", "A1:B2"));
    EXPECT_EQ(state.example, "A1:B2");
    EXPECT_EQ(state.macro.inputs[0].defaultRef, std::nullopt);
    state.macro.inputs[0].defaultRef = "C1";
    // The result tells whether the example text changed, not the input's default. The text is
    // already "A1:B2", so this returns false although the default moves from C1 to A1:B2.
    EXPECT_FALSE(set_reference(state, "@example", "example", "A1:B2"));
    EXPECT_EQ(state.macro.inputs[0].defaultRef, "A1:B2");
}

// Draws the reference field for the `over` of step 2 on each frame. `fields` holds the text being
// edited under "ref:2:over" and `state` holds the macro; both live across frames, so a test can
// check what the box shows and what reached the macro separately.
struct FieldFixture : BarFixture {
    MacroEditorState state = editor();
    Json fields = Json::object();
    std::string owner = "2";
    ImVec2 min, max;

    FieldFixture() {
        draw = [this] {
            macro_reference_cell(context, state, MacroStepInputs{*app.engine, fields, owner},
                                 "over", "A1:A3");
            // Must directly follow the field, since these calls give the rectangle of the last
            // item drawn.
            min = ImGui::GetItemRectMin();
            max = ImGui::GetItemRectMax();
        };
        frames(2);
    }
    // Ten pixels in from the left lies in the text part; the collapse button sits at the right
    // end, where button_point aims.
    ImVec2 field_point() const { return {min.x + 10, (min.y + max.y) * 0.5f}; }
    ImVec2 button_point() const { return {max.x - 11, (min.y + max.y) * 0.5f}; }
    // The "?" tells a field that was never stored from one that is empty.
    std::string text() const { return fields.value("ref:2:over", std::string("?")); }
    std::string over() const {
        return std::get<StepKind::Repeat>(state.macro.steps[1].kind.data).over;
    }
    // Writes the selection straight into the active document, then draws one frame, in which the
    // field can notice the change.
    void select(RangeRef range) {
        (*app.engine->active_document())->selection =
            engine::Selection{{range}, range.start, range.start};
        frame();
    }
};

TEST(MacroReferenceField, StartsWithTheValueAndTypingReachesTheMacro) {
    FieldFixture f;
    EXPECT_EQ(f.text(), "A1:A3");
    // Drawing the field stores its starting text but must not mark the macro as edited.
    EXPECT_FALSE(f.state.modified);
    f.click(f.field_point());
    ASSERT_EQ(f.state.ref_boxes.active, "ref:2:over");
    EXPECT_TRUE(f.state.ref_boxes.active_drawn);
    // Moves the caret to the end, wherever the click put it, so that "9" turns A1:A3 into A1:A39.
    f.keys(Key::End);
    f.settle({toolkit::TextEvent{"9"}});
    EXPECT_EQ(f.text(), "A1:A39");
    EXPECT_EQ(f.over(), "A1:A39");
    EXPECT_TRUE(f.state.modified);
}

TEST(MacroReferenceField, AnActiveBoxFollowsTheGridUnlessItIsBeingTypedIn) {
    FieldFixture f;
    // Active but without the keyboard: a new selection is written.
    activate_reference_box(*f.app.engine, f.state.ref_boxes, "ref:2:over");
    f.frame();
    EXPECT_EQ(f.text(), "A1:A3");  // the selection did not change yet
    // Cells are row and column counted from 0, so {0, 0} to {2, 1} is written as $A$1:$B$3, with
    // absolute references.
    f.select({{0, 0}, {2, 1}});
    EXPECT_EQ(f.text(), "$A$1:$B$3");
    EXPECT_EQ(f.over(), "$A$1:$B$3");
    f.select({{4, 2}, {4, 2}});
    EXPECT_EQ(f.text(), "$C$5");

    // Typing in the box: selections leave the text alone.
    f.click(f.field_point());
    f.settle({toolkit::TextEvent{"!"}});
    // Remembered instead of spelled out, because the place of the "!" depends on where the click
    // put the caret.
    const std::string typed = f.text();
    f.select({{6, 6}, {6, 6}});
    EXPECT_EQ(f.text(), typed);
    // Focus elsewhere: the next change is written.
    f.click(ImVec2(700, 600));
    // The box has lost the keyboard but is still the active one, so it follows the grid again.
    f.select({{7, 7}, {7, 7}});
    EXPECT_EQ(f.text(), "$H$8");
}

// A selection made while a run is present is held back, not lost. Once the run is gone, the next
// frame writes it without the selection changing again.
TEST(MacroReferenceField, DuringADebugRunSelectionsDoNotFlowIn) {
    FieldFixture f;
    activate_reference_box(*f.app.engine, f.state.ref_boxes, "ref:2:over");
    f.app.engine->macro_run = engine::MacroRun{};
    f.select({{0, 0}, {2, 1}});
    EXPECT_EQ(f.text(), "A1:A3");
    f.app.engine->macro_run.reset();
    f.frame();
    EXPECT_EQ(f.text(), "$A$1:$B$3");
}

TEST(MacroReferenceField, CollapseMakesTheBoxActiveAndExpandKeepsIt) {
    FieldFixture f;
    // Another box is active at first, so the check below shows that collapsing took over the
    // active place.
    f.state.ref_boxes.active = "ref:@output:anchor";
    f.click(f.button_point());
    EXPECT_EQ(f.state.ref_boxes.collapsed, "ref:2:over");
    EXPECT_EQ(f.state.ref_boxes.active, "ref:2:over");
    // Leaves time between the two clicks so that they are not taken for a double click.
    f.frames_apart();
    f.click(f.button_point());
    EXPECT_EQ(f.state.ref_boxes.collapsed, std::nullopt);
    EXPECT_EQ(f.state.ref_boxes.active, "ref:2:over");
}

}  // namespace
}  // namespace calvix::ui::test
