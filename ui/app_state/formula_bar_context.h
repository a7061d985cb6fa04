// ui/app_state/formula_bar_context.h — FormulaBarContext: what the formula bar's
// widgets (the cell edit field shared by the bar and the cell, the name
// box) reach of the App.
//
// They edit the active window's cell edit, set the engine's input mode, run
// commands (Go To, Define Name, the dialogs of their keys), read the
// interface settings and find defined names by their ranges. They take
// those parts here by reference rather than the whole App; ending an edit
// comes through their FormulaBarServices. The callers build the context
// from the App with `formula_bar_context` where they hold it.
#pragma once

#include "ui/app_state/context_parts.h"
#include "ui/app_state/formula_bar_services.h"

namespace calvix::ui {

struct FormulaBarContext {
    // Commands as a person runs them: dispatch, dialogs by name, errors.
    CommandEntry& commands;
    // The workbook, and the input mode the status bar shows.
    engine::Engine& engine;
    // The interface settings: the language, AutoComplete.
    UiState& settings;
    // The active window's interface state: the cell edit, the message box.
    WindowUiState& window;
    // The defined names by their ranges, for the name box.
    NameRangeIndex& names;
    // What the field asks beyond commands (ui/app_state/formula_bar_services.h).
    const FormulaBarServices& services;
};

}  // namespace calvix::ui
