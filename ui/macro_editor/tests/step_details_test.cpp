// ui/macro_editor/tests/step_details_test.cpp — the selected step's pane:
// its hints, the condition texts, the parameter write-back, the reference
// texts written from the field map, and the pane itself clicked and typed
// into by its widgets' places in headless frames.
#include "ui/macro_editor/step_details.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/macro_editor/app_macro_editor_services.h"
#include "ui/widgets/icon_painter.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

using model::Step;
using model::StepKind;
using nlohmann::json;

// The JSON goes in as given, so a test can pass null or a non-object and see how the pane copes
// with it.
Step command(std::string id, json params) {
    return Step(StepKind(StepKind::Command{std::move(id), JsonValue(std::move(params))}));
}

// Step paths count from one, so a selection of "1" names steps[0]. Passing std::nullopt leaves
// nothing selected.
MacroEditorState editor_with(std::vector<Step> steps, std::optional<std::string> selection) {
    MacroEditorState state;
    state.document = 1;
    state.macro = model::Macro::named("Fill");
    state.macro.steps = std::move(steps);
    state.selection = std::move(selection);
    return state;
}

// The condition's op stays at its default, which TypedConditionValues expects to be Eq. The nested
// step makes "1.then.1" a real path whenever this If is the first step.
Step if_step() {
    StepKind::If test;
    test.cell = "A1";
    test.value = JsonValue(json(5.0));
    test.then.push_back(command("cell.set", {{"cell", "B2"}}));
    return Step(StepKind(std::move(test)));
}

// The index counts from zero while paths count from one: params_of(s, 0) reads the step at path
// "1". The step must be a Command, or std::get throws. The reference points into the state, so it
// must not be kept across a change to the steps.
const json& params_of(const MacroEditorState& s, std::size_t i) {
    return std::get<StepKind::Command>(s.macro.steps[i].kind.data).params.get();
}

TEST(StepDetails, HintsWithoutAStep) {
    EXPECT_EQ(no_step_hint(std::nullopt), "Select a step to see its settings.");
    // The hint takes only the path and no state, so the branch has to be told from the path's
    // ending.
    EXPECT_EQ(no_step_hint("4.then"),
              "Steps here run when the If is true. Add Step puts a step in this branch.");
    EXPECT_EQ(no_step_hint("4.else"),
              "Steps here run when the If is false. Add Step puts a step in this branch.");
}

TEST(StepDetails, ConditionTexts) {
    // The labels are found by position. Adding one before index 6 shifts "is empty" and has to be
    // matched wherever an index is turned into an operator.
    EXPECT_EQ(condition_labels().size(), 9u);
    EXPECT_EQ(condition_labels()[6], "is empty");
    // These two operators look at the cell alone, so the pane has no value to ask for. Contains
    // stands for the operators that compare with something.
    EXPECT_FALSE(condition_takes_value(model::IfOp::Empty));
    EXPECT_FALSE(condition_takes_value(model::IfOp::NotEmpty));
    EXPECT_TRUE(condition_takes_value(model::IfOp::Contains));
    // A string shows without quotes and null shows as nothing, while the other values show as
    // compact JSON. So the text "5" and the number 5 look the same here.
    const std::vector<std::pair<json, std::string>> cases = {
        {json(), ""},
        {json("text"), "text"},
        {json(5), "5"},
        {json(2.5), "2.5"},
        {json(true), "true"},
        {json::array({1, "a"}), "[1,\"a\"]"},
        {json{{"k", 1}}, "{\"k\":1}"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(condition_value_text(value), text);
}

TEST(StepDetails, KindTitles) {
    // An id without a title of its own shows as the id, so a step with an unknown command can
    // still be told apart.
    EXPECT_EQ(step_kind_title(command("no.suchCommand", json::object())), "no.suchCommand");
    EXPECT_EQ(step_kind_title(if_step()), "If");
    EXPECT_EQ(step_kind_title(Step(StepKind(StepKind::Stop{}))), "Stop");
}

TEST(StepDetails, ParameterEditsWriteOnlyIntoACommandStillThere) {
    // The first step starts with null params. The second is an If, which gives the later
    // stale-path checks a path that exists but holds no command.
    MacroEditorState s = editor_with({command("cell.set", json()), if_step()}, "1");
    // Params that are no object become an empty one without a change.
    apply_parameter_edits(s, "1", {});
    EXPECT_EQ(params_of(s, 0), json::object());
    EXPECT_FALSE(s.modified);

    // The first member of an edit sets a key and the second names a key to remove; either may be
    // absent. Each set merges into what is there: after the cell and then the value, both keys
    // remain.
    apply_parameter_edits(s, "1", {std::pair{std::string("cell"), json("B2")}, std::nullopt});
    apply_parameter_edits(s, "1", {std::pair{std::string("value"), json(3)}, std::nullopt});
    EXPECT_EQ(params_of(s, 0), (json{{"cell", "B2"}, {"value", 3}}));
    EXPECT_TRUE(s.modified);
    apply_parameter_edits(s, "1", {std::nullopt, std::string("cell")});
    EXPECT_EQ(params_of(s, 0), (json{{"value", 3}}));

    // A stale path or another kind takes nothing.
    s.modified = false;
    // The flag is cleared before the copy, since the edits above set it. Path "2" exists but is an
    // If, and "9" lies past the end of the two steps; both must leave the steps equal to this
    // copy.
    const MacroEditorState before = s;
    apply_parameter_edits(s, "2", {std::pair{std::string("x"), json(1)}, std::nullopt});
    apply_parameter_edits(s, "9", {std::pair{std::string("x"), json(1)}, std::nullopt});
    EXPECT_EQ(s.macro.steps, before.macro.steps);
    EXPECT_FALSE(s.modified);
}

TEST(StepDetails, FlagsOfARemovedStepChangeNothing) {
    MacroEditorState s = editor_with({command("cell.set", json::object())}, "1");
    // The last two arguments are enabled and breakpoint, in that order. With a single step, "2"
    // names nothing, so the call returns false and leaves the modified flag alone.
    EXPECT_FALSE(write_step_flags(s, "2", false, true));
    EXPECT_FALSE(s.modified);
    EXPECT_TRUE(write_step_flags(s, "1", false, true));
    EXPECT_FALSE(s.macro.steps[0].enabled);
    EXPECT_TRUE(s.macro.steps[0].breakpoint);
    EXPECT_TRUE(s.modified);
}

TEST(StepDetails, FieldMapTextsReachTheirTargets) {
    // The range starts as the number 7 to show that a reference text replaces a value of another
    // type.
    MacroEditorState s = editor_with({if_step(), command("sort.range", {{"range", 7}})}, "1");
    // A key reads as ref, the step's path, then the field's name. "1.then.1" reaches into the
    // branch of the If, and "@example" leads to the state's own example instead of a step. An If
    // has no "over" and "noColon" has no path, so those two must pass without harm.
    const json fields = {{"ref:1:cell", "C9"},
                         {"ref:1.then.1:cell", "D4"},
                         {"ref:2:range", "A1:B5"},
                         {"ref:@example:example", "E1:E9"},
                         {"ref:2:range:extra", "Z1"},
                         {"ref:1:over", "A1:A3"},
                         {"noColon", "x"}};
    for (const auto& [key, value] : fields.items()) write_collapsed_reference(s, fields, key);
    const auto& test = std::get<StepKind::If>(s.macro.steps[0].kind.data);
    EXPECT_EQ(test.cell, "C9");
    EXPECT_EQ(std::get<StepKind::Command>(test.then[0].kind.data).params.get()["cell"], "D4");
    // The number becomes the text; a key's third colon belongs to the name.
    EXPECT_EQ(params_of(s, 1), (json{{"range", "A1:B5"}, {"range:extra", "Z1"}}));
    EXPECT_EQ(s.example, "E1:E9");
    EXPECT_TRUE(s.modified);

    // Writing the same texts again is no change.
    s.modified = false;
    // The first pass set the modified flag, so it is cleared before this one. A write has to
    // compare with what is stored before it marks the macro as modified; the "over" entry, which
    // has no place to go, must not mark it either.
    for (const auto& [key, value] : fields.items()) write_collapsed_reference(s, fields, key);
    EXPECT_FALSE(s.modified);
}

TEST(StepDetails, StepTextsGoWhileTheBoxesOfExampleAndOutputStay) {
    // A path is a position, so a text kept under "1" would show up on whichever step sits there
    // next. Keys under "@" name no position and can outlive a change of steps, and "other" lacks
    // the prefixes of a step's field.
    json fields = {{"ref:1:cell", "A1"},
                   {"json:2:list", "[1"},
                   {"ref:@example:example", "B1"},
                   {"ref:@output:anchor", "C1"},
                   {"other", 1}};
    drop_step_field_texts(fields);
    EXPECT_EQ(fields,
              (json{{"ref:@example:example", "B1"}, {"ref:@output:anchor", "C1"}, {"other", 1}}));
}

// The pane in headless frames, with an App for its reference boxes.
struct Pane : ::testing::Test {
    AppFixture app;
    // This is built from the app above it, so the order of these members matters: app has to be
    // declared first.
    AppMacroEditorServices services{app.app};
    WidgetFrame f;
    json fields = json::object();
    MacroEditorState state;
    // The draw callback records where the pane begins on each frame, and find() measures its scan
    // from there.
    ImVec2 start;

    // Set the state before calling this. The callback reads state and fields through the fixture
    // on every frame, so later changes show up in the next frame. Two frames are drawn because
    // ImGui picks the hovered window from the layout of the frame before.
    void show() {
        f.draw = [&] {
            start = ImGui::GetCursorScreenPos();
            step_settings_panel(macro_editor_context(app.app, services), f.context, fields, state);
        };
        f.frame();
        f.frame();
    }
    // The id of an item the pane draws under the selected path.
    ImGuiID id_of(const std::string& label) {
        // The window exists only once a frame has been drawn, and a selection must be set, so call
        // this after show().
        ImGuiWindow* window = ImGui::FindWindowByName("widget_test");
        // ImGui hashes each label with the enclosing id as the seed. Chaining the window's id, the
        // selected path and then the label repeats that, and a length of 0 means the text runs to
        // its terminator.
        const ImGuiID path = ImHashStr(state.selection->c_str(), 0, window->ID);
        return ImHashStr(label.c_str(), 0, path);
    }
    // Where the pointer hovers the item, scanning the pane's top rows.
    std::optional<ImVec2> find(ImGuiID id) {
        // Each probe draws a whole frame, because HoveredId is known only after the items were
        // drawn. The grid is 65 rows by 35 columns, so a miss costs 2275 frames. An item thinner
        // than 4 or narrower than 12 pixels can slip through, and one lower than 260 pixels is
        // never reached.
        for (float y = start.y + 2; y < start.y + 260; y += 4)
            for (float x = start.x + 4; x < start.x + 420; x += 12) {
                f.frame({PointerMoved{x, y}});
                if (GImGui->HoveredId == id) return ImVec2{x, y};
            }
        // Callers must check for this before they use the point.
        return std::nullopt;
    }
};

TEST_F(Pane, NothingSelectedDrawsTheHintAndWritesNothing) {
    // The step has null params on purpose: with nothing selected the pane must not touch them.
    state = editor_with({command("cell.set", json())}, std::nullopt);
    show();
    EXPECT_FALSE(state.modified);
    // Viewing a step whose params are null gives it an empty object only.
    state.selection = "1";
    show();
    EXPECT_EQ(params_of(state, 0), json::object());
    EXPECT_FALSE(state.modified);
}

TEST_F(Pane, UntickingEnabledWritesTheStep) {
    // A new step is enabled, so a single click on the box has to leave it off.
    state = editor_with({command("cell.set", {{"cell", "B2"}})}, "1");
    show();
    const auto at = find(id_of("Enabled"));
    ASSERT_TRUE(at);
    f.click(*at);
    EXPECT_FALSE(state.macro.steps[0].enabled);
    EXPECT_TRUE(state.modified);
}

TEST_F(Pane, ChangeOpensThePickerOnThisStep) {
    state = editor_with({command("cell.set", {{"cell", "B2"}})}, "1");
    show();
    // The id is a hash of the label's bytes, so the ellipsis must be the one character and not
    // three dots.
    const auto at = find(id_of("Change\u2026"));
    ASSERT_TRUE(at);
    f.click(*at);
    EXPECT_EQ(state.picker_query, "");
    EXPECT_EQ(state.picker_target, "1");
}

TEST_F(Pane, TypedConditionValues) {
    struct Case {
        std::string typed;
        json stored;
    };
    // "TRUE" becomes a truth value whatever its case, " 12 " is read as 12.0 despite the spaces,
    // and "12x" stays text because the number does not use up all of it.
    const std::vector<Case> cases = {{"TRUE", json(true)}, {" 12 ", json(12.0)}, {"12x", "12x"}};
    for (const Case& c : cases) {
        // The state starts afresh in each round, but the frame, its ImGui context and the fields
        // map are shared, so focus can carry over from one round to the next.
        state = editor_with({if_step()}, "1");
        // Null shows as the empty text.
        std::get<StepKind::If>(state.macro.steps[0].kind.data).value = JsonValue(json());
        // The field of the case before lets go of its text.
        ImGui::ClearActiveID();
        show();
        const auto at = find(id_of("##me_ifv"));
        ASSERT_TRUE(at) << c.typed;
        f.click(*at);
        f.type(c.typed);
        const auto& test = std::get<StepKind::If>(state.macro.steps[0].kind.data);
        EXPECT_EQ(test.value.get(), c.stored) << c.typed;
        // Writing the value must leave the operator as it was.
        EXPECT_EQ(test.op, model::IfOp::Eq);
        EXPECT_TRUE(state.modified);
    }
}

TEST_F(Pane, RemoveTakesOnlyItsRow) {
    // Removing the middle one of three shows that the neighbours on both sides keep their values.
    state = editor_with({command("cell.set", {{"a", true}, {"b", 1}, {"c", "x"}})}, "1");
    show();
    // The grid's rows sit under the table's id; the button under its row's
    // name and its icon.
    const ImGuiID table = id_of("me_params1");
    // ImGui hashes an integer id by its bytes, so the icon has to be hashed as an int, with the
    // size of an int.
    const int icon = static_cast<int>(*icon_from_code(49));
    const ImGuiID row = ImHashData(&icon, sizeof icon, ImHashStr("b", 0, table));
    const auto at = find(ImHashStr("Remove this parameter", 0, row));
    ASSERT_TRUE(at);
    f.click(*at);
    EXPECT_EQ(params_of(state, 0), (json{{"a", true}, {"c", "x"}}));
    EXPECT_TRUE(state.modified);
}

TEST_F(Pane, AJsonFieldKeepsTextThatDoesNotReadAndStoresWhatDoes) {
    state = editor_with({command("cell.set", {{"list", json::array({1})}})}, "1");
    show();
    const ImGuiID table = id_of("me_params1");
    // The field's own id joins a prefix, the path "1" and the name "list", and sits under a row id
    // that is the name again.
    const auto at = find(ImHashStr("##me_pj1list", 0, ImHashStr("list", 0, table)));
    ASSERT_TRUE(at);
    f.click(*at);
    // The box shows "[1]". End and Backspace take off the bracket, leaving "[1", and the typing
    // then makes it "[1,2".
    f.press(Key::End);
    f.press(Key::Backspace);
    f.type(",2");
    // "[1,2" does not read: kept as text, the value stays.
    EXPECT_EQ(fields["json:1:list"], "[1,2");
    EXPECT_EQ(params_of(state, 0)["list"], json::array({1}));
    // Since the unfinished text was kept, one more bracket completes "[1,2]", which reads as an
    // array and replaces the old value.
    f.type("]");
    EXPECT_EQ(params_of(state, 0)["list"], json::array({1, 2}));
    EXPECT_TRUE(state.modified);
}

TEST_F(Pane, RelAndAbsTurnAReferenceIntoATokenAndBack) {
    state = editor_with({command("home.bold", {{"range", "C2:C9"}})}, "1");
    state.macro.inputs.emplace_back();
    // The example spans columns B to D and rows 2 to 9. C2:C9 is the second of its three columns
    // at full height, so Rel gives Input.col(2), and Abs works back from the example to C2:C9.
    state.example = "B2:D9";
    show();
    const ImGuiID row = ImHashStr("range", 0, id_of("me_params1"));
    const auto rel = find(ImHashStr("Rel", 0, row));
    ASSERT_TRUE(rel);
    f.click(*rel);
    EXPECT_EQ(params_of(state, 0)["range"], "Input.col(2)");
    // The parameter and the box's kept text must change together, or the box would go on showing
    // the old cells.
    EXPECT_EQ(fields["ref:1:range"], "Input.col(2)");
    EXPECT_TRUE(state.modified);
    // Rel again on a token changes nothing; Abs writes the cells back.
    f.click(*rel);
    EXPECT_EQ(params_of(state, 0)["range"], "Input.col(2)");
    const auto abs = find(ImHashStr("Abs", 0, row));
    ASSERT_TRUE(abs);
    f.click(*abs);
    EXPECT_EQ(params_of(state, 0)["range"], "C2:C9");
}

}  // namespace
}  // namespace calvix::ui::test
