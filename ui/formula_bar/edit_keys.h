// ui/formula_bar/edit_keys.h — the keys the cell edit field acts on before
// its text editing sees them: entering (Enter, Tab, Ctrl+Enter,
// Ctrl+Shift+Enter, the arrows of a typed entry), Escape, line breaks, the
// function candidates, F4, F3, Ctrl+Shift+A and Ctrl+Shift+U. Each key taken
// is removed from the frame's input; what the field must do afterwards
// comes back as an EditKeys record.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/toolkit/input.h"

namespace calvix::ui {

struct CellEditor;
struct FieldHistory;

struct EditCommit {
    std::int64_t row_step = 0;
    std::int64_t col_step = 0;
    bool array = false;
    bool fill = false;
    // Made by an arrow key of a typed entry (the Tab-entry start is put
    // back when the entry is refused).
    bool by_arrow = false;
    friend bool operator==(const EditCommit&, const EditCommit&) = default;
};

struct EditKeys {
    std::optional<EditCommit> commit;
    bool cancel = false;
    bool text_changed = false;
    bool paste_name = false;  // F3
    bool expand_bar = false;  // Ctrl+Shift+U
    bool pointed = false;     // an arrow pointed a reference
};

struct EditKeyContext {
    // The field is the cell's (arrows of a typed entry leave the cell).
    bool in_cell = false;
    bool right_to_left = false;
    std::uint8_t language = 0;
    std::uint64_t active_sheet = 0;
};

// Takes this frame's edit keys out of `events`, in the field's order of
// rules, and applies those that change the editor itself.
EditKeys take_edit_keys(std::vector<toolkit::InputEvent>& events, CellEditor& editor,
                        FieldHistory& history, const EditKeyContext& where);

}  // namespace calvix::ui
