// ui/grid/interact/object_gestures.h — what the grid's pointer step does
// with the sheet's floating objects and with ink: drawing and erasing
// strokes while an ink tool is chosen, pressing a slicer's buttons,
// selecting an object (a double click opens the text box editor or the
// chart format pane), dragging it to move or resize it, and the secondary
// click that opens the object menu. The commands' parameters are built by
// the pure functions below; the stages run them and drop their results.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "ui/grid/geometry.h"
#include "ui/grid_selection/grid_drag.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui {
struct GridContext;
}

namespace calvix::ui::grid {

struct PointerContext;

// A stroke point in sheet units from the sheet's top-left corner at zoom 1.
using InkPoint = std::pair<float, float>;

// The sheet point under a screen point (already mirrored on right-to-left
// sheets), through the column and row under it.
InkPoint ink_point_at(const GridGeometry& geometry, const model::Sheet& sheet, ImVec2 at);

// The screen positions of stroke points, one per point, mirrored inside the
// grid area on right-to-left sheets.
std::vector<ImVec2> stroke_points_to_screen(const std::vector<InkPoint>& points,
                                            const model::Sheet& sheet,
                                            const GridGeometry& geometry);

// {"points": [[x, y], …]} for "draw.stroke"; non-finite numbers as null.
nlohmann::json stroke_params(const std::vector<InkPoint>& points);

// The "object.move" parameters of one dragged frame: the new size of a
// resize (at least 20 × 20), else the new anchor cell and offsets of a move
// (never above row 1 or left of column A). `dx`, `dy`: how far the pointer
// went from the press, in screen points.
nlohmann::json object_move_params(const MoveObjectDrag& drag, float dx, float dy, float zoom,
                                  const model::Sheet& sheet);

// The stages of the pointer step; each gives true when it ended the step.
// Ink, while an ink tool is chosen and the pointer is over the cells.
bool ink_stage(const GridContext& grid, const PointerContext& context);
// A primary click on a slicer's clear or item button.
bool slicer_stage(const GridContext& grid, const PointerContext& context);
// A primary click or drag start on an object; a miss clears the selection.
bool object_stage(const GridContext& grid, const PointerContext& context);
// A secondary click or secondary drag start on an object.
bool object_menu_stage(const GridContext& grid, const PointerContext& context);

// One dragged frame of a MoveObject gesture.
void move_object_frame(const GridContext& grid, const MoveObjectDrag& drag,
                       const PointerContext& context);

}  // namespace calvix::ui::grid
