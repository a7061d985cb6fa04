// ui/macro_editor/run_actions.cpp — the editor's run and debugger actions,
// the replies' display and the hooks that put them in place.
#include "ui/macro_editor/run_actions.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/command_error.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/app_macro_run_services.h"
#include "ui/app_state/editors_state.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/app_state/window_state.h"
#include "ui/i18n/tr.h"
#include "ui/macro_editor/editor_hooks.h"
#include "ui/macro_run/macro_run.h"
#include "ui/panes/macro_step_paths.h"

namespace calvix::ui {

namespace {

using Json = nlohmann::json;

// The one App the hooks act for (the hooks themselves are the program's).
AppAccess* g_app = nullptr;

void walk_breakpoints(const std::vector<model::Step>& steps, const std::string& prefix,
                      std::vector<std::string>& out) {
    // Paths count from 1 while the vector counts from 0. With a Repeat as the second step, path is
    // "2" and its body is walked with the prefix "2.", so the first step inside becomes "2.1".
    // Disabled steps are walked and listed like the others.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const model::Step& step = steps[i];
        const std::string path = prefix + std::to_string(i + 1);
        if (step.breakpoint) out.push_back(path);
        if (const auto* repeat = std::get_if<model::StepKind::Repeat>(&step.kind.data))
            walk_breakpoints(repeat->body, path + ".", out);
        else if (const auto* test = std::get_if<model::StepKind::If>(&step.kind.data)) {
            walk_breakpoints(test->then, path + ".then.", out);
            walk_breakpoints(test->else_, path + ".else.", out);
        }
    }
}

// Reads a counter out of a reply without throwing: a missing key, a fraction, a text or a negative
// number gives 0. An unsigned value of 2^63 or more turns negative in the signed test and gives 0
// as well.
std::uint64_t count_of(const Json& reply, const char* key) {
    if (!reply.is_object()) return 0;
    const auto it = reply.find(key);
    if (it == reply.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0) return 0;
    return it->get<std::uint64_t>();
}

std::string steps_word(std::uint64_t n) {
    return std::to_string(n) + (n == 1 ? " step" : " steps");
}

// The pointer leads into the object passed in, so it is good only while that reply lives and stays
// unchanged.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Guards, saves what is unsaved and clears the step errors before a run or
// a debugger start; false when nothing is to be sent.
bool ready(MacroEditorHost& host, MacroEditorState& state, std::string_view title) {
    // The order matters. Commands name the macro instead of carrying its steps, so unsaved edits
    // have to be saved before anything is sent. The old step errors are cleared last, so they stay
    // visible when the guard or the save turns the run down.
    if (!require_live_document(host, state, title)) return false;
    if ((state.modified || !state.saved_name) && !editor_save_action(host, state)) return false;
    state.step_errors.clear();
    return true;
}

std::optional<Json> send_debug(const MacroRunContext& macros, MacroEditorState& state,
                               Json params) {
    // Read from the steps at the moment of the call, so a breakpoint set or removed while the run
    // is paused counts from the next Step or Continue. The two members overwrite any of the same
    // name in params.
    const Json breakpoints = debug_start_params(state.macro.steps);
    for (const auto& [key, value] : breakpoints.items()) params[key] = value;
    std::optional<Json> reply =
        run_with_confirmation(macros, "Debug Macro", engine::command_ids::kMacroDebug, params);
    // Shown here at once; the App's copy would show it a second time.
    if (reply) macros.editors.pending_debug_reply.reset();
    return reply;
}

// A selection that is no step path gives none, and run_debug_action then sends no "runTo".
std::optional<std::string> target_step(const MacroEditorState& state) {
    if (!state.selection || !split_step_path(*state.selection)) return std::nullopt;
    return state.selection;
}

void run_debug_action(const MacroRunContext& macros, MacroEditorState& state,
                      std::string_view action, const std::optional<std::string>& target) {
    Json params{{"action", std::string(action)}};
    if (action == "runTo") {
        if (!target) return;
        params["step"] = *target;
    }
    // No reply leaves the editor as it was, including a paused run's debug_state.
    if (auto reply = send_debug(macros, state, std::move(params))) apply_debug_reply(state, *reply);
}

}  // namespace

std::vector<std::string> breakpoint_paths(const std::vector<model::Step>& steps) {
    std::vector<std::string> out;
    walk_breakpoints(steps, "", out);
    return out;
}

Json debug_start_params(const std::vector<model::Step>& steps) {
    return Json{{"breakpoints", breakpoint_paths(steps)}, {"breakpointsOnly", true}};
}

void editor_run_action(const MacroRunContext& macros, MacroEditorHost& host,
                       MacroEditorState& state) {
    state.ref_boxes.active.reset();
    if (!ready(host, state, "Run Macro")) return;
    // A long run ends frames later: the editor it reports to may have
    // closed by then.
    std::weak_ptr<MacroEditorState> editor;
    // The weak pointer is filled only when `state` is the App's own record. For any other state it
    // stays empty, and the callback has to go by `direct` and `returned` instead.
    if (macros.editors.macro_editor.get() == &state) editor = macros.editors.macro_editor;
    MacroEditorState* const direct = &state;
    // Shared with the callback and set once run_with_confirmation has returned. A callback that
    // fires during the call sees false and may use the raw pointer; one that fires later sees true
    // and drops it, because the state may be gone.
    auto returned = std::make_shared<bool>(false);
    run_with_confirmation(
        macros, "Run Macro", engine::command_ids::kMacroRun,
        Json{{"name", state.macro.name}, {"inputs", example_inputs(state)}},
        [editor, direct, returned](const std::optional<Json>& reply,
                                   const engine::CommandError* failure) {
            // Holding the shared pointer keeps the editor's state alive until the callback is done
            // writing to it.
            const std::shared_ptr<MacroEditorState> held = editor.lock();
            // Without the App's record, the state is only sure to live until
            // the call returns.
            MacroEditorState* shown = held ? held.get() : *returned ? nullptr : direct;
            if (!shown) return;
            if (reply) {
                // A reply with "ran" at 1 shows "Ran 1 step."; one without the count shows "Ran 0
                // steps.".
                shown->status = "Ran " + steps_word(count_of(*reply, "ran")) + ".";
                return;
            }
            // The step the engine's error names, with the text the message
            // box shows.
            if (failure && split_step_path(failure->step()))
                shown->step_errors[failure->step()] = strip_command_prefix(failure->text());
        });
    *returned = true;
}

void editor_debug_action(const MacroRunContext& macros, MacroEditorHost& host,
                         MacroEditorState& state, std::string_view action) {
    state.ref_boxes.active.reset();
    // Taken before a run is started: the start's reply moves the selection to the step it paused
    // at, and Run to Here would then aim at that step instead of the one the user chose.
    const std::optional<std::string> target = target_step(state);
    // debug_state is set exactly while a run is paused, so its absence means there is no run to go
    // on with. The first Continue thus sends two commands, "start" and then "continue".
    if (!state.debug_state) {
        if (!ready(host, state, "Debug Macro")) return;
        // Comes after `ready`, which clears step_errors; the other way round, marks made by the
        // check would be wiped.
        editor_check_action(host, state);
        const std::optional<Json> reply = send_debug(macros, state,
                                                     Json{{"name", state.macro.name},
                                                          {"inputs", example_inputs(state)},
                                                          {"action", "start"}});
        if (!reply) return;
        apply_debug_reply(state, *reply);
        const Json* st = member(*reply, "state");
        // The start alone already stops at the first step, so a Step is done here. The other
        // actions go on only from a pause: if the start ended the run, there is nothing left to
        // continue.
        if (action == "step" || !st || *st != "paused") return;
    }
    run_debug_action(macros, state, action, target);
}

// Goes around send_debug, so a stop carries no breakpoints. When no reply comes back, debug_state
// stays and the editor still shows the run as paused.
void editor_stop_action(const MacroRunContext& macros, MacroEditorState& state, bool keep) {
    if (auto reply = run_with_confirmation(macros, "Debug Macro", engine::command_ids::kMacroDebug,
                                           Json{{"action", "stop"}, {"keep", keep}})) {
        macros.editors.pending_debug_reply.reset();
        apply_debug_reply(state, *reply);
    }
}

// The reply's "state" decides everything: without it as a text the reply is ignored and the editor
// stays as it is. "paused" keeps the whole reply as debug_state; any other value ends the run in
// the editor.
void apply_debug_reply(MacroEditorState& state, const Json& reply) {
    const Json* st = member(reply, "state");
    if (!st || !st->is_string()) return;
    const std::string& s = st->get_ref<const std::string&>();
    if (s == "paused") {
        if (const Json* current = member(reply, "current"))
            if (const Json* step = member(*current, "step"); step && step->is_string())
                state.selection = step->get<std::string>();
        // Page 0 is Details, so the step just selected is the one on view even if the user was on
        // Inputs or Output.
        state.detail_mode = 0;
        state.status.reset();
        state.debug_state = JsonValue(reply);
        return;
    }
    // Cleared before the texts are chosen, so every way a run can end leaves the editor ready to
    // start a new one.
    state.debug_state.reset();
    const std::uint64_t executed = count_of(reply, "executed");
    if (s == "failed") {
        if (const Json* error = member(reply, "error"))
            if (const Json* step = member(*error, "step"); step && step->is_string()) {
                const Json* message = member(*error, "message");
                // The step is marked even when the error brings no message; the entry is then an
                // empty text.
                state.step_errors[step->get<std::string>()] =
                    message && message->is_string() ? message->get<std::string>() : std::string();
                state.selection = step->get<std::string>();
            }
        // This is the reply's own message, not the one inside "error": the status line tells about
        // the run, the step error about the step.
        const Json* message = member(reply, "message");
        state.status = message && message->is_string() ? message->get<std::string>()
                                                       : "The macro failed; nothing was changed.";
    } else if (s == "finished") {
        state.status = "Finished: " + steps_word(executed) + " ran, one undo step.";
    } else if (const Json* kept = member(reply, "kept"); kept && kept->is_boolean() && *kept) {
        // Tested ahead of "stopped", so a reply with both says that the changes were kept. With
        // "kept" false the reason in "stopped" is shown if there is one, and otherwise the plain
        // text about undoing.
        state.status = "Stopped after " + steps_word(executed) + "; the changes were kept.";
    } else if (const Json* stopped = member(reply, "stopped"); stopped && stopped->is_string()) {
        state.status = "Stopped: " + stopped->get<std::string>();
    } else {
        state.status = "Stopped; the changes were undone.";
    }
}

void install_macro_editor_run_actions(AppAccess& app) {
    // The hooks capture nothing and find the App through this pointer, so the App has to outlive
    // their use. A second install makes them act for the newer App.
    g_app = &app;
    MacroEditorRunHooks& hooks = macro_editor_run_hooks();
    hooks.run_button = [](ToolbarButton button, bool, MacroEditorHost& host,
                          MacroEditorState& state) {
        if (!g_app) return;
        // Built anew for each click, and named so that it lives through the whole switch that uses
        // the context made from it.
        const AppMacroRunServices services(*g_app);
        const MacroRunContext macros = macro_run_context(*g_app, services);
        switch (button) {
            case ToolbarButton::Run:
                editor_run_action(macros, host, state);
                break;
            case ToolbarButton::Step:
                editor_debug_action(macros, host, state, "step");
                break;
            case ToolbarButton::Continue:
                editor_debug_action(macros, host, state, "continue");
                break;
            case ToolbarButton::RunToHere:
                editor_debug_action(macros, host, state, "runTo");
                break;
            // The toolbar's other buttons are not run actions and do nothing here.
            default:
                break;
        }
    };
    hooks.stop = [](bool keep, MacroEditorHost&, MacroEditorState& state) {
        if (g_app)
            editor_stop_action(macro_run_context(*g_app, AppMacroRunServices(*g_app)), state, keep);
    };
    hooks.apply_debug_reply = [](const Json& reply, MacroEditorState& state) {
        apply_debug_reply(state, reply);
    };
    hooks.publish_marks = [](const MacroEditorContext& editor, const MacroEditorState* state) {
        editor.services.publish_marks(state);
    };
    hooks.has_marks = [](const MacroEditorContext& editor) {
        return editor.editors.macro_overlay != nullptr;
    };
}

}  // namespace calvix::ui
