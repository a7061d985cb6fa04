// ui/formula_bar/field_editing.h — the plain text editing of the cell edit
// field: typed text, paste, copy and cut, Backspace and Delete, the caret
// keys with Shift to select, select all, and the field's own undo history.
// It edits the CellEditor's text, caret and anchor directly, and takes every
// event it acts on out of the frame's input.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/formula_bar/formula_layout.h"
#include "ui/limits.h"
#include "ui/toolkit/input.h"

namespace calvix::ui {

struct CellEditor;
namespace toolkit {
class Context;
}

struct FieldSnapshot {
    std::string text;
    std::size_t caret = 0;
};

struct FieldHistory {
    std::vector<FieldSnapshot> undo, redo;
};

// Records the editor's text and caret as the state an undo goes back to.
void push_field_undo(FieldHistory& history, const CellEditor& editor);

// Replaces the selection (or inserts at the caret) with `text`.
void replace_selection(CellEditor& editor, std::string_view text);

// Applies this frame's editing events to `editor` and removes them from
// `events`; `galley` is the text as laid out last (for Up, Down and the
// row's Home and End). True when the text changed.
bool apply_field_events(std::vector<toolkit::InputEvent>& events, toolkit::Context& context,
                        CellEditor& editor, const FormulaGalley& galley, FieldHistory& history);

}  // namespace calvix::ui
