// ui/macro_editor/tests/editor_toolbar_test.cpp — which buttons are enabled,
// what each one does against a host answering the commands, and a click on
// the row itself.
#include "ui/macro_editor/editor_toolbar.h"

#include <gtest/gtest.h>

#include <map>

#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

using model::Step;
using model::StepKind;
using nlohmann::json;

// Answers like a host whose active document is 1, the document toolbar_editor uses, so the guard
// lets the actions through. Commands are recorded in order, and one without an entry in `answers`
// succeeds with an empty object.
class ToolbarHost final : public MacroEditorHost {
  public:
    std::vector<std::pair<std::string, json>> sent;
    std::map<std::string, calvix::Expected<json, std::string>> answers;
    std::optional<std::uint64_t> active_document() const override { return 1; }
    std::string document_name(std::uint64_t) const override { return "Book1"; }
    // No workbook is needed: the macro already has a saved name, which it keeps, so the save in
    // these tests goes through without one.
    const model::Workbook* workbook(std::uint64_t) const override { return nullptr; }
    calvix::Expected<json, std::string> run(const std::string& id, json params) override {
        sent.emplace_back(id, params);
        const auto it = answers.find(id);
        return it == answers.end() ? calvix::Expected<json, std::string>(json::object())
                                   : it->second;
    }
    // Messages are dropped; the tests read the outcome from the state's status text.
    void message(std::string, std::string) override {}
};

// A stored, unmodified macro with a single step. The path "1" therefore names a step and "9" names
// none, and Run has nothing to save first.
MacroEditorState toolbar_editor(std::optional<std::string> selection) {
    MacroEditorState state;
    state.document = 1;
    state.macro = model::Macro::named("Fill");
    state.saved_name = "Fill";
    state.macro.steps.emplace_back(
        StepKind(StepKind::Command{"cell.set", JsonValue(json{{"cell", "B2"}, {"input", 1}})}));
    state.selection = std::move(selection);
    return state;
}

TEST(EditorToolbar, EnabledButtons) {
    using B = ToolbarButton;
    struct Case {
        B button;
        bool debugging;
        std::optional<std::string> selection;
        bool enabled;
    };
    // Duplicate looks only at the form of the selection: "9" enables it although the macro has one
    // step, while "4.then" is a branch label's path and does not. Add Step, Delete and Check are
    // off while debugging. Run to Here needs a selected step, and Stop needs a running debugger.
    const std::vector<Case> cases = {
        {B::AddStep, false, std::nullopt, true},
        {B::AddStep, true, "1", false},
        {B::Duplicate, false, std::nullopt, false},
        {B::Duplicate, false, "1", true},
        {B::Duplicate, false, "4.then", false},
        {B::Duplicate, false, "9", true},
        {B::Delete, true, "1", false},
        {B::Check, true, "1", false},
        {B::Run, false, std::nullopt, true},
        {B::Step, true, std::nullopt, true},
        {B::Continue, false, std::nullopt, true},
        {B::RunToHere, true, "1", true},
        {B::RunToHere, false, std::nullopt, false},
        {B::Stop, false, "1", false},
        {B::Stop, true, std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolbar_enabled(c.button, c.debugging, toolbar_editor(c.selection)), c.enabled)
            << static_cast<int>(c.button) << " " << c.debugging << " "
            << c.selection.value_or("none");
    EXPECT_EQ(step_tooltip(false), "Start debugging: stop before the first step");
    EXPECT_EQ(step_tooltip(true), "Run the current step");
    EXPECT_EQ(toolbar_entries().size(), 9u);
}

TEST(EditorToolbar, RunAndDebugSendTheirCommandsAndShowTheAnswer) {
    ToolbarHost host;
    host.answers["macro.run"] = json{{"ran", 1}};
    MacroEditorState state = toolbar_editor("1");
    toolbar_action(ToolbarButton::Run, false, host, state);
    // Exactly one command, because a stored macro without changes is not saved before it runs.
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].first, "macro.run");
    EXPECT_EQ(state.status, "Ran 1 step.");

    host.answers["macro.debug"] =
        std::unexpected("Command `macro.debug`: not available in this version yet");
    toolbar_action(ToolbarButton::Step, false, host, state);
    // The debugger was not running, so Step begins a session and does not advance one.
    EXPECT_EQ(host.sent.back().second.at("action"), "start");
    EXPECT_EQ(state.status, "not available in this version yet");

    toolbar_action(ToolbarButton::RunToHere, true, host, state);
    // The selected step's path goes along as the place to stop. macro.debug is still set to fail
    // here, so only the command sent is compared.
    EXPECT_EQ(host.sent.back().second, (json{{"action", "runTo"}, {"step", "1"}}));

    // A changed macro is saved before it runs.
    state.modified = true;
    toolbar_action(ToolbarButton::Run, false, host, state);
    // The save must come directly before the run, or the run would use the stored steps without
    // the latest edits.
    EXPECT_EQ(host.sent[host.sent.size() - 2].first, "macro.save");
    EXPECT_FALSE(state.modified);

    toolbar_action(ToolbarButton::Stop, true, host, state);
    // Stop leaves a request in the state, which the test reads in place of a command.
    EXPECT_TRUE(state.stop_requested);
}

TEST(EditorToolbar, ClickingTheRowActsInTheSameFrame) {
    WidgetFrame f;
    ToolbarHost host;
    MacroEditorState state = toolbar_editor("1");
    ImVec2 start;
    f.draw = [&] {
        // Takes the place of the row before it is drawn, so that the click can be given relative
        // to it.
        start = ImGui::GetCursorScreenPos();
        editor_toolbar(f.context, false, state, host, 0);
    };
    // One frame has to be drawn before the click, because `start` gets its value only inside the
    // callback.
    f.frame();
    // Add Step is the first button of the row.
    f.click({start.x + 10, start.y + 11});
    // An open picker without a target is in add mode; a target would mean changing an existing
    // step.
    EXPECT_TRUE(state.picker_query);
    EXPECT_FALSE(state.picker_target);
    // Disabled while debugging: nothing opens.
    state.picker_query.reset();
    // The same state and row, now drawn as debugging. The query was cleared just before, so if it
    // is still empty after a click on the same spot, the disabled button did nothing.
    f.draw = [&] {
        start = ImGui::GetCursorScreenPos();
        editor_toolbar(f.context, true, state, host, 0);
    };
    f.frames_apart();
    f.click({start.x + 10, start.y + 11});
    EXPECT_FALSE(state.picker_query);
}

}  // namespace
}  // namespace calvix::ui::test
