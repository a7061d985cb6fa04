// ui/panes/macro_editor_state.h — what the macro editor keeps between
// frames for its reference boxes: the edited macro (a copy; nothing reaches
// the workbook before a save), the example range of its first input, the
// boxes' shared state and the modified flag. The editor's other fields
// (selection, debugger replies, prompts) join the record with the editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/macros/macro.h"

namespace calvix::ui {

// The grid selection when a reference box first became active, kept so the
// editor can put it back: its ranges ("A1:B3,D7"), the active sheet's
// index and the active cell ("B7").
struct RefBoxSnapshot {
    std::string ranges;
    std::uint64_t sheet = 0;
    std::string active_cell;
    friend bool operator==(const RefBoxSnapshot&, const RefBoxSnapshot&) = default;
};

// Shared by every reference box of the editor; boxes are told apart by
// their field names.
struct RefBoxState {
    // The selection's reference text as the active box last saw it.
    std::string baseline;
    // The field name of the box that grid selections flow into.
    std::optional<std::string> active;
    std::optional<RefBoxSnapshot> snapshot;
    // The box the editor is collapsed to; none while it is expanded.
    std::optional<std::string> collapsed;
    // The active box was drawn in this frame (the editor drops `active`
    // after a frame that did not draw it).
    bool active_drawn = false;
};

struct MacroEditorState {
    // The document whose macro is edited.
    std::uint64_t document = 0;
    // The edited macro.
    model::Macro macro;
    // The reference given to the first declared input when the macro is
    // checked or run from the editor.
    std::string example;
    RefBoxState ref_boxes;
    // The edited macro differs from what is stored.
    bool modified = false;
};

}  // namespace calvix::ui
