// ui/macro_editor/editor_open.cpp — the editor's record at opening, the
// selection restore, the App's close hook and the install.
#include "ui/macro_editor/editor_open.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "engine/macros/macro_names.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/editors_state.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/window_state.h"
#include "ui/host/host_hooks.h"
#include "ui/host/ui_state.h"
#include "ui/macro_editor/app_macro_editor_services.h"
#include "ui/macro_editor/editor_window.h"

namespace calvix::ui {

namespace {

using Json = nlohmann::json;

// The pointer borrows from `params` and is good only while that object lives unchanged. Null
// stands for parameters that are no object, a missing key and a value of another type alike.
const std::string* text_member(const Json& params, const char* key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it != params.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// Only the JSON value true counts; 1 or "true" reads as false.
bool true_member(const Json& params, const char* key) {
    if (!params.is_object()) return false;
    const auto it = params.find(key);
    return it != params.end() && it->is_boolean() && it->get<bool>();
}

// A new macro: format 1, the name, one range input named "Input", no steps.
model::Macro new_macro(std::string name) {
    model::Macro macro;
    macro.name = std::move(name);
    macro.inputs.emplace_back();
    return macro;
}

// Whether "file.close" with these parameters closes the active document
// itself rather than one of its several windows.
bool closes_document(const engine::Engine& engine, const Json& params) {
    if (params.is_object())
        if (const auto it = params.find("document");
            it != params.end() && it->is_boolean() && it->get<bool>())
            return true;
    // Without an active window there are no sibling windows to count, so the command is taken to
    // close the document.
    if (!engine.active_window || !engine.has_active_document()) return true;
    const std::uint64_t doc = engine.documents[engine.active_doc].id;
    std::size_t windows = 0;
    for (const engine::Window& w : engine.windows)
        if (w.document == doc) ++windows;
    // With two windows on the active document the command closes just one and the document stays;
    // with one window the document goes too.
    return windows < 2;
}

bool holds_editor(const WindowUiState& window) {
    return dialog_is(window.dialog, DialogId::MacroEditor);
}

// Whether the editor's dialog is open in the active window or, kept in its
// own window's slot, in any other.
bool editor_dialog_open(const MacroEditorContext& editor) {
    if (holds_editor(editor.window)) return true;
    for (const auto& [window, state] : editor.documents.saved_window_states)
        if (holds_editor(state)) return true;
    return false;
}

}  // namespace

// The record is filled in a local pointer and stored only at the end, so the early return without
// a document leaves an earlier record as it was. A stored macro is looked for first; a missing or
// unknown name falls through to a new macro.
std::optional<Dialog> open_macro_editor(const MacroEditorContext& editor, const Json& params) {
    auto doc = editor.engine.active_document();
    if (!doc) return std::nullopt;
    const engine::Document& d = **doc;
    const model::Workbook& workbook = d.workbook();
    const engine::Selection& sel = d.selection;
    // The last of the selected ranges is used, or the active cell as a one-cell range when there
    // are none. It serves below as the example for a macro whose first input has no default
    // reference.
    const std::string selection_text =
        (sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back()).to_a1();

    auto state = std::make_shared<MacroEditorState>();
    bool found = false;
    if (const std::string* name = text_member(params, "macro"))
        if (auto index = engine::macro_index_by_name(workbook, *name)) {
            // The editor works on a copy, so editing its steps does not touch the workbook's
            // macro. `saved_name` is filled in only on this path and keeps the stored name apart
            // from the editable one.
            state->macro = (*workbook.macros)[*index];
            state->saved_name = state->macro.name;
            found = true;
        }
    if (!found) {
        // A wanted name goes through unique_macro_name against this workbook; an absent or empty
        // one leaves the choice to next_macro_name.
        const std::string* wanted = text_member(params, "new");
        state->macro =
            new_macro(wanted && !wanted->empty() ? engine::unique_macro_name(workbook, *wanted)
                                                 : engine::next_macro_name(workbook));
    }
    const model::Macro& macro = state->macro;
    state->example = !macro.inputs.empty() && macro.inputs.front().defaultRef
                         ? *macro.inputs.front().defaultRef
                         : selection_text;
    // Debugging at opening needs a stored macro, so the flag is dropped for a new one, while
    // "check" is honoured for both.
    state->debug_on_open = found && true_member(params, "debug");
    state->check_on_open = true_member(params, "check");
    if (!macro.steps.empty()) state->selection = "1";
    // A new macro counts as modified from the start, since it is not in the workbook yet. Closing
    // its workbook therefore goes through ask_editor_close's flow, and an agent's close is refused
    // until it is saved.
    state->modified = !found;
    state->document = d.id;
    std::string title = "Macro: " + macro.name;
    // Only the pointer moves, so this must come after the last use of `state`. The record it
    // replaces is released by this slot.
    editor.editors.macro_editor = std::move(state);
    return Dialog::make(DialogId::MacroEditor, std::move(title), Json::object());
}

bool macro_debug_run_held(const engine::Engine& engine) {
    return engine::macro_run_held(engine);
}

// The command works on whatever document is active, so a caller must first make sure that is the
// editor's own, as close_macro_editor_for_agent does.
void restore_selection(engine::Engine& engine, const RefBoxState& boxes) {
    if (!boxes.snapshot) return;
    const RefBoxSnapshot& s = *boxes.snapshot;
    (void)engine::run_command_text(
        engine, engine::command_ids::kSelectionSet,
        Json{{"sheet", s.sheet}, {"range", s.ranges}, {"active", s.active_cell}});
}

// Nothing closes in this call: it leaves flags on the record for the editor's frame to act on. A
// workbook close passes the stricter tests first; a quit needs only an editor dialog open in some
// window.
bool ask_editor_close(const MacroEditorContext& editor, bool quit, const Json* file_close) {
    if (!editor.editors.macro_editor) return false;
    MacroEditorState& state = *editor.editors.macro_editor;
    if (file_close) {
        // A workbook close looks at the active window alone, unlike the quit below, which also
        // searches the saved window states.
        if (!holds_editor(editor.window)) return false;
        // An editor with nothing to lose lets its workbook close at once.
        if (!state.modified && !macro_debug_run_held(editor.engine)) return false;
        auto doc = editor.engine.active_document();
        // The request is left alone when it concerns another document than the editor's, or when
        // other windows will keep this document open.
        if (!doc || (*doc)->id != state.document || !closes_document(editor.engine, *file_close))
            return false;
        // The command's parameters are copied, because the close finishes in a later frame. The
        // dialog test below cannot fail on this path, as the active window was already found to
        // hold the editor, so no copy is left behind without a close request.
        state.close_document_after = JsonValue(*file_close);
    }
    // Quitting reaches an editor open in any window: its close flow runs in
    // that window's next frame, asking about unsaved edits before the quit
    // goes on.
    if (!editor_dialog_open(editor)) return false;
    state.close_requested = true;
    // The flag is only ever raised here, so a later request without `quit` does not cancel a quit
    // already waiting.
    if (quit) state.quit_after_close = true;
    return true;
}

// Both refusals come before the first change, so a refused call leaves the record, the pending
// reply and the overlay untouched.
calvix::Expected<void, std::string> close_macro_editor_for_agent(const MacroEditorContext& editor) {
    if (macro_debug_run_held(editor.engine))
        return std::unexpected(std::string(kMacroBeingDebugged));
    std::shared_ptr<MacroEditorState>& record = editor.editors.macro_editor;
    if (record && record->modified) return std::unexpected(std::string(kMacroEditorUnsaved));
    // The record is moved out first: the shared slot is already empty when the selection command
    // runs, while `held` keeps the snapshot alive until the block ends.
    if (const std::shared_ptr<MacroEditorState> held = std::move(record)) {
        record.reset();
        auto active = editor.engine.active_document();
        // With another workbook active, the recorded selection would be applied to the wrong
        // document, so it is dropped instead.
        if (active && (*active)->id == held->document)
            restore_selection(editor.engine, held->ref_boxes);
    }
    // These two are cleared even when there was no record.
    editor.editors.pending_debug_reply.reset();
    editor.editors.macro_overlay.reset();
    return {};
}

// The handlers already in place are copied into the new ones before being replaced, so every other
// dialog still reaches them. A second call would wrap the editor's own handlers again.
void install_macro_editor(AppAccess& app) {
    auto open = panels_of(app).open_dialog;
    panels_of(app).open_dialog = [open](AppAccess& a, std::optional<DialogId> id, Json params) {
        // An empty `id` compares unequal and goes to the earlier handler. The services object is a
        // temporary that lives until the whole call has finished.
        if (id == DialogId::MacroEditor)
            return open_macro_editor(macro_editor_context(a, AppMacroEditorServices(a)), params);
        return open ? open(a, id, std::move(params)) : std::optional<Dialog>();
    };
    auto window = panels_of(app).dialog_window;
    panels_of(app).dialog_window = [window](AppAccess& a, toolkit::Context& context) {
        // The services are a named local here because the context built from them is used over
        // several statements.
        const AppMacroEditorServices services(a);
        const MacroEditorContext editor = macro_editor_context(a, services);
        // A record whose workbook closed with its window is dropped here,
        // since no editor frame runs for it any more.
        std::shared_ptr<MacroEditorState>& record = editor.editors.macro_editor;
        if (record && !editor.engine.document_by_id(record->document)) record.reset();
        if (dialog_is(editor.window.dialog, DialogId::MacroEditor)) {
            bool keep_open = true;
            show_macro_editor(editor, context, *editor.window.dialog, keep_open);
            // The dialog is tested again because showing the editor may have closed it or put
            // another in its place, and that other one must stay open. The reset waits until the
            // call has returned, since the call holds a reference to the dialog.
            if (!keep_open && dialog_is(editor.window.dialog, DialogId::MacroEditor))
                editor.window.dialog.reset();
            return;
        }
        if (window) window(a, context);
    };
    // Both hooks capture nothing and build a fresh context from the app at each call, so they act
    // on the window and document active at that moment.
    macro_editor_hooks_of(app).ask_close = [](AppAccess& a, bool quit, const Json* file_close) {
        return ask_editor_close(macro_editor_context(a, AppMacroEditorServices(a)), quit,
                                file_close);
    };
    macro_editor_hooks_of(app).close_for_agent = [](AppAccess& a) {
        return close_macro_editor_for_agent(macro_editor_context(a, AppMacroEditorServices(a)));
    };
}

}  // namespace calvix::ui
