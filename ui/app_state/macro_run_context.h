// ui/app_state/macro_run_context.h — MacroRunContext: what the macro paths (ui/
// macro_run) reach of the App when they run a macro, a script or a macro
// command, ask or answer the macro question, or stop a recording.
//
// They run commands, read the workbook and the debugger's and recorder's
// state, post to the active window's message box and toast, and keep their
// own record in the App's EditorsState (the question, the recent macros,
// the debugger's reply, the command entry a test installs). They take those
// parts here by reference rather than the whole App; the two operations
// beyond them (running over frames, the clock) come through their
// MacroRunServices. Callers build the context from the App with
// `macro_run_context` at the call.
#pragma once

#include "ui/app_state/context_parts.h"
#include "ui/app_state/macro_run_services.h"

namespace calvix::ui {

struct MacroRunContext {
    // Commands as a person runs them: tried or executed, errors.
    CommandEntry& commands;
    const engine::Engine& engine;
    // The active window's interface state: its message box and toast.
    WindowUiState& window;
    // The macro question, the recent macros, the debugger's pending reply
    // and the macro paths' command entry.
    EditorsState& editors;
    // What the macro paths ask beyond that (ui/app_state/macro_run_services.h).
    const MacroRunServices& services;
};

}  // namespace calvix::ui
