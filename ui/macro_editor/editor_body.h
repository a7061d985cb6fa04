// ui/macro_editor/editor_body.h — what fills the macro editor's window: the
// name and description with Save, the toolbar, the status area (the hint,
// the last action's outcome, or what the paused debugger is about to do),
// the legend of the grid marks, then the step list or picker beside the
// selected step's pane. A body whose workbook is not the active one shows
// a notice and reacts to nothing.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ui/macro_editor/editor_actions.h"
#include "ui/macro_editor/step_list.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {

struct MacroEditorContext;
namespace toolkit {
class Context;
}

// One piece of the status area: its text, its colour's role and whether it
// continues the line before.
struct StatusPiece {
    enum class Role : std::uint8_t { Primary, Secondary, Error };
    std::string text;
    Role role = Role::Primary;
    bool same_line = false;
    friend bool operator==(const StatusPiece&, const StatusPiece&) = default;
};
// The status area for the state as it stands.
std::vector<StatusPiece> status_pieces(const MacroEditorState& state);

// The notice of an editor whose workbook is not the active one.
std::string not_live_notice(std::string_view document_name);

// The step list's width in a body `available` points wide.
float left_column_width(float available) noexcept;

// The name and description fields and the Save button.
void header_row(toolkit::Context& context, bool debugging, MacroEditorState& state,
                MacroEditorHost& host);
// "Inputs", "Writes", "Writes over data" and "Current step" with their
// swatches.
void marks_legend(toolkit::Context& context);

// Where the step list keeps its rows and rectangles across frames.
struct EditorBodyCache {
    std::vector<StepRow> rows;
    std::vector<StepRowRect> rects;
    // The editor's tree_edits when the field map's per-step texts were
    // last known to fit the tree.
    std::uint64_t tree_edits = 0;
};

// The whole body. `fields` is the open dialog's field map (the reference
// boxes' texts).
void editor_body(const MacroEditorContext& editor, toolkit::Context& context, bool live,
                 std::string_view document_name, MacroEditorState& state, nlohmann::json& fields,
                 EditorBodyCache& cache);

}  // namespace calvix::ui
