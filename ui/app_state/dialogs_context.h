// ui/app_state/dialogs_context.h — DialogsContext: what the dialog window, the
// openers and the dialogs' bodies reach of the App for one frame.
//
// The dialogs run commands, read and change the workbook through the
// engine, read the interface settings (the language, the recent files),
// keep the open dialog, its message box, toast and range pick in the
// window's state and use the host's pickers. They take those parts here by
// reference rather than the whole App; the few operations they ask beyond
// that come through their DialogServices. The dialog layer's installed
// panels build the context from the App with `dialogs_context` as a dialog
// opens or its window is drawn.
#pragma once

#include "ui/app_state/context_parts.h"
#include "ui/app_state/dialog_services.h"

namespace calvix::ui {

struct DialogsContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    engine::Engine& engine;
    // The interface settings: the language, the recent files.
    UiState& settings;
    // The active window's interface state: the open dialog, the message
    // box, the toast, the range pick.
    WindowUiState& window;
    // The host's pickers (a picture, a path to save to).
    HostHooks& hooks;
    // What the dialogs ask beyond that (ui/app_state/dialog_services.h).
    const DialogServices& services;
};

}  // namespace calvix::ui
