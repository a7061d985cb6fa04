// ui/app_state/control_context.h — ControlContext: what the control channel
// reaches of the App while it serves requests, collects screenshots and
// queues input in one frame.
//
// The channel runs commands, reads and changes the engine, the interface
// settings and the active window's state, keeps its own state between
// frames (screenshots, queued input, style texts) and reads what the
// interface description reports (the scroll offsets, the grid area, the
// frame times). It takes those parts here by reference rather than the
// whole App, so that a change to the App's other members does not rebuild
// it; the few operations it asks beyond them come through its
// ControlServices. The channel's installed hooks build the context from
// the App with `control_context` each frame.
#pragma once

#include <optional>

#include "ui/app_state/context_parts.h"
#include "ui/app_state/control_services.h"

namespace calvix::ui {

struct ControlContext {
    // Commands as the App runs them: try_command, dialogs by name.
    CommandEntry& commands;
    engine::Engine& engine;
    // The interface settings: the theme, the ribbon's tab, animations.
    UiState& settings;
    // The active window's interface state.
    WindowUiState& window;
    // The screenshots, the queued input, the style texts, the viewport.
    ControlState& state;
    // The main window and the scroll offsets, read only.
    const DocumentsState& documents;
    // The grid area the grid view drew in the last frame, if it drew.
    const std::optional<toolkit::Rect>& grid_rect;
    const FrameTimes& frame_times;
    // Set by "app.quit": the program ends after this frame.
    bool& quitting;
    // What the channel asks beyond that (ui/app_state/control_services.h).
    const ControlServices& services;
};

}  // namespace calvix::ui
