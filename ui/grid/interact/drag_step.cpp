// ui/grid/interact/drag_step.cpp — the per-frame drag step, heading border
// hits and the live resize of columns and rows.
#include "ui/grid/interact/drag_step.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/interact/fill_and_move.h"
#include "ui/grid/interact/object_gestures.h"
#include "ui/grid/interact/pointer_context.h"
#include "ui/grid/interact/pointer_operations.h"
#include "ui/grid_selection/drag_targets.h"

namespace calvix::ui::grid {

namespace {

// One axis of the border hit tests: the line under the pointer, else the
// one before it, when its trailing edge is within `reach`.
template <class Edge>
std::optional<HeaderBorder> border_near(std::uint32_t under, float at, float reach, Edge edge) {
    // The line under the pointer is tried first, then its predecessor, because a pointer just past
    // a border is already in the next line. If column 4 ends at 200 and column 5 at 260, with a
    // reach of 4, x = 198 hits column 4 directly and x = 203 reaches it through the second test.
    const float e = edge(under);
    if (std::abs(at - e) <= reach) return HeaderBorder{under, e};
    const std::uint32_t before = under == 0 ? 0 : under - 1;
    const float b = edge(before);
    if (std::abs(at - b) <= reach) return HeaderBorder{before, b};
    return std::nullopt;
}

// Replaces the current toast and stamps it with the present time, so each resize frame renews it
// with the latest size.
void post_toast(const GridContext& grid, std::string text) {
    grid.window.toast = Toast{std::move(text), grid.services.now_ms()};
}

// The width is worked out from the press position and the starting width, not from the previous
// frame, so rounding in the command doesn't add up over the drag. Screen distance is divided by
// the zoom: start 64, press at 300, pointer at 330 and zoom 1.5 give 84. Dragging past the left
// edge stops at 0. The caller must have checked that the pointer is known.
void resize_column_frame(const GridContext& grid, const ResizeColumnDrag& d,
                         const PointerContext& c) {
    const float w = std::max((c.pointer->x - d.press_x) / c.geometry->zoom + d.start_width, 0.0f);
    post_toast(grid, column_width_toast(w));
    (void)engine::run_command_text(
        grid.engine, engine::command_ids::kHomeColumnWidth,
        Json{{"cols", resized_columns(c.ranges, d.col)}, {"width", whole_pixels(w)}});
    coalesce_drag_undo(grid);
}

// Works as the column resize does, on y: the toast gets the height before rounding, the command
// the one in whole pixels.
void resize_row_frame(const GridContext& grid, const ResizeRowDrag& d, const PointerContext& c) {
    const float h = std::max((c.pointer->y - d.press_y) / c.geometry->zoom + d.start_height, 0.0f);
    post_toast(grid, row_height_toast(h));
    (void)engine::run_command_text(
        grid.engine, engine::command_ids::kHomeRowHeight,
        Json{{"rows", resized_rows(c.ranges, d.row)}, {"height", whole_pixels(h)}});
    coalesce_drag_undo(grid);
}

// Whole rows (columns) from the anchor to the line under the pointer,
// unclamped, every dragged frame.
void select_lines_frame(const GridContext& grid, const PointerContext& c, bool rows,
                        std::uint32_t anchor) {
    const std::uint32_t at =
        rows ? c.geometry->row_at(c.pointer->y) : c.geometry->col_at(c.pointer->x);
    // Ordering the two ends lets the drag run either way: anchor 6 with the pointer on 3 selects 3
    // to 6. The active cell is passed along unchanged, so it doesn't follow the pointer.
    const std::uint32_t lo = std::min(anchor, at), hi = std::max(anchor, at);
    const RangeRef range = rows ? RangeRef{CellRef{lo, 0}, CellRef{hi, kLastCol}}
                                : RangeRef{CellRef{0, lo}, CellRef{kLastRow, hi}};
    (void)engine::run_command_text(grid.engine, engine::command_ids::kSelectionSet,
                                   Json{{"range", range.to_a1()}, {"active", c.active.to_a1()}});
}

}  // namespace

// Widths are in unzoomed units while `col_x` is a screen position, so the width is scaled before
// the two are added.
std::optional<HeaderBorder> column_border_at(const GridGeometry& g, const model::Sheet& sheet,
                                             float x) {
    return border_near(g.col_at(x), x, 4.0f,
                       [&](std::uint32_t k) { return g.col_x(k) + sheet.col_width(k) * g.zoom; });
}

std::optional<HeaderBorder> row_border_at(const GridGeometry& g, const model::Sheet& sheet,
                                          float y) {
    return border_near(g.row_at(y), y, 3.0f,
                       [&](std::uint32_t k) { return g.row_y(k) + sheet.row_height(k) * g.zoom; });
}

// Compares just the two newest entries and drops the newer, leaving the older as the one to undo.
// It runs after each resize command, so the list doesn't grow by an entry per frame. With no
// active document or fewer than two entries nothing happens.
void coalesce_drag_undo(const GridContext& grid) {
    auto doc = engine::active_document(grid.engine);
    if (!doc) return;
    engine::UndoList& undo = (*doc)->undo;
    const std::size_t n = undo.size();
    if (n >= 2 && undo[n - 1].label == undo[n - 2].label) undo.erase(n - 1);
}

bool start_column_resize(const GridContext& grid, const PointerContext& c, float x) {
    const auto border = column_border_at(*c.geometry, *c.sheet, x);
    if (!border) return false;
    // The starting width is recovered from the two screen edges, undoing the zoom applied in the
    // hit test: edges at 120 and 240 with zoom 1.5 give 80. A hidden column starts from 0 and can
    // be dragged open.
    grid.window.grid_drag.state = ResizeColumnDrag{
        border->index, x, (border->edge - c.geometry->col_x(border->index)) / c.geometry->zoom};
    return true;
}

// On a miss the drag state is left as it was, so the caller can still treat the press as something
// else.
bool start_row_resize(const GridContext& grid, const PointerContext& c, float y) {
    const auto border = row_border_at(*c.geometry, *c.sheet, y);
    if (!border) return false;
    grid.window.grid_drag.state = ResizeRowDrag{
        border->index, y, (border->edge - c.geometry->row_y(border->index)) / c.geometry->zoom};
    return true;
}

bool header_border_double_click(const GridContext& grid, const PointerContext& c) {
    if (!c.pointer) return false;
    const ImVec2 p = *c.pointer;
    std::optional<std::pair<std::string, Json>> command;
    if (c.on_column_header) {
        if (const auto b = column_border_at(*c.geometry, *c.sheet, p.x)) {
            const std::string cols =
                RangeRef{CellRef{0, b->index}, CellRef{kLastRow, b->index}}.to_a1();
            // A column without width is unhidden rather than fitted. Otherwise, if it lies in
            // wholly selected columns, the command is sent without arguments instead of naming
            // this column; a column outside them is named explicitly.
            if (c.sheet->col_width(b->index) <= 0)
                command = {engine::command_ids::kHomeUnhideColumns, Json{{"cols", cols}}};
            else if (in_whole_columns(c.ranges, b->index))
                command = {engine::command_ids::kHomeAutofitColumnWidth, Json::object()};
            else
                command = {engine::command_ids::kHomeAutofitColumnWidth, Json{{"cols", cols}}};
        }
    } else if (c.on_row_header) {
        if (const auto b = row_border_at(*c.geometry, *c.sheet, p.y)) {
            // Unhiding passes no ranges to `resized_rows`, so the selection plays no part in it;
            // fitting does hand the selected ranges on.
            if (c.sheet->row_height(b->index) <= 0)
                command = {engine::command_ids::kHomeUnhideRows,
                           Json{{"rows", resized_rows({}, b->index)}}};
            else
                command = autofit_row_height_command(c.ranges, b->index);
        }
    }
    if (!command) return false;
    // Ends any drag the presses of this double click began before the command goes out, so a later
    // `drag_step` has no gesture left to advance.
    grid.window.grid_drag.reset();
    grid.window.cell_drag_active = false;
    grid.commands.dispatch(command->first, std::move(command->second));
    return true;
}

// Column resize, row resize and object moves work from the raw pointer and return early, without
// the edge scroll. The other gestures update their state or the selection here, and the scroll
// offset changes last, after their targets have been worked out from the current geometry.
void drag_step(const GridContext& grid, const PointerContext& c) {
    WindowUiState& window = grid.window;
    if (!c.pointer || !window.grid_drag.active()) return;
    if (const auto* d = std::get_if<ResizeColumnDrag>(&window.grid_drag.state)) {
        resize_column_frame(grid, *d, c);
        return;
    }
    if (const auto* d = std::get_if<ResizeRowDrag>(&window.grid_drag.state)) {
        resize_row_frame(grid, *d, c);
        return;
    }
    if (const auto* d = std::get_if<MoveObjectDrag>(&window.grid_drag.state)) {
        move_object_frame(grid, *d, c);
        return;
    }
    const GridGeometry& g = *c.geometry;
    // `std::clamp` needs its lower bound not to exceed the upper; below 2 points the one-point
    // insets would cross.
    if (g.cells.width() < 2 || g.cells.height() < 2) return;
    // Keeps the lookup on a visible line when the pointer leaves the cells: with cells from 50 to
    // 450, a pointer at 600 is read as 449. The scroll step below gets the raw position instead.
    const float x = std::clamp(c.pointer->x, g.cells.x0 + 1, g.cells.x1 - 1);
    const float y = std::clamp(c.pointer->y, g.cells.y0 + 1, g.cells.y1 - 1);
    const std::uint32_t row = g.row_at(y), col = g.col_at(x);
    auto [dx, dy] = edge_scroll_step(g.cells, c.pointer->x, c.pointer->y);

    GridDragState& state = window.grid_drag.state;
    if (std::holds_alternative<SelectCellsDrag>(state)) {
        extend_to_cell(grid, g, c.sheet->name, *c.workbook, c.pointer->x, c.pointer->y);
    } else if (const auto* d = std::get_if<SelectRowsDrag>(&state)) {
        select_lines_frame(grid, c, true, d->anchor_row);
        // Whole rows span every column, so scrolling sideways would gain nothing; column selection
        // and column moves drop the vertical step likewise.
        dx = 0;
    } else if (const auto* d = std::get_if<SelectColumnsDrag>(&state)) {
        select_lines_frame(grid, c, false, d->anchor_col);
        dy = 0;
    } else if (auto* d = std::get_if<FillHandleDrag>(&state)) {
        // Only the target is recorded here. The release handler does the fill, and `has_target`
        // tells it that at least one frame supplied a target; cell moves work the same way.
        d->target = fill_target(c.last_range, row, col);
        d->has_target = true;
    } else if (auto* d = std::get_if<MoveCellsDrag>(&state)) {
        d->target = move_target(c.last_range, d->grab, row, col);
        d->has_target = true;
    } else if (auto* d = std::get_if<MoveColumnsDrag>(&state)) {
        move_columns_frame(*d, c, x);
        dy = 0;
    } else if (auto* d = std::get_if<FreezeSplitDrag>(&state)) {
        freeze_split_frame(*d, c);
        // The frozen count is measured against the lines now on screen, so the view stays still
        // during this drag.
        dx = dy = 0;
    }
    if (dx == 0 && dy == 0) return;
    // Without a stored offset there is nothing to scroll. Each axis is held at 0 or above; no far
    // limit is applied here.
    if (auto* stored = scroll_offset_mut(grid.engine, grid.documents)) {
        stored->first = std::max(stored->first + dx, 0.0f);
        stored->second = std::max(stored->second + dy, 0.0f);
    }
}

}  // namespace calvix::ui::grid
