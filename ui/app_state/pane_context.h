// ui/app_state/pane_context.h — PaneContext: what the docked panes beside the
// grid (the pivot pane and the task panes) reach of the App.
//
// The panes run commands, read the workbook and ask it a few queries (the
// pivot table's fields, the watch list), read the interface language, set
// the active window's message box, selected object and revealed cell, and
// close themselves through the task pane's name. They take those parts here
// by reference rather than the whole App, so that a change to the App's
// other members does not rebuild them. The panes' installer builds the
// context from the App with `pane_context` as the side panes are drawn.
#pragma once

#include "ui/app_state/context_parts.h"

namespace calvix::ui {

struct PaneContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    // The workbook, and the queries the panes run on it.
    engine::Engine& engine;
    // The interface settings: the language.
    UiState& settings;
    // The active window's interface state.
    WindowUiState& window;
    // The task pane shown beside the grid.
    PanesState& panes;
};

}  // namespace calvix::ui
