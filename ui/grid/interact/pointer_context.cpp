// ui/grid/interact/pointer_context.cpp — the pointer snapshot of a frame.
#include "ui/grid/interact/pointer_context.h"

#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/grid/headings.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

// Freezes one frame's selection, buttons, modifiers and pointer into a value, and works out the
// hit areas that later gesture code tests against. The context keeps plain pointers to the
// response, geometry, sheet and toolkit context, so these must outlive it. Geometry has to be
// stored before any position is mirrored, because without it x comes back unchanged. Mirroring is
// its own inverse: with edges 100 and 500, 150 becomes 450 and 450 becomes 150.
float PointerContext::mirror(float x) const noexcept {
    if (!geometry || !geometry->right_to_left) return x;
    return geometry->rect.x0 + geometry->rect.x1 - x;
}

// The cell area includes all its edges and the headings stop short of them, so a point exactly on
// the shared line counts as a cell.
HitZones hit_zones(const GridGeometry& g, ImVec2 p) noexcept {
    const float l = g.cells.x0, t = g.cells.y0, r = g.cells.x1, b = g.cells.y1;
    const float w = g.row_header_width, h = g.col_header_height;
    HitZones z;
    z.on_cells = l <= p.x && p.x <= r && t <= p.y && p.y <= b;
    z.on_column_header = t - h <= p.y && p.y < t && p.x >= l;
    z.on_row_header = l - w <= p.x && p.x < l && p.y >= t;
    z.on_corner = l - w <= p.x && p.x < l && t - h <= p.y && p.y < t;
    return z;
}

SelectionHitAreas selection_hit_areas(const GridGeometry& g, const model::Sheet& sheet,
                                      const RangeRef& range) {
    SelectionHitAreas a;
    a.selection_rect = g.range_rect(sheet, range);
    a.selection_clips = g.pane_clips(range);
    const ScreenRect end = cell_screen_rect(g, sheet, range.end.row, range.end.col);
    a.fill_handle_rect = ScreenRect{end.x1 - 4.5f, end.y1 - 4.5f, end.x1 + 4.5f, end.y1 + 4.5f};
    // Clips for the end cell alone, since the handle belongs to the panes showing that corner.
    a.fill_handle_clips = g.pane_clips(RangeRef{range.end, range.end});
    return a;
}

PointerContext build_pointer_context(toolkit::Context& context, const GridResponse& response,
                                     const GridGeometry& geometry, const model::Sheet& sheet,
                                     engine::WorkbookPtr workbook, std::uint64_t document,
                                     std::uint64_t sheet_index, const std::vector<RangeRef>& ranges,
                                     CellRef active, CellRef anchor) {
    const ImGuiIO& io = ImGui::GetIO();
    PointerContext c;
    c.ranges = ranges;
    c.active = active;
    c.anchor = anchor;
    // Must come before the hit areas below, which are measured from this range.
    c.last_range = ranges.empty() ? RangeRef{active, active} : ranges.back();
    c.response = &response;
    c.geometry = &geometry;
    c.sheet = &sheet;
    c.workbook = std::move(workbook);
    c.document = document;
    c.sheet_index = sheet_index;
    c.context = &context;
    c.hits = selection_hit_areas(geometry, sheet, c.last_range);
    c.column_split_zone = column_freeze_zone(geometry);
    c.row_split_zone = row_freeze_zone(geometry);
    if (response.press_origin)
        c.press_origin = ImVec2(c.mirror(response.press_origin->x), response.press_origin->y);
    if (ImGui::IsMousePosValid(&io.MousePos))
        c.pointer = ImVec2(c.mirror(io.MousePos.x), io.MousePos.y);
    for (const bool down : io.MouseDown) c.any_button_down = c.any_button_down || down;
    c.alt = io.KeyAlt;
    c.ctrl = io.KeyCtrl;
    c.shift = io.KeyShift;
    c.meta = false;
    c.command = io.KeyCtrl;
    c.clicked = response.clicked;
    // Without a valid mouse position the pointer stays empty and every zone flag stays false.
    if (c.pointer) {
        const HitZones z = hit_zones(geometry, *c.pointer);
        c.on_cells = z.on_cells;
        c.on_column_header = z.on_column_header;
        c.on_row_header = z.on_row_header;
        c.on_corner = z.on_corner;
    }
    return c;
}

}  // namespace calvix::ui::grid
