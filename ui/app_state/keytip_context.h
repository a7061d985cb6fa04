// ui/app_state/keytip_context.h — KeytipContext: what keytip mode and the grid's
// Ctrl+key shortcuts reach of the App.
//
// Keytip mode keeps its typed keys in the active window's state and the
// pending control in the ribbon's state, runs commands and dialogs, reads
// the active window's edit and sets its last border preset, and opens the ribbon when a tab's
// keytip selects it; the shortcuts read the engine's active selection. They take those parts here
// by reference rather than the whole App; the few operations beyond commands come through their
// KeytipServices. The callers build the context from the App with `keytip_context` where they hold
// it.
#pragma once

#include "ui/app_state/context_parts.h"
#include "ui/app_state/keytip_services.h"

namespace calvix::ui {

struct KeytipContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    const engine::Engine& engine;
    // The interface settings: whether the ribbon is collapsed.
    UiState& settings;
    // The active window's interface state, its keytip mode included.
    WindowUiState& window;
    // The pending control.
    RibbonState& ribbon;
    // What keytips ask beyond commands (ui/app_state/keytip_services.h).
    const KeytipServices& services;
};

}  // namespace calvix::ui
