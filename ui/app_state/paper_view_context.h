// ui/app_state/paper_view_context.h — PaperViewContext: what the page layout
// view's input (the margin drag, the header and footer editor) reaches of
// the App.
//
// The view sends page setup and header and footer commands, reads the
// workbook's sheets, switches the ribbon to its Header & Footer tab and
// back, reads the interface language, the active window's cell edit and
// the grid area drawn this frame. It takes those parts here by reference
// rather than the whole App; entering an open edit comes through its
// PaperViewServices. The callers build the context from the App with
// `paper_view_context` where they hold it.
#pragma once

#include <optional>

#include "ui/app_state/context_parts.h"
#include "ui/app_state/paper_view_services.h"

namespace calvix::ui {

struct PaperViewContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    const engine::Engine& engine;
    // The interface settings: the ribbon's tab, whether it is collapsed,
    // the language.
    UiState& settings;
    // The active window's interface state: the cell edit.
    WindowUiState& window;
    // The grid area the grid view drew in this frame, if it drew.
    const std::optional<toolkit::Rect>& grid_rect;
    // What the view asks beyond commands (ui/app_state/paper_view_services.h).
    const PaperViewServices& services;
};

}  // namespace calvix::ui
