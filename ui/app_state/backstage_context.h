// ui/app_state/backstage_context.h — BackstageContext: what the File view (its
// navigation column and pages) reaches of the App.
//
// The File view runs commands and dialogs, reads the workbook and asks it
// for the print preview, reads and sets the interface settings (the
// language, the recent workbooks, the options), keeps its BackstageState in
// the active window's state beside the window's dialog and message box,
// shows the print settings the App keeps for the panes and reads the
// desktop's file pickers. It takes those parts here by reference rather
// than the whole App; the few operations beyond commands come through its
// BackstageServices. The File view's installed panel builds the context
// from the App with `backstage_context` as it draws.
#pragma once

#include "ui/app_state/backstage_services.h"
#include "ui/app_state/context_parts.h"

namespace calvix::ui {

struct BackstageContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    // The workbook, and the print preview's and print job's queries.
    engine::Engine& engine;
    // The interface settings: the language, the recent workbooks, options.
    UiState& settings;
    // The active window's interface state: the File view's own state.
    WindowUiState& window;
    // The print settings and the shell's print threads.
    PanesState& panes;
    // The desktop's hooks: the file pickers.
    const HostHooks& hooks;
    // What the File view asks beyond commands (ui/app_state/backstage_services.h).
    const BackstageServices& services;
};

}  // namespace calvix::ui
