// ui/macro_editor/run_actions.h — the editor's Run, its debugger (Step,
// Continue, Run to Here, Stop) through the interface's macro command path,
// what the debugger's replies show in the editor, the breakpoints every
// debugger call carries, and the grid marks of the open editor. Installed
// into the editor's run hooks once at start-up.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "model/macros/macro_step.h"
#include "ui/app_state/macro_run_context.h"
#include "ui/macro_editor/editor_actions.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {

// The paths of the steps with a breakpoint, depth first: a step before the
// steps nested in it, a Repeat's body ("3.1"), an If's then branch before
// its else branch ("4.then.1", "4.else.1").
std::vector<std::string> breakpoint_paths(const std::vector<model::Step>& steps);
// {"breakpoints": those paths, "breakpointsOnly": true}.
nlohmann::json debug_start_params(const std::vector<model::Step>& steps);

// Run: the guard, a save when there is something to save, "macro.run" with
// the example's inputs; the status line tells how many steps ran, a
// failure naming a step marks that step.
void editor_run_action(const MacroRunContext& macros, MacroEditorHost& host,
                       MacroEditorState& state);
// "step", "continue", "runTo" (to the selected step) or any other debugger
// action; without a debug run one is started first (a "step" ends there).
void editor_debug_action(const MacroRunContext& macros, MacroEditorHost& host,
                         MacroEditorState& state, std::string_view action);
// Ends the paused run, keeping or undoing its changes.
void editor_stop_action(const MacroRunContext& macros, MacroEditorState& state, bool keep);
// What a "macro.debug" reply shows: the paused step selected, or the run's
// end in the status line (and a failed step's message under that step).
void apply_debug_reply(MacroEditorState& state, const nlohmann::json& reply);

// Sets the editor's run hooks to these actions for `app`, and the grid
// marks to follow the open editor's replies.
void install_macro_editor_run_actions(AppAccess& app);

}  // namespace calvix::ui
