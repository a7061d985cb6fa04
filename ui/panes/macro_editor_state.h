// ui/panes/macro_editor_state.h — what the macro editor keeps between
// frames: the edited macro (a copy; nothing reaches the workbook before a
// save), the example range of its first input, the reference boxes' shared
// state, the selection, the command picker's search, the per-step errors,
// the status line and the modified flag.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/json_value.h"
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
    // The parameter name and value being typed in the new-parameter row.
    std::string new_param_name;
    std::string new_param_value;
    // The name the edited macro is stored under; none before its first save.
    std::optional<std::string> saved_name;
    // The step path of the selected row (a branch label's path too).
    std::optional<std::string> selection;
    // Present exactly while the command picker is open: its search text.
    std::optional<std::string> picker_query;
    // The step whose command the picker replaces; none when it adds a step.
    std::optional<std::string> picker_target;
    std::uint64_t picker_highlight = 0;
    // The status line: a check summary, an action's error or a run outcome.
    std::optional<std::string> status;
    // The last successful reply of a check.
    std::optional<JsonValue> check_result;
    // The last debugger reply that left the run paused.
    std::optional<JsonValue> debug_state;
    // Error messages keyed by step path from the last check or run.
    std::map<std::string, std::string> step_errors;
    // What the right-hand pane shows: 0 the selected step, 1 the inputs,
    // 2 the output definition.
    std::uint8_t detail_mode = 0;
    // The declared input the inputs pane shows.
    std::uint64_t selected_input = 0;
    // The edited macro differs from what is stored.
    bool modified = false;
    // The prompt that ends the debug run is to be shown.
    bool stop_requested = false;
    // The editor closes once the stop prompt is answered.
    bool close_after_stop = false;
    // The editor is asked to close at its next frame.
    bool close_requested = false;
    // The application's main window closes once the editor has closed.
    bool quit_after_close = false;
    // The prompt that offers to save the changes is shown.
    bool close_prompt = false;
    // The first frame starts the debugger ("step") or runs Check.
    bool debug_on_open = false;
    bool check_on_open = false;
    // The "file.close" parameters to run again once the editor has closed:
    // the workbook's close waited for the editor's own close flow.
    std::optional<JsonValue> close_document_after;
    // Counts the edits that reshape the step tree (move, duplicate, delete,
    // insert, change of kind), so texts kept by step path can be dropped.
    std::uint64_t tree_edits = 0;
};

}  // namespace calvix::ui
