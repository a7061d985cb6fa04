// ui/macro_editor/step_list.h — the macro editor's step list: one 24-point
// row per step and branch label, with selection, the debugger's current
// step, breakpoints, the enabled box, error badges and reordering a step
// among its siblings by dragging. Rows read their steps in place and only
// the rows in view are laid out; every row's rectangle is still known, by
// arithmetic, for the drop.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/macro_editor/step_tree.h"
#include "ui/panes/macro_editor_state.h"
#include "ui/theme/palette.h"
#include "ui/widgets/drag_drop_markers.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// The toolkit id of the step list's scroll area.
inline constexpr std::string_view kStepListId = "me_steps";
// A row's height and the gap under it.
inline constexpr float kStepRowHeight = 24;
inline constexpr float kStepRowGap = 1;
// How far outside all rows a drop still counts.
inline constexpr float kDropZoneMargin = 12;

// The category colour of a step icon's tint (0–7) in the light or dark
// palette.
theme::Color step_tint_color(std::uint8_t tint, bool dark) noexcept;

// The step a path names, for writing, or nullptr on a stale path.
model::Step* step_for_writing(MacroEditorState& state, std::string_view path);

// What a dragged step row carries: its list, its place there and its
// summary, shown beside the pointer.
struct StepDragPayload {
    std::string list_path;
    std::uint64_t index = 0;
    std::string text;
    friend bool operator==(const StepDragPayload&, const StepDragPayload&) = default;
};

// The step drag in progress, kept in the toolkit's memory.
std::optional<StepDragPayload> step_drag_payload(const toolkit::Context& context);
void clear_step_drag_payload(toolkit::Context& context);

// What a draggable widget did in this frame.
struct DragResponse {
    bool hovered = false;
    bool drag_started = false;
};

// Makes a widget a drag source: a drag that started in this frame stores
// `record` (replacing any payload); a hovered widget shows the grab cursor
// while nothing is being dragged. A record not stored is dropped.
void step_drag_source(toolkit::Context& context, const DragResponse& response,
                      StepDragPayload record);

// A row's rectangle with the list path of its row.
struct StepRowRect {
    std::string list_path;
    ImVec2 min, max;
};

// The rectangles of the step rows (label rows left out) of `list_path`, in
// row order, walking rows and rectangles as far as the shorter goes.
std::vector<ItemRect> sibling_row_rects(std::span<const StepRow> rows,
                                        std::span<const StepRowRect> rects,
                                        std::string_view list_path);

// The debugger's current step: the "step" text of the paused reply's
// "current" object.
std::optional<std::string> current_debug_step(const MacroEditorState& state);

// Ends a drag released at `pointer`: inside the zone around all rows, the
// step moves to the number of its siblings whose centre lies above the
// pointer, unless that is its own place or the one below. A move selects
// the step's new path, clears the step errors and marks the macro changed.
// True when the step moved.
bool drop_step(MacroEditorState& state, std::span<const StepRow> rows,
               std::span<const StepRowRect> rects, const StepDragPayload& payload, ImVec2 pointer);

// Draws the rows inside the current window from its cursor, records every
// row's rectangle and carries out clicks on rows, breakpoint gutters and
// enabled boxes; rows offer drags unless `debugging`.
void draw_step_rows(toolkit::Context& context, std::span<const StepRow> rows,
                    std::vector<StepRowRect>& rects, MacroEditorState& state,
                    const std::optional<std::string>& current_step, bool debugging,
                    const theme::Palette& palette);

// The step list: the hint without steps, else the rows in the "me_steps"
// scroll area of `size`, with the drag's ghost, drop marker and drop.
// `rows` and `rects` are the caller's, so their room lasts across frames;
// they hold this frame's rows and rectangles afterwards.
void step_list_view(toolkit::Context& context, MacroEditorState& state, bool debugging, ImVec2 size,
                    std::vector<StepRow>& rows, std::vector<StepRowRect>& rects);

}  // namespace calvix::ui
