// ui/grid/hover.cpp — hovered cell, pointer cursor and tips.
#include "ui/grid/hover.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "core/limits.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/headings.h"
#include "ui/grid/view_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"

namespace calvix::ui::grid {

namespace {

// Looks at every button ImGui tracks rather than the left one alone, so a drag with any of them
// holds the tips back.
bool any_button_down() {
    const ImGuiIO& io = ImGui::GetIO();
    for (const bool down : io.MouseDown)
        if (down) return true;
    return false;
}

// Stores the grid's own cursor value beside the ImGui shape. Cell, Crosshair and Default all reach
// the default branch and ask ImGui for the arrow, so only `state.cursor` still tells them apart.
void set_cursor(GridViewState& state, GridCursor cursor) {
    state.cursor = cursor;
    switch (cursor) {
        case GridCursor::Move:
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
            break;
        case GridCursor::ResizeColumn:
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
            break;
        case GridCursor::ResizeRow:
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
            break;
        default:
            ImGui::SetMouseCursor(ImGuiMouseCursor_Arrow);
            break;
    }
}

void tip(std::string_view text) {
    toolkit::tooltip(text);
}

// The bottom-right corner of the last range when it is on screen.
std::optional<ImVec2> fill_handle(const GridGeometry& g, const model::Sheet& sheet,
                                  const engine::Selection& selection) {
    if (selection.ranges.empty()) return std::nullopt;
    const RangeRef& last = selection.ranges.back();
    const ScreenRect r = cell_screen_rect(g, sheet, last.end.row, last.end.col);
    // Tests a point a hair inside the corner, so a cell that ends exactly on the edge of the cell
    // area is judged by its inside and not by the shared edge.
    if (!rect_contains(g.cells, ImVec2(r.x1 - 0.01f, r.y1 - 0.01f))) return std::nullopt;
    return rect_max(r);
}

// Within 3 points of the last range's outline.
bool on_selection_border(const GridGeometry& g, const model::Sheet& sheet,
                         const engine::Selection& selection, ImVec2 p) {
    if (selection.ranges.empty()) return false;
    const ScreenRect r = g.range_rect(sheet, selection.ranges.back());
    // The border is a ring: the range grown by 3 points minus the range shrunk by 3. With x0 = 100
    // and x1 = 160, at a height well inside the range, x from 97 to 103 and from 157 to 163 hits.
    // A range under 6 points wide or high has no inner part, so all of it counts as border.
    const bool inside_outer =
        p.x >= r.x0 - 3 && p.x <= r.x1 + 3 && p.y >= r.y0 - 3 && p.y <= r.y1 + 3;
    const bool inside_inner = p.x > r.x0 + 3 && p.x < r.x1 - 3 && p.y > r.y0 + 3 && p.y < r.y1 - 3;
    return inside_outer && !inside_inner;
}

}  // namespace

// The tests run in order of priority and the first match sets the cursor and returns, so moving a
// block changes which target wins where two overlap.
void grid_hover(const GridContext& grid, toolkit::Context& context, const GridGeometry& g,
                const model::Sheet& sheet, const engine::Selection& selection, bool hovered) {
    GridViewState& state = grid_view_state(context);
    const ImVec2 p = ImGui::GetIO().MousePos;
    const std::uint8_t language = grid.settings.language;
    const bool headings = sheet.show_headings;
    const bool in_col_zone = headings && rect_contains(column_freeze_zone(g), p);
    const bool in_row_zone = headings && rect_contains(row_freeze_zone(g), p);

    // Outside the grid the hovered cell is forgotten, but the cursor is left untouched for
    // whatever the pointer is over now.
    if (!hovered) {
        state.hovered.reset();
        return;
    }
    state.hovered.reset();
    // A freeze zone may reach over the cells; a point in it belongs to the handle and reports no
    // hovered cell.
    if (!in_col_zone && !in_row_zone && rect_contains(g.cells, p))
        state.hovered = g.cell_at(p.x, p.y);

    // Gates the tips alone; the cursor still follows the pointer while a button is held.
    const bool idle = !any_button_down();
    if (in_col_zone) {
        set_cursor(state, GridCursor::ResizeColumn);
        if (idle) tip(tr(kFreezeColumnsTip, language));
        return;
    }
    if (in_row_zone) {
        set_cursor(state, GridCursor::ResizeRow);
        if (idle) tip(tr(kFreezeRowsTip, language));
        return;
    }
    // An active ink tool comes before the fill handle and the selection border, so neither shows
    // its cursor over the cells while drawing.
    if (!grid.engine.ink_tool.empty() && rect_contains(g.cells, p)) {
        set_cursor(state, GridCursor::Crosshair);
        return;
    }
    // A square of 4.5 points each way around the corner: for a corner at x = 200, 195.5 to 204.5
    // hits. It must precede the cell test, since the same points also lie on the selection border
    // and would show Move.
    if (const auto corner = fill_handle(g, sheet, selection); corner && !grid.window.cell_edit &&
                                                              std::abs(p.x - corner->x) <= 4.5f &&
                                                              std::abs(p.y - corner->y) <= 4.5f) {
        set_cursor(state, GridCursor::Crosshair);
        if (idle) tip(kFillHandleTip);
        return;
    }
    if (rect_contains(g.cells, p)) {
        set_cursor(state, !grid.window.cell_edit && on_selection_border(g, sheet, selection, p)
                              ? GridCursor::Move
                              : GridCursor::Cell);
        return;
    }
    const bool in_col_band =
        p.y >= g.cells.y0 - g.col_header_height && p.y < g.cells.y0 && p.x >= g.cells.x0;
    // Move is offered over the column band for a single range of whole columns. With C:E selected
    // (columns 2 to 4), a pointer over D (3) gets it and one over B (1) falls through to Default.
    if (in_col_band && selection.ranges.size() == 1) {
        const RangeRef& r = selection.ranges.front();
        const std::uint32_t c = g.col_at(p.x);
        if (r.start.row == 0 && r.end.row == kLastRow && c >= r.start.col && c <= r.end.col) {
            set_cursor(state, GridCursor::Move);
            return;
        }
    }
    set_cursor(state, GridCursor::Default);
}

}  // namespace calvix::ui::grid
