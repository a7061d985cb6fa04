// ui/grid/interact/object_gestures.cpp — objects, slicers and ink under the
// grid's pointer.
#include "ui/grid/interact/object_gestures.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine_access.h"
#include "model/geometry.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/panes_state.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/interact/drag_step.h"
#include "ui/grid/interact/pointer_context.h"
#include "ui/grid/object_hits.h"

namespace calvix::ui::grid {

namespace {

constexpr ImU32 kInkPreview = IM_COL32(31, 95, 201, 255);
// In sheet units, before zoom.
constexpr double kMinObjectSize = 20;
// In screen pixels, so the grip feels the same size at every zoom.
constexpr float kResizeReach = 10;

// JSON has no form for NaN or infinity, so such values are sent as null.
Json json_number(double v) {
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}

// The line holding `pos` on an axis; a non-finite position counts as the first.
std::uint32_t line_at(double pos, double default_size, const model::LineMap& lines,
                      std::uint32_t count) {
    return model::index_at_offset(std::isfinite(pos) ? pos : 0, default_size, lines, count);
}

template <class Object>
const model::Anchor* anchor_in(const std::vector<Object>& objects, std::uint32_t id) {
    // Returns a pointer into the list, valid only while the list is unchanged, or null when no
    // object has the id.
    for (const Object& o : objects)
        if (o.id == id) return &o.anchor;
    return nullptr;
}

// The anchor of the object of `kind` with `id` in the sheet's list for it.
const model::Anchor* object_anchor(const model::Sheet& sheet, const std::string& kind,
                                   std::uint32_t id) {
    // The id is looked up only in the list for its kind; an unknown kind gives null.
    if (kind == "slicer") return anchor_in(*sheet.slicers, id);
    if (kind == "chart") return anchor_in(*sheet.charts, id);
    if (kind == "image") return anchor_in(*sheet.images, id);
    if (kind == "shape") return anchor_in(*sheet.shapes, id);
    return nullptr;
}

// The kind of the sheet's first shape with `id`.
std::optional<model::ShapeKind> shape_kind(const model::Sheet& sheet, std::uint32_t id) {
    for (const model::Shape& s : *sheet.shapes)
        if (s.id == id) return s.kind;
    // An empty result compares unequal to every kind, so callers can compare without checking
    // first.
    return std::nullopt;
}

std::optional<chart::ObjectHit> object_at(const PointerContext& c, ImVec2 at) {
    return hit_test_object(*c.workbook, *c.geometry, *c.sheet, at.x, at.y);
}

void paint_ink_preview(const GridContext& grid, const PointerContext& c) {
    const GridGeometry& g = *c.geometry;
    // Converted anew in each frame from sheet coordinates, so the preview stays on its cells if
    // the view scrolls or zooms mid-stroke.
    const std::vector<ImVec2> points = stroke_points_to_screen(grid.window.ink_points, *c.sheet, g);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.PushClipRect(rect_min(g.rect), rect_max(g.rect), true);
    painter.AddPolyline(points.data(), static_cast<int>(points.size()), kInkPreview,
                        ImDrawFlags_None, 2 * g.zoom);
    painter.PopClipRect();
}

void erase_under_pointer(const GridContext& grid, const PointerContext& c) {
    const auto hit = object_at(c, *c.pointer);
    // Only the one object the hit test returns is considered, and anything but an ink shape is
    // left alone. Ink lying beneath another hit object is therefore not erased.
    if (!hit || hit->kind != "shape" || shape_kind(*c.sheet, hit->id) != model::ShapeKind::Ink)
        return;
    (void)grid.commands.execute_shown(engine::command_ids::kObjectDelete,
                                      Json{{"kind", "shape"}, {"id", hit->id}});
}

void pen_frame(const GridContext& grid, const PointerContext& c) {
    const GridResponse& r = *c.response;
    // The release frame adds no point, since dragged is already false then, but the stroke is
    // still painted once more before it is handed over.
    if (r.dragged && c.pointer)
        grid.window.ink_points.push_back(ink_point_at(*c.geometry, *c.sheet, *c.pointer));
    if (!grid.window.ink_points.empty()) paint_ink_preview(grid, c);
    if (!r.drag_stopped) return;
    // A stroke of one point is no line: it is dropped rather than left to
    // begin the next stroke.
    std::vector<InkPoint> points = std::move(grid.window.ink_points);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    grid.window.ink_points.clear();
    if (points.size() > 1)
        (void)grid.commands.execute_shown(engine::command_ids::kDrawStroke, stroke_params(points));
}

}  // namespace

// Gives a position in unzoomed sheet units that does not depend on scrolling: the column's left
// edge plus the offset inside the column divided by zoom. With a column at 100 on the sheet and
// 230 on screen, x 250 at zoom 2 gives 100 + 20 / 2 = 110. Rows work alike.
InkPoint ink_point_at(const GridGeometry& g, const model::Sheet& sheet, ImVec2 at) {
    const std::uint32_t col = g.col_at(at.x), row = g.row_at(at.y);
    const double x = sheet.col_left(col) + (at.x - g.col_x(col)) / g.zoom;
    const double y = sheet.row_top(row) + (at.y - g.row_y(row)) / g.zoom;
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::vector<ImVec2> stroke_points_to_screen(const std::vector<InkPoint>& points,
                                            const model::Sheet& sheet, const GridGeometry& g) {
    std::vector<ImVec2> out;
    out.reserve(points.size());
    for (const auto& [x, y] : points) {
        const std::uint32_t col =
            line_at(std::max(x, 0.0f), sheet.default_col_width, *sheet.cols, kMaxCols);
        const std::uint32_t row =
            line_at(std::max(y, 0.0f), sheet.default_row_height, *sheet.rows, kMaxRows);
        // The reverse of ink_point_at: 110 in a column at 100, shown at 230 with zoom 2, returns
        // to 250.
        float sx = g.col_x(col) + static_cast<float>(x - sheet.col_left(col)) * g.zoom;
        // Right-to-left sheets are drawn mirrored about the middle of the grid. In a grid from 0
        // to 800, x 250 becomes 550.
        if (g.right_to_left) sx = g.rect.x0 + g.rect.x1 - sx;
        const float sy = g.row_y(row) + static_cast<float>(y - sheet.row_top(row)) * g.zoom;
        out.emplace_back(sx, sy);
    }
    return out;
}

Json stroke_params(const std::vector<InkPoint>& points) {
    Json list = Json::array();
    for (const auto& [x, y] : points) list.push_back(Json::array({json_number(x), json_number(y)}));
    return Json{{"points", std::move(list)}};
}

// dx and dy are the whole screen distance since the press, not the step since the last frame. Each
// call starts from the anchor stored in the drag, so repeated calls do not add up. The zoom must
// not be zero.
Json object_move_params(const MoveObjectDrag& d, float dx, float dy, float zoom,
                        const model::Sheet& sheet) {
    Json p{{"kind", d.kind}, {"id", d.id}};
    const double ddx = static_cast<double>(dx) / zoom, ddy = static_cast<double>(dy) / zoom;
    if (d.resize) {
        // The minimum applies after the zoom is taken out. A width of 50 dragged by -80 at zoom 2
        // would be 10 and is raised to 20.
        p["width"] = json_number(std::max(d.width + ddx, kMinObjectSize));
        p["height"] = json_number(std::max(d.height + ddy, kMinObjectSize));
        return p;
    }
    // The move is worked out from the sheet's origin and then split again into a cell and an
    // offset, since the object may cross into another cell. With all columns 64 wide, an object in
    // column index 2 at offset 10, moved by 100, has left 128 + 10 + 100 = 238, which is column
    // index 3 at offset 46. Clamping at zero keeps it on the sheet.
    const double left = std::max(sheet.col_left(d.col) + d.dx + ddx, 0.0);
    const double top = std::max(sheet.row_top(d.row) + d.dy + ddy, 0.0);
    const std::uint32_t col = line_at(left, sheet.default_col_width, *sheet.cols, kMaxCols);
    const std::uint32_t row = line_at(top, sheet.default_row_height, *sheet.rows, kMaxRows);
    p["at"] = column_letters(col) + std::to_string(row + 1);
    p["dx"] = json_number(left - sheet.col_left(col));
    p["dy"] = json_number(top - sheet.row_top(row));
    return p;
}

bool ink_stage(const GridContext& grid, const PointerContext& c) {
    // Outside the cells the stage declines, so headings still work while an ink tool is chosen.
    // Over the cells, the pen and the eraser take every frame, pressed or not, which keeps the
    // cells from being selected.
    if (engine::ink_tool(grid.engine).empty() || !c.on_cells) return false;
    const GridResponse& r = *c.response;
    if (engine::ink_tool(grid.engine) == "eraser") {
        if ((r.clicked || r.dragged) && c.pointer) erase_under_pointer(grid, c);
        return true;
    }
    if (engine::ink_tool(grid.engine) == "pen") {
        pen_frame(grid, c);
        return true;
    }
    return false;
}

bool slicer_stage(const GridContext& grid, const PointerContext& c) {
    const GridResponse& r = *c.response;
    // Slicer buttons respond to a click only. A drag that begins on one passes to object_stage,
    // which can move the slicer.
    if (!r.clicked || r.drag_started || !c.pointer) return false;
    const chart::SlicerHit hit = slicer_button_at(*c.geometry, *c.sheet, *c.workbook, c.sheet_index,
                                                  c.pointer->x, c.pointer->y);
    if (const auto* clear = std::get_if<chart::SlicerClearFilter>(&hit)) {
        grid.services.select_object(clear->slicer);
        (void)grid.commands.execute_shown(engine::command_ids::kSlicerClear,
                                          Json{{"slicer", clear->slicer}});
        return true;
    }
    if (const auto* item = std::get_if<chart::SlicerItemHit>(&hit)) {
        grid.services.select_object(item->slicer);
        (void)grid.commands.execute_shown(
            engine::command_ids::kSlicerToggle,
            Json{{"slicer", item->slicer}, {"value", item->item}, {"multi", c.command}});
        return true;
    }
    // A click elsewhere on a slicer is no button hit, so object_stage gets to handle it.
    return false;
}

bool object_stage(const GridContext& grid, const PointerContext& c) {
    const GridResponse& r = *c.response;
    const bool primary_drag = r.drag_started && !r.secondary_press;
    if (!r.clicked && !primary_drag) return false;
    const std::optional<ImVec2> at = r.drag_started && c.press_origin ? c.press_origin : c.pointer;
    if (!at) return false;
    const auto hit = object_at(c, *at);
    if (!hit) {
        // A press on no object drops the object selection but is not used up, so the same press
        // still reaches the cells or headings.
        grid.services.clear_object_selection();
        return false;
    }
    grid.services.select_object(hit->id);
    if (r.double_clicked && hit->kind == "shape" &&
        shape_kind(*c.sheet, hit->id) == model::ShapeKind::TextBox) {
        (void)grid.services.begin_text_box_edit(hit->id);
        return true;
    }
    if (r.double_clicked && hit->kind == "chart") grid.panes.task_pane = "formatChart";
    // A click stops here with the object selected; only a primary drag with the button still down
    // goes on to move or resize.
    if (!primary_drag || !ImGui::GetIO().MouseDown[ImGuiMouseButton_Left]) return true;
    const model::Anchor* anchor = object_anchor(*c.sheet, hit->kind, hit->id);
    if (!anchor) return true;
    const float to_corner = std::hypot(at->x - hit->rect.right, at->y - hit->rect.bottom);
    // A press within 10 pixels of the bottom right corner resizes: 6 across and 7 up is about 9.2
    // away and resizes, while 8 and 8 is about 11.3 and moves. The values are given by position,
    // so they must follow the field order of MoveObjectDrag. The anchor is stored as it was at the
    // press, which object_move_params relies on.
    grid.window.grid_drag.state = MoveObjectDrag{to_corner < kResizeReach,
                                                 hit->id,
                                                 at->x,
                                                 at->y,
                                                 anchor->cell.row,
                                                 anchor->cell.col,
                                                 anchor->dx,
                                                 anchor->dy,
                                                 anchor->width,
                                                 anchor->height,
                                                 hit->kind};
    return true;
}

bool object_menu_stage(const GridContext& grid, const PointerContext& c) {
    const GridResponse& r = *c.response;
    // A secondary press that slips into a drag opens the menu as well, at the press origin,
    // instead of being lost.
    const bool secondary_drag = r.drag_started && r.secondary_press;
    if (!r.secondary_clicked && !secondary_drag) return false;
    const std::optional<ImVec2> at = secondary_drag && c.press_origin ? c.press_origin : c.pointer;
    if (!at) return false;
    const auto hit = object_at(c, *at);
    if (!hit) return false;
    grid.services.select_object(hit->id);
    grid.window.object_menu =
        ObjectMenuRequest{hit->kind, ScreenPoint{c.mirror(at->x), at->y}, hit->id};
    return true;
}

void move_object_frame(const GridContext& grid, const MoveObjectDrag& d, const PointerContext& c) {
    // The pointer must be known here. Every call runs a move command of its own, which is why the
    // undo coalescing follows each one.
    Json params = object_move_params(d, c.pointer->x - d.press_x, c.pointer->y - d.press_y,
                                     c.geometry->zoom, *c.sheet);
    (void)engine::run_command_text(grid.engine, engine::command_ids::kObjectMove,
                                   std::move(params));
    coalesce_drag_undo(grid);
}

}  // namespace calvix::ui::grid
