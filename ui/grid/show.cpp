// ui/grid/show.cpp — the grid view frame.
#include "ui/grid/show.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "core/background_release.h"
#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/rules/conditional_format.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/editors_state.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/grid_tips.h"
#include "ui/grid/headings.h"
#include "ui/grid/hover.h"
#include "ui/grid/interaction_points.h"
#include "ui/grid/macro_overlay/macro_overlay.h"
#include "ui/grid/object_layer.h"
#include "ui/grid/outline_gutter.h"
#include "ui/grid/page_break_preview.h"
#include "ui/grid/page_layout_view.h"
#include "ui/grid/quadrant.h"
#include "ui/grid/quadrants.h"
#include "ui/grid/right_to_left.h"
#include "ui/grid/scrollbars.h"
#include "ui/grid/scrolling.h"
#include "ui/grid/text_box_edit.h"
#include "ui/grid/view_state.h"
#include "ui/grid/zoom_gesture.h"
#include "ui/host/ui_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/input.h"

namespace calvix::ui::grid {

namespace {

// The active document's frame data: the workbook version (held for the
// frame), the active sheet and its index.
struct ActiveSheet {
    engine::Document* document = nullptr;
    engine::WorkbookPtr workbook;
    std::uint64_t index = 0;
    const model::Sheet* sheet = nullptr;
};

ActiveSheet shown_active_sheet(const GridContext& grid) {
    ActiveSheet a;
    auto doc = engine::active_document(grid.engine);
    if (!doc) return a;
    a.document = *doc;
    a.workbook = a.document->workbook_ptr();
    a.index = a.document->active_sheet();
    if (a.index < a.workbook->sheets.size()) a.sheet = &a.workbook->sheet(a.index);
    return a;
}

// Keeps the conditional formats' cache for the version shown while its
// sheet has conditional formats; another version (or none) empties it. The
// version let go may be the last handle of a closed document's workbook,
// which is freed beside the frame, as the document's own handles are.
void keep_cond_format_cache(GridViewState& state, const ActiveSheet& active) {
    const bool formats = active.sheet && !active.sheet->cond_formats->empty();
    const engine::WorkbookPtr shown = formats ? active.workbook : engine::WorkbookPtr();
    if (state.cf_workbook.same(shown)) return;
    state.cf_cache.clear();
    if (engine::WorkbookPtr old = std::exchange(state.cf_workbook, shown))
        release_value_in_background(std::move(old));
}

// The cell the scroll-into-view request aims at: the cell edited in the
// grid, else the active cell.
CellRef reveal_target(const GridContext& grid, const ActiveSheet& a) {
    const WindowUiState& window = grid.window;
    if (window.cell_edit && !window.cell_edit->in_formula_bar &&
        window.cell_edit->document == a.document->id && window.cell_edit->sheet == a.index)
        return CellRef{window.cell_edit->row, window.cell_edit->col};
    return a.document->selection.active;
}

}  // namespace

void show_grid(const GridContext& grid, toolkit::Context& context) {
    WindowUiState& window = grid.window;
    GridViewState& state = grid_view_state(context);
    const theme::Palette palette = theme::palette(context);
    ActiveSheet active = shown_active_sheet(grid);
    ImGuiIO& io = ImGui::GetIO();

    // 1. Area: the scrollbar strip at the trailing edge, the grid beside it.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ScreenRect area{origin.x, origin.y, origin.x + std::max(avail.x, 0.0f),
                          origin.y + std::max(avail.y, 0.0f)};
    const float strip_width = std::min(14.0f, area.width());
    const bool rtl = active.sheet && active.sheet->right_to_left;
    ScreenRect strip = area, grid_rect = area;
    if (rtl) {
        strip.x1 = area.x0 + strip_width;
        grid_rect.x0 = strip.x1;
    } else {
        strip.x0 = area.x1 - strip_width;
        grid_rect.x1 = strip.x0;
    }
    ImGui::SetCursorScreenPos(rect_min(grid_rect));
    ImGui::InvisibleButton(
        "calvix.grid",
        ImVec2(std::max(grid_rect.width(), 1.0f), std::max(grid_rect.height(), 1.0f)),
        ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
                         rect_contains(grid_rect, io.MousePos);
    GridResponse response = read_grid_response(context, hovered);
    state.grid_rect = grid_rect;
    grid.grid_rect =
        toolkit::Rect{grid_rect.x0, grid_rect.y0, grid_rect.width(), grid_rect.height()};

    // 2.
    keep_cond_format_cache(state, active);
    if (!active.sheet) return;
    const engine::Selection selection = active.document->selection;
    const std::uint64_t doc_id = active.document->id;

    // 3. Zoom gestures: Ctrl with the wheel, one notch one preset.
    // Over the text box editor the wheel scrolls the editor, not the sheet.
    const WheelTurn wheel = hovered && !grid.services.pointer_over_text_box_editor(context)
                                ? take_wheel(context)
                                : WheelTurn{};
    const bool zooming = wheel.ctrl && wheel.notches.y != 0;
    const double now = context.frame_input().time.value_or(ImGui::GetTime());
    if (zooming)
        add_zoom_notches(state.zoom, doc_id, active.index, active.sheet->zoom, wheel.notches.y,
                         now);

    // 4. The zoom animation sends one zoom per frame until it arrives.
    const bool screenshot = grid.services.screenshot_open();
    const bool instant = !grid.settings.animations || screenshot;
    if (const auto next = zoom_animation_step(state.zoom, doc_id, active.index, active.sheet->zoom,
                                              instant, io.DeltaTime)) {
        // Cannot fail: a sheet is shown, the percent is a number and the
        // zoom has no guard; the engine clamps it to its range.
        (void)grid.commands.execute_command(engine::command_ids::kViewZoom,
                                            Json{{"percent", *next}});
        context.repaint().request();
        active = shown_active_sheet(grid);
        if (!active.sheet) return;
    }
    const model::Sheet& sheet = *active.sheet;

    std::pair<float, float> offset = scroll_offset(grid.engine, grid.documents);
    ImVec2 scroll(offset.first, offset.second);

    // 5. Wheel scrolling.
    if (!zooming && (wheel.notches.x != 0 || wheel.notches.y != 0))
        scroll = wheel_scroll(
            scroll,
            ImVec2(wheel.notches.x * kWheelNotchPoints, wheel.notches.y * kWheelNotchPoints),
            io.KeyShift, rtl,
            state.geometry && state.geometry->page_layout ? state.geometry->zoom
                                                          : 0.8f * zoom_factor(sheet.zoom));

    // 7. Bounds.
    const bool page_view = sheet.view == model::SheetView::PageLayout;
    const ScreenRect page_rect = page_view && !engine::rulers_hidden(grid.engine)
                                     ? page_content_rect(grid_rect, rtl)
                                     : grid_rect;
    const PageSource pages = page_source(context, active.workbook, active.index);
    const auto at = [&](ImVec2 offset) {
        return GridGeometry::build(page_view, sheet, grid_rect, page_rect, pages, offset.x,
                                   offset.y);
    };
    const auto build = [&] { return at(scroll); };
    GridGeometry g = build();
    scroll = clamp_scroll(scroll, g);

    // 8. Scroll into view on request.
    if (window.reveal_active_cell) {
        const CellRef target = reveal_target(grid, active);
        if (page_view) ensure_page_geometry(context, active.workbook, active.index, target);
        scroll = reveal_scroll(at, sheet, target, state.previous_active, scroll);
    }
    window.reveal_active_cell = false;
    state.previous_active.reset();
    if (scroll.x != offset.first || scroll.y != offset.second)
        if (auto* stored = scroll_offset_mut(grid.engine, grid.documents))
            *stored = {scroll.x, scroll.y};
    g = build();

    // 9. Publish.
    ScreenRect cells = g.cells;
    if (rtl) {
        const float axis = g.rect.x0 + g.rect.x1;
        cells =
            rect_of(ImVec2(axis - g.cells.x1, g.cells.y0), ImVec2(axis - g.cells.x0, g.cells.y1));
    }
    state.cell_rect = cells;
    state.geometry = g;
    // The window being drawn is the engine's active one while it draws; the
    // control channel answers from the main window's frames for whichever
    // window is active.
    if (const auto drawn_window = engine::active_window(grid.engine)) {
        DrawnGrids& drawn = drawn_grids(context);
        std::erase_if(drawn.by_window, [&](const auto& entry) {
            return !engine::window_by_id(grid.engine, entry.first);
        });
        drawn.by_window.insert_or_assign(*drawn_window, DrawnGrids::Layout{grid_rect, g});
    }

    // 10. Painting.
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.PushClipRect(rect_min(grid_rect), rect_max(grid_rect), true);
    painter.AddRectFilled(rect_min(grid_rect), rect_max(grid_rect), palette.white.packed());
    // A right-to-left sheet's grid is mirrored from here on, once painted.
    const MirrorStart mirror_start = rtl ? begin_mirrored_part(painter) : MirrorStart{};
    engine::CfStatsCache& cf_cache = state.cf_cache;
    // The page layout view paints its pages with their cells (none without
    // pages); the frozen-pane quadrants are the normal view's.
    const std::vector<GridQuadrant> page_quadrants =
        paint_pages(grid, context, painter, g, *active.workbook, active.index, sheet, selection,
                    palette, cf_cache);
    const std::vector<GridQuadrant> quadrants =
        g.page_layout ? std::vector<GridQuadrant>{} : grid_quadrants(g);
    for (const GridQuadrant& q : quadrants) {
        if (q.empty()) continue;
        painter.PushClipRect(rect_min(q.rect), rect_max(q.rect), true);
        QuadrantPaint paint{painter,     g,          *active.workbook, sheet,
                            cf_cache,    palette,    &context,         active.index,
                            q.first_row, q.last_row, q.first_col,      q.last_col};
        if (grid.editors.macro_overlay && grid.editors.macro_overlay->document == doc_id)
            paint.macro_overlay = grid.editors.macro_overlay.get();
        paint_quadrant(paint);
        paint_selection_overlay(painter, context, g, sheet, selection, palette, grid, q);
        painter.PopClipRect();
    }
    if (g.frozen_rows > 0) {
        const float y = crisp_line(g.cells.y0 + g.frozen_height);
        painter.AddLine(ImVec2(g.cells.x0, y), ImVec2(g.cells.x1, y), kFreezeColor, 1.0f);
    }
    if (g.frozen_cols > 0) {
        const float x = crisp_line(g.cells.x0 + g.frozen_width);
        painter.AddLine(ImVec2(x, g.cells.y0), ImVec2(x, g.cells.y1), kFreezeColor, 1.0f);
    }
    if (sheet.view == model::SheetView::PageBreakPreview)
        paint_page_break_preview(grid, context, painter, g, sheet);
    const std::vector<ObjectPaintRange> objects = paint_grid_objects(
        grid, context, painter, g, *active.workbook, sheet, active.index, doc_id, palette);
    paint_grid_tips(grid, context, painter, g, *active.document, active.index, sheet,
                    selection.active);
    paint_page_headers_footers(grid, context, painter, g, *active.workbook, active.index, sheet);
    paint_headings(painter, g, sheet, selection, g.page_layout ? page_quadrants : quadrants,
                   palette);
    paint_outline_gutter(painter, g, sheet, palette);
    if (rtl) mirror_right_to_left(painter, mirror_start, g.rect.x0 + g.rect.x1, objects);
    paint_page_rulers(grid, painter, grid_rect, g, palette);
    painter.PopClipRect();

    // 12. Pointer input, then hover and cursors. The page layout view's step
    // runs in every view, so that leaving the pages closes its editor.
    page_view_input(grid, context, response, g, grid_rect, active.index, page_view);
    interact_grid(grid, context, response, g, sheet);
    if (!window.text_box_edit && !header_footer_editing(context))
        grid_hover(grid, context, g, sheet, selection, hovered);

    // 13. The grid's editors and popups.
    grid_popups(grid, context);

    // 14. The vertical scrollbar.
    vertical_scrollbar(grid.engine, grid.documents, context, painter, strip, g,
                       active.workbook->sheets[active.index], max_scroll(g).y, palette);
}

}  // namespace calvix::ui::grid
