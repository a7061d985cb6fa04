// ui/macro_editor/tests/editor_window_test.cpp — the editor opened by name
// on a real engine in headless frames: the record it opens with, its
// window's title, sizes and close flow with the save prompt, a workbook
// switched or closed under it, quitting, the selection put back, and the
// agent's close through the control channel's handler.
#include "ui/macro_editor/editor_window.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/command_families/macros/macro_runtime.h"
#include "engine/macros/macro_names.h"
#include "engine/macros/run/macro_run_entry.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app/tests/windows_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/control/app_control.h"
#include "ui/control/control_dispatch.h"
#include "ui/control/control_reply.h"
#include "ui/control/reply_line.h"
#include "ui/dialogs/open.h"
#include "ui/macro_editor/app_macro_editor_services.h"
#include "ui/macro_editor/editor_hooks.h"
#include "ui/macro_editor/editor_open.h"
#include "ui/macro_editor/editor_prompts.h"
#include "ui/macro_editor/run_actions.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {
namespace {

using nlohmann::json;
using test::key;

const json kFill = {
    {"v", 1},
    {"name", "Fill"},
    {"steps",
     json::array(
         {{{"type", "command"}, {"id", "cell.set"}, {"params", {{"cell", "B2"}, {"value", 5}}}}})}};

struct EditorWindow : ::testing::Test {
    test::AppFixture f;
    EditorWindow() {
        engine::register_macro_runtime(&engine::tessary_macro_runtime());
        dialogs::install_dialogs(f.app);
        install_macro_editor(f.app);
    }
    ~EditorWindow() override { engine::register_macro_runtime(nullptr); }
    void save_fill() {
        const json r = f.run("macro.save", {{"macro", kFill}});
        ASSERT_FALSE(r.contains("error")) << r.dump();
    }
    void open(json params) {
        f.app.open_dialog(DialogId::MacroEditor, std::move(params));
        f.frames(2);
    }
    ImGuiWindow* window() { return ImGui::FindWindowByName("###calvix.macro_editor"); }
    bool editor_open() const {
        return f.app.dialog && f.app.dialog->name == "macroEditor" && f.app.editors.macro_editor;
    }
    bool prompt_open(const char* id) {
        ImGuiContext& g = *GImGui;
        for (const ImGuiPopupData& popup : g.OpenPopupStack)
            if (popup.Window && std::string_view(popup.Window->Name).find(id) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(EditorWindow, OpensAStoredMacroByNameIgnoringCase) {
    save_fill();
    open({{"name", "macroEditor"}, {"macro", "fill"}, {"debug", true}});
    ASSERT_TRUE(editor_open());
    const MacroEditorState& s = *f.app.editors.macro_editor;
    EXPECT_EQ(s.saved_name, "Fill");
    EXPECT_EQ(s.macro.steps.size(), 1u);
    EXPECT_EQ(s.selection, "1");
    EXPECT_FALSE(s.modified);
    EXPECT_EQ(f.app.dialog->title, "Macro: Fill");
    ASSERT_TRUE(window());
    EXPECT_EQ(std::string_view(window()->Name), "Macro: Fill###calvix.macro_editor");
}

TEST_F(EditorWindow, NewMacrosTakeFreeNames) {
    struct Case {
        json params;
        std::string name;
        bool debug;
    };
    save_fill();
    const std::vector<Case> cases = {
        {json::object(), "Macro1", false},
        {{{"new", "Fill"}}, "Fill (2)", false},
        {{{"new", "Tidy"}, {"debug", true}}, "Tidy", false},
        {{{"macro", "Nothing"}, {"debug", true}, {"check", true}}, "Macro1", false},
    };
    for (const Case& c : cases) {
        f.app.dialog.reset();
        ASSERT_TRUE(open_macro_editor(macro_editor_context(f.app, AppMacroEditorServices(f.app)),
                                      c.params));
        const MacroEditorState& s = *f.app.editors.macro_editor;
        EXPECT_EQ(s.macro.name, c.name) << c.params.dump();
        EXPECT_TRUE(s.modified);
        EXPECT_FALSE(s.saved_name);
        EXPECT_EQ(s.debug_on_open, c.debug);
        ASSERT_EQ(s.macro.inputs.size(), 1u);
        EXPECT_EQ(s.macro.inputs[0].name, "Input");
        EXPECT_TRUE(s.macro.steps.empty());
        EXPECT_FALSE(s.selection);
    }
    EXPECT_TRUE(f.app.editors.macro_editor->check_on_open);
}

TEST_F(EditorWindow, ExampleIsTheLastRangeOfTheSelection) {
    f.run("selection.set", {{"range", "B2:C4,D7"}});
    ASSERT_TRUE(open_macro_editor(macro_editor_context(f.app, AppMacroEditorServices(f.app)),
                                  json::object()));
    EXPECT_EQ(f.app.editors.macro_editor->example, "D7");
}

TEST_F(EditorWindow, NoActiveDocumentOpensNothing) {
    f.run("file.close", {{"force", true}, {"document", true}});
    ASSERT_FALSE(f.app.engine->has_active_document());
    EXPECT_FALSE(open_macro_editor(macro_editor_context(f.app, AppMacroEditorServices(f.app)),
                                   json::object()));
    EXPECT_FALSE(f.app.editors.macro_editor);
}

TEST_F(EditorWindow, UnchangedEditorClosesAtOnceAndChangedOneAsksFirst) {
    save_fill();
    open({{"macro", "Fill"}});
    f.app.editors.macro_editor->close_requested = true;
    f.frames(2);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.editors.macro_editor);

    open({{"macro", "Fill"}});
    f.app.editors.macro_editor->macro.description = "changed";
    f.app.editors.macro_editor->modified = true;
    f.app.editors.macro_editor->close_requested = true;
    f.frames(2);
    ASSERT_TRUE(editor_open());
    EXPECT_TRUE(f.app.editors.macro_editor->close_prompt);
    EXPECT_TRUE(prompt_open("calvix.macro_editor.close"));
    // Escape is the prompt's Cancel: the editor stays, changes and all.
    f.frame(key(toolkit::Key::Escape));
    f.frames(2);
    ASSERT_TRUE(editor_open());
    EXPECT_FALSE(f.app.editors.macro_editor->close_prompt);
    EXPECT_TRUE(f.app.editors.macro_editor->modified);
}

TEST_F(EditorWindow, SaveInThePromptStoresThenCloses) {
    save_fill();
    open({{"macro", "Fill"}});
    f.app.editors.macro_editor->macro.description = "kept";
    f.app.editors.macro_editor->modified = true;
    f.app.editors.macro_editor->close_requested = true;
    f.frames(2);
    ASSERT_TRUE(f.app.editors.macro_editor && f.app.editors.macro_editor->close_prompt);
    // Enter is the prompt's default, Save.
    f.frame(key(toolkit::Key::Enter));
    f.frames(2);
    EXPECT_FALSE(f.app.dialog);
    const json got = f.run("macro.get", {{"name", "Fill"}});
    EXPECT_EQ(got.dump().find("kept") != std::string::npos, true) << got.dump();
}

TEST_F(EditorWindow, TheAppsCloseRequestGoesThroughTheCloseFlow) {
    save_fill();
    open({{"macro", "Fill"}});
    ASSERT_TRUE(f.app.editors.macro_editor_hooks.ask_close);
    EXPECT_TRUE(f.app.editors.macro_editor_hooks.ask_close(f.app, false, nullptr));
    f.frames(2);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.editors.macro_editor_hooks.ask_close(f.app, false, nullptr));
}

// An agent's "ui.dialog.cancel" as the channel answers it.
json agent_cancel(test::AppFixture& f) {
    return control::reply_value(
        control::reply_of(on_app_control(f.app, [&](const ControlContext& c) {
            return control::handle_control_request(c, "ui.dialog.cancel", json::object(),
                                                   f.context);
        })));
}

// The agent's close is refused, with nothing changed, while a debug run or
// unsaved steps hold the editor; otherwise the editor closes at once,
// without a prompt, and the selection it opened over comes back.
TEST_F(EditorWindow, AnAgentsCancelIsRefusedWhileDebuggingOrUnsavedAndElseClosesAtOnce) {
    save_fill();
    struct Case {
        const char* what;
        json open;
        bool modified;
        const char* refusal;  // none: closed
    };
    const Case cases[] = {
        {"debugging", {{"macro", "Fill"}, {"debug", true}}, false, kMacroBeingDebugged},
        {"debugging with unsaved steps",
         {{"macro", "Fill"}, {"debug", true}},
         true,
         kMacroBeingDebugged},
        {"unsaved steps", {{"macro", "Fill"}}, true, kMacroEditorUnsaved},
        {"saved", {{"macro", "Fill"}}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.select("C3");
        open(c.open);
        ASSERT_TRUE(editor_open());
        ASSERT_EQ(macro_debug_run_held(*f.app.engine), c.refusal == kMacroBeingDebugged);
        MacroEditorState& state = *f.app.editors.macro_editor;
        state.modified = c.modified;
        state.ref_boxes.snapshot = RefBoxSnapshot{"C3", 0, "C3"};
        f.select("E9");
        const std::size_t steps = state.macro.steps.size();

        const json reply = agent_cancel(f);
        if (c.refusal) {
            EXPECT_EQ(reply, (json{{"ok", false}, {"error", c.refusal}}));
            ASSERT_TRUE(editor_open());
            EXPECT_EQ(f.app.editors.macro_editor->modified, c.modified);
            EXPECT_EQ(f.app.editors.macro_editor->macro.steps.size(), steps);
            EXPECT_EQ(f.active_cell(), "E9");
        } else {
            EXPECT_EQ(reply, (json{{"ok", true}, {"result", nullptr}}));
            EXPECT_FALSE(f.app.dialog);
            EXPECT_FALSE(f.app.editors.macro_editor);
            EXPECT_FALSE(f.app.editors.macro_overlay);
            EXPECT_EQ(f.active_cell(), "C3");
        }
        // No prompt of the editor comes up in the frames after.
        f.frames(2);
        EXPECT_FALSE(prompt_open("calvix.macro_editor."));
        EXPECT_EQ(editor_open(), c.refusal != nullptr);
        // The next case starts without a run or an editor.
        if (macro_debug_run_held(*f.app.engine)) f.run("macro.debug", {{"action", "stop"}});
        f.app.editors.macro_editor.reset();
        f.app.dialog.reset();
        f.frames(1);
    }
}

// Without its editor's record the dialog still closes, and the debugger's
// reply the editor did not take goes with it.
TEST_F(EditorWindow, AnAgentsCancelClosesTheDialogWithoutAnEditor) {
    save_fill();
    open({{"macro", "Fill"}});
    f.app.editors.macro_editor.reset();
    f.app.editors.pending_debug_reply.emplace(json{{"paused", true}});
    EXPECT_EQ(agent_cancel(f), (json{{"ok", true}, {"result", nullptr}}));
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.editors.pending_debug_reply);
}

TEST_F(EditorWindow, ClosingItsWorkbookWaitsForTheSavePrompt) {
    save_fill();
    open({{"macro", "Fill"}});
    f.app.editors.macro_editor->modified = true;
    const auto outcome = f.app.try_command("file.close", json::object());
    ASSERT_TRUE(outcome);
    EXPECT_EQ((*outcome)["closed"], false);
    EXPECT_TRUE(f.app.engine->has_active_document());
    f.frames(2);
    ASSERT_TRUE(editor_open());
    EXPECT_TRUE(f.app.editors.macro_editor->close_prompt);
    // Cancel keeps the workbook open too.
    f.frame(key(toolkit::Key::Escape));
    f.frames(3);
    EXPECT_TRUE(editor_open());
    EXPECT_TRUE(f.app.engine->has_active_document());

    // Save stores the macro and closes the editor; the workbook's close
    // then runs again and, the workbook now being changed, asks to save it.
    ASSERT_TRUE(f.app.try_command("file.close", json::object()));
    f.frames(2);
    ASSERT_TRUE(f.app.editors.macro_editor && f.app.editors.macro_editor->close_prompt);
    f.frame(key(toolkit::Key::Enter));
    f.frames(3);
    EXPECT_FALSE(f.app.editors.macro_editor);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "saveChanges");
    EXPECT_TRUE(f.app.engine->has_active_document());
}

TEST_F(EditorWindow, ForcedCloseAndUnchangedEditorLetTheWorkbookGo) {
    save_fill();
    open({{"macro", "Fill"}});
    f.app.editors.macro_editor->modified = true;
    const std::uint64_t own = f.app.editors.macro_editor->document;
    ASSERT_TRUE(f.app.try_command("file.close", {{"force", true}}));
    // A blank workbook takes the closed one's place.
    ASSERT_EQ(f.app.engine->documents.size(), 1u);
    EXPECT_NE(f.app.engine->documents[0].id, own);
    f.frames(2);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.editors.macro_editor);
}

TEST_F(EditorWindow, FollowsIntoANewWindowAndGoesWithItsWorkbook) {
    save_fill();
    open({{"macro", "Fill"}});
    const std::uint64_t own = f.app.editors.macro_editor->document;
    // A new workbook comes in a window of its own; the editor follows into
    // it (read-only there), still the record of its own workbook.
    f.run("file.new");
    f.app.sync_window_state();
    f.frames(2);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "macroEditor");
    ASSERT_TRUE(f.app.editors.macro_editor);
    EXPECT_EQ(f.app.editors.macro_editor->document, own);
    f.run("file.close", {{"force", true}});
    f.app.sync_window_state();
    f.frames(2);
    ASSERT_TRUE(editor_open());
    // Its workbook closed, the record goes too.
    f.run("file.close", {{"force", true}});
    f.app.sync_window_state();
    f.frames(2);
    EXPECT_FALSE(f.app.editors.macro_editor);
    EXPECT_FALSE(f.app.dialog);
}

TEST_F(EditorWindow, QuittingAsksTheEditorFirst) {
    save_fill();
    open({{"macro", "Fill"}});
    f.app.editors.macro_editor->modified = true;
    f.frame({}, true);
    f.frames(2);
    ASSERT_TRUE(editor_open());
    EXPECT_TRUE(f.app.editors.macro_editor->quit_after_close);
    EXPECT_TRUE(f.app.editors.macro_editor->close_prompt);
    f.frame(key(toolkit::Key::Escape));
    f.frames(2);
    ASSERT_TRUE(editor_open());
    EXPECT_FALSE(f.app.editors.macro_editor->quit_after_close);
    EXPECT_FALSE(f.app.quitting);
}

// The editor shown read-only while another workbook's window is active
// still holds the quit until its own close flow has asked about its edits.
TEST_F(EditorWindow, QuittingReachesAnEditorInAnotherWindow) {
    save_fill();
    open({{"macro", "Fill"}});
    f.app.editors.macro_editor->modified = true;
    const std::uint64_t own_window = *f.app.engine->active_window;
    f.run("file.new");
    f.app.sync_window_state();
    f.frames(2);
    ASSERT_TRUE(f.app.dialog);
    f.frame({}, true);
    EXPECT_FALSE(f.app.quitting);
    ASSERT_TRUE(f.app.editors.macro_editor);
    EXPECT_TRUE(f.app.editors.macro_editor->quit_after_close);
    // Its window's next frame runs the close flow: the save prompt first.
    f.app.engine->activate_window(own_window, true);
    f.app.sync_window_state();
    f.frames(2);
    ASSERT_TRUE(editor_open());
    EXPECT_TRUE(f.app.editors.macro_editor->close_prompt);
    EXPECT_FALSE(f.app.quitting);
}

TEST_F(EditorWindow, ClosingPutsTheSelectionBack) {
    save_fill();
    f.select("C3");
    open({{"macro", "Fill"}});
    f.app.editors.macro_editor->ref_boxes.snapshot = RefBoxSnapshot{"C3", 0, "C3"};
    f.select("E9");
    f.app.editors.macro_editor->close_requested = true;
    f.frames(2);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_EQ(f.active_cell(), "C3");
}

TEST_F(EditorWindow, CheckOnOpenRunsInTheFirstFrame) {
    save_fill();
    open({{"macro", "Fill"}, {"check", true}});
    ASSERT_TRUE(editor_open());
    const MacroEditorState& s = *f.app.editors.macro_editor;
    EXPECT_FALSE(s.check_on_open);
    ASSERT_TRUE(s.check_result) << s.status.value_or("");
    EXPECT_TRUE(s.status);
    EXPECT_FALSE(s.debug_state);
}

TEST_F(EditorWindow, ClosingDuringADebugRunAsksToStopFirst) {
    save_fill();
    open({{"macro", "Fill"}, {"debug", true}});
    ASSERT_TRUE(editor_open());
    ASSERT_TRUE(macro_debug_run_held(*f.app.engine))
        << f.app.editors.macro_editor->status.value_or("");
    f.app.editors.macro_editor->modified = true;
    f.app.editors.macro_editor->close_requested = true;
    f.frames(2);
    ASSERT_TRUE(editor_open());
    EXPECT_TRUE(f.app.editors.macro_editor->stop_requested);
    EXPECT_FALSE(f.app.editors.macro_editor->close_prompt);
    EXPECT_TRUE(prompt_open("calvix.macro_editor.stop"));
    // Keep Changes (Enter) stops the run, then the changed macro asks to be
    // saved before the editor closes.
    f.frame(key(toolkit::Key::Enter));
    f.frames(2);
    EXPECT_FALSE(macro_debug_run_held(*f.app.engine));
    ASSERT_TRUE(editor_open());
    EXPECT_TRUE(f.app.editors.macro_editor->close_prompt);
    EXPECT_FALSE(f.app.editors.macro_editor->stop_requested);
}

TEST(EditorWindowSizes, FollowTheContentArea) {
    struct Case {
        ImVec2 content, default_size, minimum;
    };
    const std::vector<Case> cases = {
        {{1440, 900}, {840, 560}, {660, 380}},
        {{500, 300}, {484, 284}, {484, 284}},
        {{100, 100}, {240, 200}, {240, 200}},
    };
    for (const Case& c : cases) {
        const EditorWindowSizes s = editor_window_sizes(c.content);
        EXPECT_EQ(s.default_size.x, c.default_size.x) << c.content.x;
        EXPECT_EQ(s.default_size.y, c.default_size.y) << c.content.y;
        EXPECT_EQ(s.minimum.x, c.minimum.x) << c.content.x;
        EXPECT_EQ(s.minimum.y, c.minimum.y) << c.content.y;
    }
}

// With every document window drawn in turn, each made active while it draws:
// the editor's marks are shown only while its workbook's window is the one
// in front, and the editor follows the window in front meanwhile.
TEST(EditorWindows, MarksGoWhileAnotherWorkbooksWindowIsInFront) {
    engine::register_macro_runtime(&engine::tessary_macro_runtime());
    {
        test::WindowsFixture w;
        dialogs::install_dialogs(w.app);
        install_macro_editor(w.app);
        install_macro_editor_run_actions(w.app);
        ASSERT_FALSE(w.run("macro.save", {{"macro", kFill}}).contains("error"));
        w.app.open_dialog(DialogId::MacroEditor, {{"macro", "Fill"}, {"check", true}});
        w.frames(3);
        ASSERT_TRUE(w.app.editors.macro_overlay);
        const std::uint64_t own = w.main_window();

        w.app.dispatch("file.new", json::object());
        w.frames(3);
        ASSERT_NE(w.app.engine->active_window, own);
        EXPECT_FALSE(w.app.editors.macro_overlay);
        ASSERT_TRUE(w.app.editors.macro_editor);
        // The editor is in front of the user, read-only, in the new window.
        ASSERT_TRUE(w.app.dialog);
        EXPECT_EQ(w.app.dialog->name, "macroEditor");

        // The user brings the macro's workbook to the front again.
        w.click_into_main();
        w.frame();
        EXPECT_EQ(w.app.engine->active_window, own);
        EXPECT_TRUE(w.app.editors.macro_overlay);
    }
    macro_editor_run_hooks() = MacroEditorRunHooks{};
    engine::register_macro_runtime(nullptr);
}

// The editor open in a window other than the main one, asked to close by
// quitting: its close flow ends the quit there, and the main window closes
// with it.
TEST(EditorWindows, AQuitSettledInAnotherWindowClosesTheMainWindow) {
    engine::register_macro_runtime(&engine::tessary_macro_runtime());
    {
        test::WindowsFixture w;
        dialogs::install_dialogs(w.app);
        install_macro_editor(w.app);
        w.app.dispatch("file.new", json::object());
        w.frames(2);
        ASSERT_NE(w.app.engine->active_window, w.main_window());
        ASSERT_FALSE(w.run("macro.save", {{"macro", kFill}}).contains("error"));
        // Saved, so that no workbook asks to be saved on the way out.
        for (engine::Document& d : w.app.engine->documents) d.saved_workbook = d.workbook_ptr();
        w.app.open_dialog(DialogId::MacroEditor, {{"macro", "Fill"}});
        w.frames(2);
        ASSERT_TRUE(w.app.dialog && w.app.dialog->name == "macroEditor");
        // The editor, unchanged, closes in its own window's part of the frame.
        w.frame(true);
        EXPECT_FALSE(w.app.editors.macro_editor);
        EXPECT_TRUE(w.app.quitting);
        EXPECT_TRUE(w.root_commands.close);
    }
    engine::register_macro_runtime(nullptr);
}

}  // namespace
}  // namespace calvix::ui
