// ui/grid/interact/fill_and_move.cpp — fill handle, cell move, column move
// and freeze divider gestures.
#include "ui/grid/interact/fill_and_move.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "model/sheet.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/interact/pointer_context.h"
#include "ui/grid/menus/smart_tags.h"
#include "ui/grid_selection/drag_targets.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

namespace {

// The largest frozen count that leaves about 40 points of the cell area
// outside the frozen part.
std::uint32_t largest_frozen(const model::AxisOffsets& axis, float extent, float zoom) {
    // Converts the room left after 40 screen points to sheet units before the lookup: an extent of
    // 640 at zoom 2 gives 300. An area smaller than 40 points gives offset 0 rather than a
    // negative one.
    const double offset = std::max(0.0, static_cast<double>(extent - 40.0f) / zoom);
    return axis.index_at(offset);
}

}  // namespace

void move_columns_frame(MoveColumnsDrag& d, const PointerContext& c, float x) {
    const GridGeometry& g = *c.geometry;
    const std::uint32_t k = g.col_at(x);
    const float left = g.col_x(k);
    const float w = c.sheet->col_width(k);
    // The pointer's half of the column decides the side. For column 5 at 200 with a width of 80
    // and zoom 1, x = 239 gives 5 and x = 240 gives 6.
    std::uint32_t before = k + (x >= left + g.zoom * w / 2 ? 1 : 0);
    // The right half of the last column would give an index past the sheet.
    before = std::min(before, kLastCol);
    d.before = before;
    // Dropping at either edge of the source or inside it changes nothing. For B:D (1 to 3),
    // positions 1 to 4 count as not moved, while 0 and 5 do.
    d.moved = before < d.source.start.col || before > d.source.end.col + 1;
}

void freeze_split_frame(FreezeSplitDrag& d, const PointerContext& c) {
    const GridGeometry& g = *c.geometry;
    // One axis: the pointer's position, where the cells begin, the last
    // index, the cell area's extent, the axis table and the geometry's
    // index and edge lookups.
    const auto count_on = [&](float at, float origin, std::uint32_t last, float extent,
                              const model::AxisOffsets* axis, auto index_at, auto edge_of) {
        // A pointer at or before the start of the cells means no frozen lines.
        std::uint32_t nearest = 0;
        if (at > origin) {
            const std::uint32_t j = index_at(at);
            const std::uint32_t k = std::min(j + 1, last);
            // Snaps to the nearer edge, and the index of a line's leading edge equals the number
            // of lines before it. With edges at 100 and 180, 141 takes the second; the midpoint
            // 140 stays with the first.
            nearest = at - edge_of(j) > edge_of(k) - at ? k : j;
        }
        // Without an axis table the limit is 0, so the count becomes 0 too.
        const std::uint32_t limit = axis ? largest_frozen(*axis, extent, g.zoom) : 0;
        return std::min({nearest, limit, last});
    };
    if (d.columns)
        d.count = count_on(
            c.pointer->x, g.cells.x0, kLastCol, g.cells.width(), g.col_axis.get(),
            [&](float x) { return g.col_at(x); }, [&](std::uint32_t k) { return g.col_x(k); });
    else
        d.count = count_on(
            c.pointer->y, g.cells.y0, kLastRow, g.cells.height(), g.row_axis.get(),
            [&](float y) { return g.row_at(y); }, [&](std::uint32_t k) { return g.row_y(k); });
    d.has_count = true;
}

// A primary drag fills at once, as a series or, with the command modifier held, in alternate mode.
// A secondary drag changes no cells here and leaves a menu request at the release point instead.
void fill_handle_release(const GridContext& grid, const FillHandleDrag& d,
                         const PointerContext& c) {
    if (!d.has_target) return;
    const RangeRef source = c.last_range;
    if (d.target == source) return;
    if (!d.secondary) {
        const std::string mode = c.command ? "alternate" : "series";
        const CommandOutcome r = grid.commands.execute_shown(
            engine::command_ids::kEditAutoFill,
            Json{{"source", source.to_a1()}, {"target", d.target.to_a1()}, {"mode", mode}});
        // A fill that failed is not remembered, so nothing later can refer to a target that wasn't
        // filled.
        if (r) remember_fill(grid, source, d.target);
        return;
    }
    // Escape is consumed only when a menu would otherwise open; pressing it drops the request.
    if (!c.pointer || c.context->consume_key(toolkit::Key::Escape)) return;
    grid.window.fill_menu =
        FillMenuRequest{source, d.target, ScreenPoint{c.mirror(c.pointer->x), c.pointer->y},
                        c.context->frame_number()};
}

void move_cells_release(const GridContext& grid, const MoveCellsDrag& d, const PointerContext& c) {
    // The target is the new top-left corner, so equality with the range's own start means the
    // cells were put back where they were.
    if (!d.has_target || d.target == c.last_range.start) return;
    // A refused cut leaves the clipboard as it was: pasting it would move
    // something else.
    const engine::CommandResult cut = engine::run_command(
        grid.engine, engine::command_ids::kEditCut, Json{{"range", c.last_range.to_a1()}});
    if (!cut) {
        grid.commands.show_error(cut.error());
        return;
    }
    (void)grid.commands.execute_shown(engine::command_ids::kEditPaste,
                                      Json{{"at", d.target.to_a1()}});
}

void move_columns_release(const GridContext& grid, const MoveColumnsDrag& d) {
    if (!d.moved) return;
    // The columns travel as letters but `before` as a zero-based index: source columns 1 to 3
    // become "B:D".
    const std::string cols =
        column_letters(d.source.start.col) + ":" + column_letters(d.source.end.col);
    (void)grid.commands.execute_shown(engine::command_ids::kSheetMoveColumns,
                                      Json{{"cols", cols}, {"before", d.before}});
}

void freeze_split_release(const GridContext& grid, const FreezeSplitDrag& d,
                          const PointerContext& c) {
    if (!d.has_count) return;
    // Only the dragged axis takes the new count; the other keeps its frozen lines. Dragging
    // columns to 3 with 2 rows frozen sends 2 rows and 3 columns, and a pair equal to the present
    // one sends nothing.
    const std::uint32_t rows = d.columns ? c.geometry->frozen_rows : d.count;
    const std::uint32_t cols = d.columns ? d.count : c.geometry->frozen_cols;
    if (rows == c.geometry->frozen_rows && cols == c.geometry->frozen_cols) return;
    grid.commands.dispatch(engine::command_ids::kViewFreezePanes,
                           Json{{"cell", freeze_cell(cols, rows)}});
}

void fill_handle_double_click(const GridContext& grid, const PointerContext& c) {
    const RangeRef s = c.last_range;
    // Adding in 64 bits keeps the sum from wrapping before it is capped at the last row. The fill
    // looks at most 1,000,000 rows below the source.
    const std::uint32_t limit =
        std::min<std::uint64_t>(std::uint64_t{s.end.row} + 1'000'000, kLastRow);
    // The drag is cleared ahead of the early returns, so it ends even when there is nothing to
    // fill.
    grid.window.grid_drag.reset();
    grid.window.cell_drag_active = false;
    if (s.end.row >= limit) return;
    // The column to the left sets the length; a source starting in the first column has none, so
    // the one to its right is used. For B2:B3 that is column A.
    const std::uint32_t neighbour = s.start.col == 0 ? s.end.col + 1 : s.start.col - 1;
    if (neighbour > kLastCol) return;
    // The run is searched from the row just below the source, so filled neighbours beside the
    // source alone don't cause a fill.
    const std::uint32_t last = c.sheet->column_run_end(neighbour, s.end.row + 1, limit);
    if (last <= s.end.row) return;
    // The target includes the source rows: B2:B3 beside a run ending at row 10 gives B2:B10.
    const RangeRef target{s.start, CellRef{last, s.end.col}};
    (void)grid.commands.execute_shown(engine::command_ids::kEditAutoFill,
                                      Json{{"source", s.to_a1()}, {"target", target.to_a1()}});
}

}  // namespace calvix::ui::grid
