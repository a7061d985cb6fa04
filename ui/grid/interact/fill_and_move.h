// ui/grid/interact/fill_and_move.h — the drags that change the sheet
// rather than the selection: the fill handle (dragged or double-clicked),
// moving the selected cells by their border, moving whole columns by their
// heading, and the freeze-pane divider grips. Each press starts its
// gesture, the drag step updates its target, the release runs its command.
#pragma once

#include "ui/grid_selection/grid_drag.h"

namespace calvix::ui {
struct GridContext;
}

namespace calvix::ui::grid {

struct PointerContext;

// The in-drag steps (x is the clamped pointer for the column move).
void move_columns_frame(MoveColumnsDrag& drag, const PointerContext& context, float x);
void freeze_split_frame(FreezeSplitDrag& drag, const PointerContext& context);

// The releases; the gesture was already reset in the App.
void fill_handle_release(const GridContext& grid, const FillHandleDrag& drag,
                         const PointerContext& context);
void move_cells_release(const GridContext& grid, const MoveCellsDrag& drag,
                        const PointerContext& context);
void move_columns_release(const GridContext& grid, const MoveColumnsDrag& drag);
void freeze_split_release(const GridContext& grid, const FreezeSplitDrag& drag,
                          const PointerContext& context);

// Fills the source down along the neighbouring column's run of values.
void fill_handle_double_click(const GridContext& grid, const PointerContext& context);

}  // namespace calvix::ui::grid
