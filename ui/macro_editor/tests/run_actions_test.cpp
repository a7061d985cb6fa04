// ui/macro_editor/tests/run_actions_test.cpp — the editor's Run and debugger
// actions against a fake macro command entry: what is sent (breakpoints on
// every debugger call, a start before the first action), what the replies
// show, and the grid marks that follow the open editor.
#include "ui/macro_editor/run_actions.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/command_families/macros/macro_runtime.h"
#include "engine/engine.h"
#include "engine/json_format/macro_records.h"
#include "engine/macros/run/macro_run_entry.h"
#include "model/macros/macro.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/app_macro_run_services.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/grid/macro_overlay/macro_overlay.h"
#include "ui/macro_editor/app_macro_editor_services.h"
#include "ui/macro_editor/editor_hooks.h"

namespace calvix::ui {
namespace {

using Json = nlohmann::json;

// A cell.set command step whose only variable part is its breakpoint, for tests that look at paths
// and calls.
model::Step breakpoint_step(bool breakpoint = false) {
    model::Step s{model::StepKind{
        model::StepKind::Command{"cell.set", JsonValue(Json{{"cell", "B2"}, {"input", "1"}})}}};
    s.breakpoint = breakpoint;
    return s;
}

// Paths count from 1 and name the branch of an If. The second step in the body of the third step
// is "3.2", and the first else step of the fourth is "4.else.1". Steps without a breakpoint are
// left out, though they still count in the numbering.
TEST(MacroBreakpoints, AreListedDepthFirstThenBranchBeforeElse) {
    model::StepKind::Repeat repeat;
    repeat.body = {breakpoint_step(), breakpoint_step(true)};
    model::StepKind::If test;
    test.then = {breakpoint_step()};
    test.else_ = {breakpoint_step(true)};
    std::vector<model::Step> steps = {breakpoint_step(true), breakpoint_step(),
                                      model::Step{model::StepKind{repeat}},
                                      model::Step{model::StepKind{test}}};
    EXPECT_EQ(breakpoint_paths(steps), (std::vector<std::string>{"1", "3.2", "4.else.1"}));
    // Without steps the breakpoint list is sent empty, not left out.
    EXPECT_EQ(debug_start_params({}), Json::parse(R"({"breakpoints":[],"breakpointsOnly":true})"));
}

// The wording depends on which members the reply has: one executed step is singular, a "stopped"
// text is shown as the reason, and a bare stop says the changes were undone. An empty failure
// message is shown as it is, not replaced by the default sentence.
TEST(MacroDebugReply, ShowsWhereTheRunStandsOrHowItEnded) {
    struct Case {
        std::string reply;
        std::optional<std::string> status;
        bool paused;
    };
    const Case cases[] = {
        {R"({"state":"finished","executed":1})", "Finished: 1 step ran, one undo step.", false},
        {R"({"state":"stopped","kept":true,"executed":4})",
         "Stopped after 4 steps; the changes were kept.", false},
        {R"({"state":"stopped","stopped":"No data"})", "Stopped: No data", false},
        {R"({"state":"stopped"})", "Stopped; the changes were undone.", false},
        {R"({"state":"failed"})", "The macro failed; nothing was changed.", false},
        {R"({"state":"failed","message":""})", "", false},
        {R"({"state":"paused","current":{"step":"2.1"}})", std::nullopt, true},
    };
    for (const Case& c : cases) {
        MacroEditorState state;
        // Filled in beforehand, so that each row also shows what the reply clears: a pause removes
        // the old status, and an end removes the old debug state.
        state.status = "before";
        state.detail_mode = 1;
        state.debug_state = JsonValue(Json{{"state", "paused"}});
        apply_debug_reply(state, Json::parse(c.reply));
        EXPECT_EQ(state.status, c.status) << c.reply;
        EXPECT_EQ(state.debug_state.has_value(), c.paused) << c.reply;
        if (c.paused) {
            // A pause selects the step the run stands at and sets detail_mode back to 0.
            EXPECT_EQ(state.selection, "2.1");
            EXPECT_EQ(state.detail_mode, 0);
        }
    }
    MacroEditorState state;
    state.status = "kept";
    apply_debug_reply(state, Json{{"state", 3}});
    EXPECT_EQ(state.status, "kept") << "a reply without a text state changes nothing";
    apply_debug_reply(
        state, Json::parse(R"({"state":"failed","error":{"step":"3","message":"No sheet"}})"));
    // An error with a step both marks that step with the message and selects it.
    EXPECT_EQ(state.step_errors["3"], "No sheet");
    EXPECT_EQ(state.selection, "3");
}

// The members are built in the order they are declared, and each needs the ones before it: the
// services need the app, the editor context needs the services, and the host needs the context.
// Keep that order when adding one.
struct EditorRuns : ::testing::Test {
    test::AppFixture f;
    AppMacroEditorServices services{f.app};
    MacroEditorContext editor = macro_editor_context(f.app, services);
    AppEditorHost host{editor};
    AppMacroRunServices run_services{f.app};
    MacroRunContext macros = macro_run_context(f.app, run_services);
    MacroEditorState state;
    // Each command that went through the runner, in the order sent.
    std::vector<std::pair<std::string, Json>> calls;
    // Canned replies for each command id, used up from the front.
    std::map<std::string, std::vector<CommandOutcome>> replies;

    EditorRuns() {
        state.document = (*f.app.engine->active_document())->id;
        state.macro = model::Macro::named("Fill");
        state.macro.steps = {breakpoint_step(true)};
        // Logs the call, then answers with the next canned reply for that id, or runs the real
        // command when none is left. With two replies queued for macro.debug, a third call would
        // reach the app.
        f.app.editors.macro_command_runner = [this](const std::string& id,
                                                    Json params) -> CommandOutcome {
            // Params are copied here because the fallback below moves them away.
            calls.emplace_back(id, params);
            auto& queue = replies[id];
            if (queue.empty()) return f.app.try_command(id, std::move(params));
            // Copied out before the erase, which shifts the queue and would change what front
            // refers to.
            CommandOutcome next = queue.front();
            queue.erase(queue.begin());
            return next;
        };
    }
    // Gives the debugger actions in the order sent and checks on the way that each carries the
    // breakpoint of step 1. Params are const here, where reading a missing key with [] is
    // undefined, so use this only for calls that carry both breakpoint members.
    std::vector<std::string> debug_actions() const {
        std::vector<std::string> out;
        for (const auto& [id, params] : calls)
            if (id == "macro.debug") {
                out.push_back(params.value("action", ""));
                EXPECT_EQ(params["breakpoints"], Json::array({"1"}));
                EXPECT_EQ(params["breakpointsOnly"], true);
            }
        return out;
    }
};

TEST_F(EditorRuns, RunSavesFirstAndReportsTheSteps) {
    state.modified = true;
    replies["macro.run"] = {Json{{"ran", 3}}};
    editor_run_action(macros, host, state);
    EXPECT_TRUE(state.saved_name) << "saved before the run";
    // Only the run is in the log, so the save took a path other than the runner.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second, (Json{{"name", "Fill"}, {"inputs", Json::object()}}));
    EXPECT_EQ(state.status, "Ran 3 steps.");
    EXPECT_EQ(f.app.editors.recent_macros, std::vector<std::string>{"Fill"});

    // The step comes from the error's data; its message is the message box's
    // text.
    replies["macro.run"] = {std::unexpected(
        engine::CommandError::message("command `macro.run`: no sheet").with_step("2.then.1"))};
    editor_run_action(macros, host, state);
    // The "command `macro.run`: " prefix is dropped from the message. The step is taken from the
    // error as it stands, even though this macro has just one step.
    EXPECT_EQ(state.step_errors, (std::map<std::string, std::string>{{"2.then.1", "no sheet"}}));
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, "no sheet");
    EXPECT_EQ(state.status, "Ran 3 steps.") << "a failure leaves the status line";

    // Words that read like a step name none: only the data does.
    replies["macro.run"] = {
        std::unexpected(engine::CommandError::message("Macro 'Fill' stopped: Step 3: no."))};
    editor_run_action(macros, host, state);
    // The mark on 2.then.1 from the run before is gone as well, so a new run does not keep old
    // marks.
    EXPECT_TRUE(state.step_errors.empty());
    EXPECT_EQ(f.app.message_box->text, "Macro 'Fill' stopped: Step 3: no.");
}

// Run with the real runtime behind the macro command entry: the step of a
// failed run reaches the editor as the engine's error names it.
struct EditorRunsOnTheEngine : EditorRuns {
    // The runtime is registered globally, so the destructor takes it out again for the tests that
    // follow. These tests queue no replies, so the runner passes their commands on to the app.
    EditorRunsOnTheEngine() { engine::register_macro_runtime(&engine::tessary_macro_runtime()); }
    ~EditorRunsOnTheEngine() override { engine::register_macro_runtime(nullptr); }
    // Puts `steps` (macro JSON) into the editor as an edit not yet saved.
    void edit_steps(Json steps) {
        auto read =
            engine::macro_from_json_value(Json{{"name", "Fill"}, {"steps", std::move(steps)}});
        ASSERT_TRUE(read);
        state.macro = std::move(*read);
        // Marked as modified so that the run saves first and the engine runs these steps.
        state.modified = true;
    }
    static Json cell_set(const char* cell) {
        return {
            {"type", "command"}, {"id", "cell.set"}, {"params", {{"cell", cell}, {"value", 1}}}};
    }
};

// The path reads from the outside in: step 2 is the Repeat, 1 is the If in its body, and then.2 is
// the unknown command after cell_set. It holds no row number, although the body runs for each row.
TEST_F(EditorRunsOnTheEngine, AFailedNestedStepIsMarked) {
    // B5 is empty: the then branch runs, in each row of the Repeat.
    const Json test = {{"type", "if"},
                       {"cell", "B5"},
                       {"op", "empty"},
                       {"then", {cell_set("C2"), {{"type", "command"}, {"id", "no.such"}}}}};
    edit_steps({cell_set("C1"), {{"type", "repeat"}, {"over", "A1:A2"}, {"body", {test}}}});
    editor_run_action(macros, host, state);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Run Macro");
    // Only the start is compared, as the rest is the engine's own account of the failure.
    EXPECT_TRUE(f.app.message_box->text.starts_with("Macro 'Fill' stopped. Step 2.1.then.2 "))
        << f.app.message_box->text;
    EXPECT_EQ(state.step_errors,
              (std::map<std::string, std::string>{{"2.1.then.2", f.app.message_box->text}}));
}

TEST_F(EditorRunsOnTheEngine, ARefusedStepIsMarked) {
    // The extra braces after "else" make a list of one step; with one pair fewer it would be a
    // step object instead of a list.
    edit_steps({cell_set("C1"),
                {{"type", "if"},
                 {"cell", "A1"},
                 {"op", "notEmpty"},
                 {"else", {{{"type", "command"}, {"id", "edit.undo"}}}}}});
    editor_run_action(macros, host, state);
    ASSERT_TRUE(f.app.message_box);
    // A refused macro reads "can't run" where a failed one reads "stopped", and the text names the
    // command next to its step. The step's mark carries the same text as the message box.
    EXPECT_EQ(f.app.message_box->text,
              "Macro 'Fill' can't run. Step 2.else.1 (edit.undo) can't run in a macro: a macro is "
              "undone as one step after it runs.");
    EXPECT_EQ(state.step_errors,
              (std::map<std::string, std::string>{{"2.else.1", f.app.message_box->text}}));
}

TEST_F(EditorRunsOnTheEngine, AFailureOfNoStepMarksNone) {
    // A Stop step's own words name a step, but the run's error names none.
    edit_steps({{{"type", "stop"}, {"message", "Step 1: no."}, {"rollback", true}}});
    editor_run_action(macros, host, state);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, "Macro 'Fill' stopped: Step 1: no. Nothing was changed.");
    // The "Step 1" in the message must not be read as a path.
    EXPECT_TRUE(state.step_errors.empty());
}

// A confirm error is not reported as a failed run but put to the user as a question with three
// buttons.
TEST_F(EditorRuns, AConfirmationBecomesTheMacroQuestion) {
    replies["macro.run"] = {std::unexpected(engine::CommandError::confirm(
        "Macro 'Fill' would write over cells that hold data (B2). Overwrite them, or run again"))};
    editor_run_action(macros, host, state);
    ASSERT_TRUE(f.app.editors.macro_question);
    EXPECT_EQ(f.app.editors.macro_question->title, "Run Macro");
    EXPECT_EQ(f.app.editors.macro_question->buttons.size(), 3u);
}

// Without a paused run, "start" goes first. For "step" that is all, since starting already pauses
// at the first step, while "continue" follows its start. "runTo" needs a target: with no selection
// only the start is sent, although the start's paused reply names step 1 itself.
TEST_F(EditorRuns, TheDebuggerStartsBeforeItsFirstAction) {
    const Json paused = Json::parse(R"({"state":"paused","current":{"step":"1"}})");
    struct Case {
        std::string action;
        std::optional<std::string> selection;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"step", std::nullopt, {"start"}},
        {"continue", std::nullopt, {"start", "continue"}},
        {"runTo", std::nullopt, {"start"}},
        {"runTo", "1", {"start", "runTo"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        state.debug_state.reset();
        state.selection = c.selection;
        // A row that sends only "start" leaves the second reply unused; assigning the queue anew
        // drops it before the next row.
        replies["macro.debug"] = {paused, Json{{"state", "finished"}, {"executed", 1}}};
        editor_debug_action(macros, host, state, c.action);
        EXPECT_EQ(debug_actions(), c.sent) << c.action;
        EXPECT_FALSE(f.app.editors.pending_debug_reply) << "shown at once, not a second time";
    }
    // While paused, the action goes straight to the debugger; stop keeps.
    state.debug_state = JsonValue(paused);
    calls.clear();
    replies["macro.debug"] = {paused};
    editor_debug_action(macros, host, state, "step");
    EXPECT_EQ(debug_actions(), std::vector<std::string>{"step"});
    calls.clear();
    replies["macro.debug"] = {Json{{"state", "stopped"}, {"kept", true}, {"executed", 2}}};
    editor_stop_action(macros, state, true);
    ASSERT_EQ(calls.size(), 1u);
    // A stop carries just the action and whether to keep the changes, without breakpoints, so the
    // log is read directly and not through debug_actions.
    EXPECT_EQ(calls[0].second, (Json{{"action", "stop"}, {"keep", true}}));
    EXPECT_FALSE(state.debug_state);
    EXPECT_EQ(state.status, "Stopped after 2 steps; the changes were kept.");
}

// The marks come from the footprint of the state's check result and are tied to the state's
// workbook. Publishing a null state takes them off the grid.
TEST_F(EditorRuns, TheMarksFollowTheOpenEditor) {
    install_macro_editor_run_actions(f.app);
    const MacroEditorRunHooks& hooks = macro_editor_run_hooks();
    state.check_result = JsonValue(Json::parse(R"({"footprint":{"sheets":[{"cells":["B2"]}]}})"));
    hooks.publish_marks(editor, &state);
    ASSERT_TRUE(f.app.editors.macro_overlay);
    EXPECT_TRUE(hooks.has_marks(editor));
    EXPECT_EQ(f.app.editors.macro_overlay->document, state.document);
    hooks.publish_marks(editor, nullptr);
    EXPECT_FALSE(f.app.editors.macro_overlay);
    // The hooks are shared by the whole process, so they are emptied for later tests. The
    // reference above sees the emptied hooks too, so this has to come last.
    macro_editor_run_hooks() = MacroEditorRunHooks{};
}

}  // namespace
}  // namespace calvix::ui
