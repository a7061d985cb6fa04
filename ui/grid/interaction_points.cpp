// ui/grid/interaction_points.cpp — the hand-over points of the grid frame.
#include "ui/grid/interaction_points.h"

#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/cell_editor_overlay.h"
#include "ui/grid/interact/grid_interact.h"
#include "ui/grid/interact/selection_overlay.h"
#include "ui/grid/keyboard/grid_keys.h"
#include "ui/grid/menus/filter_dropdown.h"
#include "ui/grid/menus/grid_menus.h"
#include "ui/grid/menus/smart_tags.h"
#include "ui/grid/text_box_editor.h"
#include "ui/grid/validation_list_popup.h"
#include "ui/grid/view_state.h"

namespace calvix::ui::grid {

// Joins the grid frame to its overlay painter, its input handlers and its popups. The functions
// meet in two places: GridViewState, fetched from the toolkit context, and grid.window, where
// input code leaves requests that the popups then show. interact_grid notes which validation list
// was open before input, and grid_popups compares that note with the list open now, so
// interact_grid has to run first. Pointer input is handled before the keys, and a drop-down asked
// for by a key gets its screen position afterwards.
void paint_selection_overlay(ImDrawList& painter, toolkit::Context& context,
                             const GridGeometry& geometry, const model::Sheet& sheet,
                             const engine::Selection& selection, const theme::Palette& palette,
                             const GridContext& grid, const GridQuadrant& q) {
    const ScreenRect current = glided_current_rect(grid, &context, geometry, sheet, selection);
    paint_selection_overlay(OverlayPane{painter, geometry, sheet, selection, palette, grid, current,
                                        q.first_row, q.last_row, q.first_col, q.last_col,
                                        &context});
}

void interact_grid(const GridContext& grid, toolkit::Context& context, GridResponse& response,
                   const GridGeometry& geometry, const model::Sheet& sheet) {
    // Noted before any input runs, so a list opened by this call's pointer or key handling differs
    // from the note. grid_popups passes true to the popup for a list that was already open at the
    // same cell.
    grid_view_state(context).validation_list_before = grid.window.validation_list;
    grid_interact(grid, context, response, geometry, sheet);
    grid_keys(keys_context(grid), context, geometry, sheet);
    // A drop-down the keyboard opened drops from its button's cell.
    if (grid.window.filter_dropdown && grid.window.filter_dropdown->place_at_cell) {
        FilterDropdownRequest& r = *grid.window.filter_dropdown;
        // Uses the edges one past the button's cell: a button in column 2 of row 0 takes col_x(3)
        // and row_y(1).
        r.at = ScreenPoint{geometry.col_x(r.col + 1), geometry.row_y(r.header_row + 1)};
        // Clearing the flag keeps this to one placement per request; later frames keep the stored
        // point.
        r.place_at_cell = false;
    }
}

void grid_popups(const GridContext& grid, toolkit::Context& context) {
    const GridViewState& state = grid_view_state(context);
    auto doc = grid.engine.active_document();
    // Declared outside the block below because `sheet` points into this workbook and is used until
    // the function ends.
    engine::WorkbookPtr workbook;
    const model::Sheet* sheet = nullptr;
    if (doc) {
        workbook = (*doc)->workbook_ptr();
        // An active index beyond the last sheet leaves `sheet` null, just as a missing document
        // does.
        if ((*doc)->active_sheet() < workbook->sheets.size())
            sheet = &workbook->sheet((*doc)->active_sheet());
    }
    if (state.geometry && sheet) show_text_box_editor(grid, context, *state.geometry, *sheet);
    cell_editor_overlay(grid, context);
    show_filter_dropdown(
        grid, context,
        state.geometry ? std::optional<float>(state.geometry->cells.x0) : std::nullopt);
    if (state.geometry)
        validation_list_popup(grid, context, *state.geometry,
                              grid.window.validation_list &&
                                  state.validation_list_before == grid.window.validation_list);
    show_header_menu(grid, context);
    show_cell_menu(grid, context);
    show_fill_menu(grid, context);
    // The two tags dereference both pointers, so they must stay below this check.
    if (!state.geometry || !sheet) return;
    fill_options_tag(grid, context, *state.geometry, *sheet);
    show_object_menu(grid, context);
    error_check_tag(grid, context, *state.geometry, *sheet);
}

}  // namespace calvix::ui::grid
