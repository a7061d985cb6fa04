// ui/app_state/tabs_context.h — TabsContext: what the strips under the grid (the
// sheet tab strip and the status bar with its menu and macro strip) reach
// of the App.
//
// The strips run commands (the status bar's choice of statistics, the
// macro editor), read the engine's preferences, the interface language and
// the active window's input mode and dialog. They take those parts here by
// reference rather than the whole App; the rows inside them that work on
// the whole App and the macro paths come through their TabsServices. The
// grid's central area builds the context from the App with `tabs_context`
// (ui/app_state/app_contexts.h) as it draws them.
#pragma once

#include "ui/app_state/context_parts.h"
#include "ui/app_state/tabs_services.h"

namespace calvix::ui {

struct TabsContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    const engine::Engine& engine;
    // The interface settings: the language.
    UiState& settings;
    // The active window's interface state.
    WindowUiState& window;
    // What the strips ask beyond commands (ui/app_state/tabs_services.h).
    const TabsServices& services;
};

}  // namespace calvix::ui
