// ui/app_state/ribbon_context.h — RibbonContext: what the ribbon's frame, tab
// bodies and drop-down menus reach of the App for one frame.
//
// The ribbon runs commands, reads the workbook and the interface settings,
// keeps its keytip mode and pending control and reads a few of the active
// window's choices (the last border, fill and font colour, the selected
// chart). It takes those parts here by reference rather than the whole App,
// so that a change to the App's other members does not rebuild it; the few
// operations it asks beyond commands (the clipboard, macros, print, the
// header and footer editor, the task pane, the tab row) come through its
// RibbonServices. The ribbon's installed panels build the context from the
// App with `ribbon_context` as the frame or a tab body is drawn.
#pragma once

#include "ui/app_state/context_parts.h"
#include "ui/app_state/ribbon_services.h"

namespace calvix::ui {

struct RibbonContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    const engine::Engine& engine;
    // The interface settings: the language, the ribbon's tab and whether it
    // is collapsed.
    UiState& settings;
    // The active window's interface state, its keytip mode included.
    WindowUiState& window;
    // The pending control, the header and footer flag.
    RibbonState& state;
    // What the ribbon asks beyond commands (ui/app_state/ribbon_services.h).
    const RibbonServices& services;
};

}  // namespace calvix::ui
