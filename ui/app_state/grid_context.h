// ui/app_state/grid_context.h — GridContext: what the grid view, its gestures,
// its menus and its keyboard handler reach of the App for one frame.
//
// The grid runs commands, reads and changes the workbook through the
// engine, reads the interface settings and keeps the active window's
// edits, menus and gestures, the scroll offsets and the copy mark. It
// takes those parts here by reference rather than the whole App, so that a
// change to the App's other members does not rebuild it; the few
// operations it asks beyond them come through its GridServices. The grid's
// installed panel builds the context from the App with `grid_context` as
// the grid is drawn.
#pragma once

#include <optional>

#include "ui/app_state/context_parts.h"
#include "ui/app_state/grid_keys_context.h"
#include "ui/app_state/grid_services.h"

namespace calvix::ui {

struct GridContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    // The grid's gestures and keys also act on the engine directly.
    engine::Engine& engine;
    // The interface settings (the language, animations), read only.
    const UiState& settings;
    // The active window's interface state.
    WindowUiState& window;
    // The scroll offsets, the copy mark.
    DocumentsState& documents;
    // The waiting macro question, the macro editor's marks, read only.
    const EditorsState& editors;
    // The task pane shown beside the grid, the pivot's data cells cache.
    PanesState& panes;
    // The grid area the grid view drew in this frame, which it sets.
    std::optional<toolkit::Rect>& grid_rect;
    // What the grid asks beyond that (ui/app_state/grid_services.h).
    const GridServices& services;
};

// The part of `grid` the keyboard handler takes.
inline GridKeysContext keys_context(const GridContext& grid) {
    return GridKeysContext{grid.commands,  grid.engine,  grid.window,
                           grid.documents, grid.editors, grid.services};
}

}  // namespace calvix::ui
