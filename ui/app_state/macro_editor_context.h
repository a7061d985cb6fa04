// ui/app_state/macro_editor_context.h — MacroEditorContext: what the macro
// editor's window, body and panes reach of the App for one frame.
//
// The editor runs commands, reads and (to put back the grid selection its
// reference boxes took) drives the workbook, reads the interface language
// and the windows' dialogs, posts to the active window's message box, keeps
// its record and the debugger's pending reply in the App's EditorsState,
// and closes the active window's dialog. It takes those parts here by
// reference rather than the whole App; the operations beyond them (the
// reference boxes, the grid marks, the quit) come through its
// MacroEditorServices. The editor's installers build the context from the
// App with `macro_editor_context` as a frame or a hook runs.
#pragma once

#include "ui/app_state/context_parts.h"
#include "ui/app_state/macro_editor_services.h"

namespace calvix::ui {

struct MacroEditorContext {
    // Commands as a person runs them: dispatched, tried, errors.
    CommandEntry& commands;
    engine::Engine& engine;
    // The interface settings: the language of the toolbar's labels.
    const UiState& settings;
    // The active window's interface state: its dialog and message box.
    WindowUiState& window;
    // The editor's record, the debugger's pending reply, the grid marks.
    EditorsState& editors;
    // The other windows' kept dialogs and the window active as the frame
    // began drawing.
    const DocumentsState& documents;
    // What the editor asks beyond that (ui/app_state/macro_editor_services.h).
    const MacroEditorServices& services;
};

}  // namespace calvix::ui
