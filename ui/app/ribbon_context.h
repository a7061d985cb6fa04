// ui/app/ribbon_context.h — RibbonContext: what the ribbon's frame, tab
// bodies and drop-down menus reach of the App for one frame.
//
// The ribbon runs commands, reads the workbook and the interface settings,
// keeps its keytip mode and pending control and reads a few of the active
// window's choices (the last border, fill and font colour, the selected
// chart). It takes those parts here by reference rather than the whole App,
// so that a change to the App's other members does not rebuild it. The
// ribbon's installed panels build the context from the App with
// `ribbon_context` as the frame or a tab body is drawn.
#pragma once

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

class App;
class CommandEntry;
struct UiState;
struct WindowUiState;
struct RibbonState;

struct RibbonContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    const engine::Engine& engine;
    // The interface settings: the language, the ribbon's tab and whether it
    // is collapsed.
    UiState& settings;
    // The active window's interface state.
    WindowUiState& window;
    // Keytip mode, the pending control, the header and footer flag.
    RibbonState& state;
    // The whole App, only for the calls into layers that still take it:
    // copy and paste, running and recording macros, a print job, the header
    // and footer editor, the task pane and the object selection, the grid's
    // area, the maker's links, the table at the active cell, the tab row
    // and the tab bodies by name, and the one change the ribbon makes to
    // the engine itself (the format painter's slot).
    App& app;
};

// The App's parts for this frame's ribbon.
RibbonContext ribbon_context(App& app);

}  // namespace calvix::ui
