// ui/app_state/grid_keys_context.h — GridKeysContext: what the grid's keyboard
// handler reaches of the App for one frame.
//
// The handler runs commands, moves the selection on the engine, reads and
// sets the active window's menus, edits and reveal flag, ends the copy mark
// and sees whether a macro question waits. It takes those parts here by
// reference rather than the whole App; the few operations it asks beyond
// them come through its GridKeyServices. The grid builds one from its own
// GridContext (ui/app_state/grid_context.h) with `keys_context`.
#pragma once

#include "ui/app_state/context_parts.h"
#include "ui/app_state/grid_key_services.h"

namespace calvix::ui {

struct GridKeysContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    // Navigation runs on the engine directly, its errors dropped.
    engine::Engine& engine;
    // The active window's interface state.
    WindowUiState& window;
    // The copy mark that Escape and Enter end.
    DocumentsState& documents;
    // The waiting macro question, which takes the keys.
    const EditorsState& editors;
    // What the keys ask beyond that (ui/app_state/grid_key_services.h).
    const GridKeyServices& services;
};

}  // namespace calvix::ui
