// ui/grid/interact/grid_interact.cpp — the pointer step: presses by hit
// zone, pointing in a formula, the release of every gesture and the
// secondary click.
#include "ui/grid/interact/grid_interact.h"

#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/objects/hyperlink.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"  // utc_now_ms
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/editor/reference_pick.h"
#include "ui/grid/filter_buttons.h"
#include "ui/grid/interact/drag_step.h"
#include "ui/grid/interact/fill_and_move.h"
#include "ui/grid/interact/grid_response.h"
#include "ui/grid/interact/object_gestures.h"
#include "ui/grid/interact/pointer_context.h"
#include "ui/grid/interact/pointer_operations.h"
#include "ui/grid/outline_gutter.h"
#include "ui/grid/validation_list_popup.h"
#include "ui/grid_selection/drag_targets.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

namespace {

// Runs the selection command straight on the engine and drops its result, so callers carry on the
// same way whether or not the selection was accepted.
void select_set(const GridContext& grid, Json params) {
    (void)engine::run_command_text(grid.engine, engine::command_ids::kSelectionSet,
                                   std::move(params));
}

// With no ranges listed, the active cell alone counts as the selection. The secondary click uses
// this to keep a larger selection when the pointer is already inside it.
bool in_selection(const PointerContext& c, CellRef cell) {
    if (c.ranges.empty()) return c.active == cell;
    for (const RangeRef& r : c.ranges)
        if (r.contains(cell)) return true;
    return false;
}

// Pointing at the pressed cell while a formula accepts a reference.
void point_in_formula(const GridContext& grid, const PointerContext& c, CellRef cell) {
    // The editor is dereferenced unchecked, so callers must first make sure that a cell edit is
    // open and accepts a reference.
    CellEditor& editor = *grid.window.cell_edit;
    CellRef corner = cell;
    // Shift extends the reference from the corner kept by the previous pointing, but only while
    // the editor still stands at that reference and the corner lies on this sheet. With the corner
    // at B2, a Shift press on D5 points at B2:D5; otherwise the pressed cell starts afresh.
    if (c.shift && editor.at_pointed_reference() && editor.point_anchor &&
        editor.point_anchor->sheet == c.sheet_index)
        corner = CellRef{editor.point_anchor->row, editor.point_anchor->col};
    const std::string text = pointed_reference_text(range_between(corner, cell), editor.sheet,
                                                    c.sheet_index, c.sheet->name);
    // Command adds a further reference, but Shift wins when both are held.
    if (c.command && !c.shift)
        editor.add_reference(text);
    else
        editor.point_reference(text);
    editor.focus_requested = true;
    // The two stored points differ after a Shift press: this one follows the pressed cell, while
    // the anchor keeps the fixed corner for the next Shift press.
    editor.key_point = PointCell{cell.row, cell.col};
    editor.point_anchor = PointAnchor{c.sheet_index, corner.row, corner.col};
}

// The hyperlink of a cell, when it has one.
const model::Hyperlink* link_at(const model::Sheet& sheet, CellRef cell) {
    // The result points into the sheet's own hyperlinks and is null for a cell without one.
    const auto it = sheet.hyperlinks->find(cell);
    return it == sheet.hyperlinks->end() ? nullptr : &it->second;
}

// A cell counts as a checkbox by its number format alone; its value is not looked at.
bool is_checkbox(const model::Workbook& workbook, const model::Sheet& sheet, CellRef cell) {
    return workbook.styles->get(sheet.style_at(cell.row, cell.col)).num_fmt.view() == "checkbox";
}

// Opens the filter dropdown of a header cell's column where the pointer is.
void request_filter_dropdown(const GridContext& grid, const PointerContext& c, std::uint32_t col,
                             std::uint32_t header_row, ImVec2 p) {
    grid.window.filter_dropdown = FilterDropdownRequest{col, header_row, ScreenPoint{p.x, p.y},
                                                        c.context ? c.context->frame_number() : 0};
}

// Also runs for a plain click. The gesture then lives until the next frame, where grid_interact
// finds no button down and releases it, which is how a click reaches the format painter too.
void start_cell_drag(const GridContext& grid, const PointerContext& c, bool drag_start) {
    grid.window.grid_drag.state = SelectCellsDrag{};
    grid.window.cell_drag_active = true;
    // A drag is recognised only after the pointer has left the press origin, so the range is
    // extended to the current pointer at once instead of waiting for the next frame.
    if (drag_start && c.pointer)
        extend_to_cell(grid, *c.geometry, c.sheet->name, *c.workbook, c.pointer->x, c.pointer->y);
}

// The checks run from the most specific target to the plain cell, and each one that takes the
// press returns. Moving a check changes which target wins where several lie under the pointer.
void cell_press(const GridContext& grid, const PointerContext& c, ImVec2 p, bool drag_start) {
    const GridGeometry& g = *c.geometry;
    const CellRef cell = g.cell_at(p.x, p.y);
    // The list button belongs to the active cell, not the pressed one, and is ignored while a cell
    // is being edited.
    if (!grid.window.cell_edit)
        if (const auto button = list_button_rect(g, *c.sheet, c.active.row, c.active.col);
            button && rect_contains(*button, p)) {
            grid.window.validation_list = c.active;
            return;
        }
    if (filter_button_hit(*c.sheet, g, p.x, p.y)) {
        request_filter_dropdown(grid, c, cell.col, cell.row, p);
        return;
    }
    // A running reference pick takes the press before the cell editor and the selection commands
    // below. Without a dialog it works on an empty set of fields.
    if (grid.window.reference_pick) {
        Json fields = grid.window.dialog ? grid.window.dialog->current_values() : Json::object();
        pick_reference(grid.window.reference_pick, fields, cell.row, cell.col, c.sheet->name,
                       false);
        // Only the picking field changed; setting it reaches a typed state.
        if (const auto it = fields.find(grid.window.reference_pick->field);
            grid.window.dialog && it != fields.end())
            grid.window.dialog->set_field(grid.window.reference_pick->field, *it);
        start_cell_drag(grid, c, drag_start);
        return;
    }
    if (grid.window.cell_edit) {
        if (grid.window.cell_edit->accepts_reference()) {
            point_in_formula(grid, c, cell);
            start_cell_drag(grid, c, drag_start);
            return;
        }
        // The open edit has to finish before the selection moves. When finishing fails, the press
        // is dropped and the selection stays where it is.
        if (!grid.services.finish_cell_edit(0, 0, false, false)) return;
    }
    // Tested before the border, so the handle wins where the two zones overlap. A plain click on
    // it starts the gesture too.
    if (fill_handle_hit(c.hits, p.x, p.y)) {
        grid.window.grid_drag.state =
            FillHandleDrag{drag_start && c.response->secondary_press, false, c.last_range};
        return;
    }
    // The border responds only to a drag; a click there falls through and selects the cell under
    // it.
    if (drag_start && selection_border_hit(c.hits, p.x, p.y)) {
        grid.window.grid_drag.state = MoveCellsDrag{cell, false, c.last_range.start};
        return;
    }
    const double now = utc_now_ms();
    // Must come before last_click is overwritten, or the earlier press would be lost to the
    // double-click check.
    if (cell_double_click(grid, *c.sheet, c.shift, cell.row, cell.col, now)) return;
    grid.window.last_click = LastClick{cell.row, cell.col, now};
    const model::Hyperlink* link = link_at(*c.sheet, cell);
    const ScreenRect rect = cell_screen_rect(g, *c.sheet, cell.row, cell.col);
    // Only the left 80 percent of the cell follows its link. In a cell from x 100 to 200, a click
    // at 179 follows it and a click at 181 only selects, which leaves a way to select a linked
    // cell.
    const bool link_zone = p.x < rect.x0 + 0.8f * rect.width();
    if (c.shift) {
        const CellRef anchor = c.anchor;
        select_set(grid, Json{{"range", range_between(anchor, cell).to_a1()},
                              {"active", c.active.to_a1()}});
        // The anchor is written back after the command, so that successive Shift presses extend
        // from the same cell whatever the command did to it. With the anchor at B2, pressing D4
        // and then C3 gives B2:D4 and then B2:C3.
        if (auto doc = engine::active_document(grid.engine)) (*doc)->selection.anchor = anchor;
    } else if (c.command) {
        // A Command click on a link follows it and leaves the selection alone. Holding Alt, or
        // starting a drag, adds the cell to the selection instead.
        if (link && c.clicked && !c.alt && link_zone) {
            follow_cell_link(grid, link->target);
            return;
        }
        select_header_range(grid, RangeRef{cell, cell}, true, cell);
    } else {
        select_set(grid, Json{{"cell", cell.to_a1()}});
        // Toggling and following need a finished click, so dragging a selection out of such a cell
        // does neither.
        if (c.clicked && is_checkbox(*c.workbook, *c.sheet, cell))
            (void)grid.commands.execute_shown(engine::command_ids::kCellToggleCheckbox,
                                              Json{{"cell", cell.to_a1()}});
        if (c.clicked && link && !c.alt && link_zone) follow_cell_link(grid, link->target);
    }
    start_cell_drag(grid, c, drag_start);
}

void column_header_press(const GridContext& grid, const PointerContext& c, ImVec2 p,
                         bool drag_start) {
    // The resize is tried first, so a press it accepts never selects or moves the column.
    if (start_column_resize(grid, c, p.x)) return;
    const GridGeometry& g = *c.geometry;
    const std::uint32_t col = g.col_at(p.x);
    // A table whose header row has scrolled away shows its captions, and
    // their filter buttons, in the column header.
    for (const FloatingHeaderCell& caption :
         floating_table_header(g, *c.sheet, c.active.row, c.active.col))
        if (caption.has_button && rect_contains(caption.button, p)) {
            request_filter_dropdown(grid, c, caption.column, caption.header_row, p);
            return;
        }
    const RangeRef column{CellRef{0, col}, CellRef{kLastRow, col}};
    // While a formula takes the heading as a reference, the selection must stay as it is.
    if (point_header_reference(grid, *c.workbook, c.sheet->name, column, c.shift, c.command))
        return;
    const bool plain = !c.shift && !c.command && !c.alt;
    // Dragging moves columns only when the selection is one range of whole columns holding the
    // pressed one. With C:E selected, a drag from D moves C:E, while a drag from F selects. A
    // loaded format painter also makes the drag select, so that there is a range to paint.
    if (drag_start && plain && !engine::format_painter_loaded(grid.engine) &&
        c.ranges.size() == 1 && c.ranges[0].start.row == 0 && c.ranges[0].end.row == kLastRow &&
        c.ranges[0].start.col <= col && col <= c.ranges[0].end.col) {
        grid.window.grid_drag.state = MoveColumnsDrag{c.ranges[0], false, 0};
        return;
    }
    // Shift reuses the column of the current anchor, which may lie on either side, hence the
    // ordering below. Anchor E and a press on B give B:E.
    const std::uint32_t anchor = c.shift ? c.anchor.col : col;
    const RangeRef cols{CellRef{0, std::min(anchor, col)},
                        CellRef{kLastRow, std::max(anchor, col)}};
    // The active cell goes into the row at the top of the cell area, one pixel inside it, rather
    // than into row 1, which may be scrolled out of view.
    select_header_range(grid, cols, c.command, CellRef{g.row_at(g.cells.y0 + 1), col});
    grid.window.grid_drag.state = SelectColumnsDrag{anchor};
}

void press(const GridContext& grid, const PointerContext& c, ImVec2 p, bool drag_start) {
    // An outline button takes the press whole: a click runs its command, a
    // drag starting on it does nothing.
    if (const auto button = outline_button_at(*c.geometry, *c.sheet, p.x, p.y)) {
        if (!drag_start && c.clicked) {
            auto [id, params] = outline_button_command(*button);
            grid.commands.dispatch(id, std::move(params));
        }
        return;
    }
    // The divider grips are tested before the hit zones, so they win over the headings or cells
    // beneath them, and they exist only while headings are shown.
    if (rect_contains(c.column_split_zone, p) && c.sheet->show_headings) {
        grid.window.grid_drag.state = FreezeSplitDrag{true, false, 0};
        return;
    }
    if (rect_contains(c.row_split_zone, p) && c.sheet->show_headings) {
        grid.window.grid_drag.state = FreezeSplitDrag{false, false, 0};
        return;
    }
    const HitZones z = hit_zones(*c.geometry, p);
    if (z.on_corner) {
        // A range of all rows, written in one-based row numbers, covers the whole sheet.
        select_set(grid, Json{{"range", "1:" + std::to_string(kMaxRows)}});
    } else if (z.on_row_header) {
        row_header_press(grid, c, p.y);
    } else if (z.on_column_header) {
        column_header_press(grid, c, p, drag_start);
    } else if (z.on_cells) {
        cell_press(grid, c, p, drag_start);
    }
}

void release_gesture(const GridContext& grid, const PointerContext& c) {
    // The state is copied and reset before any release command runs, so those commands find no
    // gesture in progress. MoveObjectDrag has no branch here because move_object_frame already
    // runs its command during the drag.
    const GridDragState ended = grid.window.grid_drag.state;
    grid.window.grid_drag.reset();
    if (std::holds_alternative<SelectCellsDrag>(ended)) {
        // Only a real drag takes the final pointer position; a click arrives here a frame later
        // with drag_stopped unset. The extension precedes the format painter, which needs the
        // finished range.
        if (c.response->drag_stopped && c.pointer)
            extend_to_cell(grid, *c.geometry, c.sheet->name, *c.workbook, c.pointer->x,
                           c.pointer->y);
        apply_format_painter(grid);
    } else if (std::holds_alternative<SelectRowsDrag>(ended) ||
               std::holds_alternative<SelectColumnsDrag>(ended)) {
        apply_format_painter(grid);
    } else if (const auto* d = std::get_if<FillHandleDrag>(&ended)) {
        fill_handle_release(grid, *d, c);
    } else if (const auto* d = std::get_if<MoveCellsDrag>(&ended)) {
        move_cells_release(grid, *d, c);
    } else if (const auto* d = std::get_if<MoveColumnsDrag>(&ended)) {
        move_columns_release(grid, *d);
    } else if (const auto* d = std::get_if<FreezeSplitDrag>(&ended)) {
        freeze_split_release(grid, *d, c);
    }
    grid.window.cell_drag_active = false;
}

// The caller must have checked that a pointer exists. Hit tests use its position as it is, while
// the menu is placed at the mirrored one.
void secondary_click(const GridContext& grid, const PointerContext& c) {
    const ImVec2 p = *c.pointer;
    const ScreenPoint at{c.mirror(p.x), p.y};
    const std::uint64_t frame = c.context->frame_number();
    const GridGeometry& g = *c.geometry;
    if (c.on_cells) {
        const CellRef cell = g.cell_at(p.x, p.y);
        if (!in_selection(c, cell)) select_set(grid, Json{{"cell", cell.to_a1()}});
    }
    if (c.on_column_header) {
        const std::uint32_t col = g.col_at(p.x);
        bool held = false;
        // Only a range of whole columns counts as holding the heading. With A1:C5 selected, a
        // secondary click on heading B therefore selects all of column B.
        for (const RangeRef& r : c.ranges)
            held = held || (r.start.row == 0 && r.end.row == kLastRow && r.contains(0, col));
        if (!held)
            select_set(grid,
                       Json{{"range", RangeRef{CellRef{0, col}, CellRef{kLastRow, col}}.to_a1()}});
        grid.window.header_menu = HeaderMenuRequest{at, true, frame};
    } else if (c.on_row_header) {
        const std::uint32_t row = g.row_at(p.y);
        if (!in_whole_rows(c.ranges, row)) select_set(grid, Json{{"range", resized_rows({}, row)}});
        grid.window.header_menu = HeaderMenuRequest{at, false, frame};
    } else if (!c.on_corner) {
        grid.window.cell_menu = CellMenuRequest{at, frame};
    }
}

}  // namespace

void grid_interact(const GridContext& grid, toolkit::Context& context, GridResponse& response,
                   const GridGeometry& geometry, const model::Sheet& sheet) {
    // Stands before the early returns below, so that a press outside the grid breaks a double
    // click even while a text box is being edited.
    if (response.pressed_elsewhere) grid.window.last_click.reset();
    if (grid.window.text_box_edit) return;
    auto doc = engine::active_document(grid.engine);
    if (!doc) return;
    // A copy, because the commands run below can change the document's selection while the press
    // still needs the one it started from.
    const engine::Selection selection = (*doc)->selection;
    const PointerContext c = build_pointer_context(
        context, response, geometry, sheet, (*doc)->workbook_ptr(), (*doc)->id,
        (*doc)->active_sheet(), selection.ranges, selection.active, selection.anchor);
    const bool primary_press =
        response.clicked || (response.drag_started && !response.secondary_press);

    // The order is the priority: ink, then slicer buttons, then objects, then the object menu. The
    // first stage to return true ends the frame, and the cells and headings never see the press.
    if (ink_stage(grid, c) || slicer_stage(grid, c) || object_stage(grid, c) ||
        object_menu_stage(grid, c))
        return;
    // Only heading borders and the fill handle are handled here. Other double clicks go on to
    // press, where cell_press makes its own check by time.
    if (response.double_clicked && c.pointer) {
        if ((c.on_column_header || c.on_row_header) && header_border_double_click(grid, c)) {
            response.focus_requested = true;
            return;
        }
        if (c.on_cells && fill_handle_hit(c.hits, c.pointer->x, c.pointer->y)) {
            fill_handle_double_click(grid, c);
            response.focus_requested = true;
            return;
        }
    }
    if (response.drag_started || (response.clicked && !grid.window.grid_drag.active())) {
        // When a drag starts, the pointer has already moved away, so the zone is chosen by where
        // the button went down.
        const std::optional<ImVec2> at = c.press_origin ? c.press_origin : c.pointer;
        if (at) press(grid, c, *at, response.drag_started);
        return;
    }
    if (response.dragged && c.pointer) drag_step(grid, c);
    // The second condition ends gestures that a click began, which get no drag_stopped, and any
    // gesture left active after the buttons are up.
    const bool ended = response.drag_stopped ||
                       (!response.dragged && !c.any_button_down && grid.window.grid_drag.active());
    if (ended) release_gesture(grid, c);
    if ((response.secondary_clicked) && c.pointer) secondary_click(grid, c);
    if (primary_press) response.focus_requested = true;
}

}  // namespace calvix::ui::grid
