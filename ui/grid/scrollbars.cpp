// ui/grid/scrollbars.cpp — the vertical and horizontal scrollbars.
#include "ui/grid/scrollbars.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "core/limits.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/documents_state.h"
#include "ui/grid/scrolling.h"
#include "ui/grid/view_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

namespace {

// The wheel turned while the pointer is over `bar` (notches).
ImVec2 wheel_over(toolkit::Context& context, const ScreenRect& bar) {
    if (!rect_contains(bar, ImGui::GetIO().MousePos)) return ImVec2(0, 0);
    return take_wheel(context).notches;
}

// One bar's interaction and thumb.
struct BarInput {
    const char* id;
    ScreenRect bar;         // the track
    ScreenRect thumb_band;  // the cross extent of the thumb
    bool vertical;
    float offset;
    float extent;
    float visible;
    bool reversed;  // right-to-left horizontal bar
};

// Runs the bar for one frame; the new offset (not yet clamped).
float run_bar(toolkit::Context& context, ImDrawList& painter, const BarInput& in,
              const theme::Palette& palette, float wheel_points, float zoom) {
    ImGuiIO& io = ImGui::GetIO();
    const float track = in.vertical ? in.bar.height() : in.bar.width();
    ImGui::SetCursorScreenPos(rect_min(in.bar));
    const ImGuiID id = ImGui::GetID(in.id);
    ImGui::InvisibleButton(in.id,
                           ImVec2(std::max(in.bar.width(), 1.0f), std::max(in.bar.height(), 1.0f)));
    const toolkit::Id extent_id = toolkit::id_with(id, "extent");
    const toolkit::Id thumb_id = toolkit::id_with(id, "thumb");
    float extent = in.extent;
    if (ImGui::IsItemActivated()) context.memory().insert(extent_id, extent);
    const bool active = ImGui::IsItemActive();
    if (active) extent = context.memory().get<float>(extent_id).value_or(extent);

    const Thumb t = scroll_thumb(track, in.visible, extent, in.offset);
    const float free = track - t.length;
    ScreenRect thumb;
    if (in.vertical) {
        thumb = rect_of(ImVec2(in.thumb_band.x0 + 3, in.bar.y0 + t.position),
                        ImVec2(in.thumb_band.x0 + 3 + std::max(0.0f, in.thumb_band.width() - 6),
                               in.bar.y0 + t.position + t.length));
    } else {
        const float x = in.reversed ? in.bar.x1 - t.length - t.position : in.bar.x0 + t.position;
        thumb = rect_of(ImVec2(x, in.thumb_band.y0 + 3),
                        ImVec2(x + t.length,
                               in.thumb_band.y0 + 3 + std::max(0.0f, in.thumb_band.height() - 6)));
    }

    float offset = in.offset;
    const float pointer = in.vertical ? io.MousePos.y : io.MousePos.x;
    const float direction = in.reversed ? -1.0f : 1.0f;
    if (ImGui::IsItemActivated() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        const bool on_thumb = in.vertical ? pointer >= thumb.y0 && pointer < thumb.y1
                                          : pointer >= thumb.x0 && pointer < thumb.x1;
        context.memory().insert(thumb_id, on_thumb);
        if (!on_thumb) {
            const bool before = in.vertical ? pointer < thumb.y0 : pointer < thumb.x0;
            // Before the thumb means back, except on a reversed bar.
            offset += (before != in.reversed) ? -in.visible : in.visible;
        }
    }
    const bool dragging = active && context.memory().get<bool>(thumb_id).value_or(false);
    if (dragging && free > 0) {
        const float moved = in.vertical ? io.MouseDelta.y : io.MouseDelta.x;
        offset += extent * (moved * direction / free);
    }
    if (wheel_points != 0 && zoom > 0) offset -= wheel_points / zoom;

    const bool hot = dragging || rect_contains(thumb, io.MousePos);
    painter.AddRectFilled(rect_min(thumb), rect_max(thumb),
                          (hot ? palette.text_secondary : palette.text_faint).packed(), 4.0f);
    return offset;
}

}  // namespace

Thumb scroll_thumb(float track, float visible, float extent, float offset) noexcept {
    Thumb t;
    if (!(track > 0)) return t;
    const float length = track * visible / std::max(visible + extent, 1.0f);
    t.length = std::clamp(std::isfinite(length) ? length : track, std::min(24.0f, track), track);
    const float free = track - t.length;
    t.position = extent > 0 ? free * std::clamp(offset / extent, 0.0f, 1.0f) : 0.0f;
    return t;
}

float vertical_extent(const GridGeometry& g, std::optional<RangeRef> used, float visible,
                      float offset, float maximum) {
    std::uint32_t last = 100;
    if (used)
        last =
            std::clamp<std::uint32_t>(std::min(used->end.row, kLastRow - 10) + 10, 100, kLastRow);
    const double content = g.row_offset(last) - g.row_offset(g.frozen_rows);
    const float extent = std::max(static_cast<float>(content) - visible, offset);
    return std::clamp(extent, 0.0f, std::max(maximum, 0.0f));
}

float horizontal_extent(const GridGeometry& g, std::optional<RangeRef> used, float visible,
                        float offset) {
    std::uint32_t last = 26;
    if (used)
        last = std::clamp<std::uint32_t>(std::min(used->end.col, kLastCol - 10) + 10, 26, kLastCol);
    const double content = g.col_offset(last) - g.col_offset(g.frozen_cols);
    return std::max({static_cast<float>(content) - visible, offset, 0.0f});
}

void vertical_scrollbar(const engine::Engine& engine, DocumentsState& documents,
                        toolkit::Context& context, ImDrawList& painter, ScreenRect strip,
                        const GridGeometry& g, const model::SheetPtr& sheet, float maximum,
                        const theme::Palette& palette) {
    painter.AddRectFilled(rect_min(strip), rect_max(strip), palette.background.packed());
    const ScreenRect track{strip.x0, g.cells.y0 + g.frozen_height, strip.x1, g.cells.y1};
    if (!(track.height() > 0) || !(strip.width() > 0)) return;
    const float z = g.zoom;
    const float visible = track.height() / z;
    const float offset = g.scroll.y;
    const float extent = vertical_extent(g, used_range_of(grid_view_state(context), sheet), visible,
                                         offset, maximum);
    const ImVec2 wheel = wheel_over(context, track);
    const BarInput in{"vscroll", track, strip, true, offset, extent, visible, false};
    float next = run_bar(context, painter, in, palette, wheel.y * kWheelNotchPoints, z);
    next = std::clamp(std::isnan(next) ? 0.0f : next, 0.0f, std::max(maximum, 0.0f));
    if (next != offset)
        if (auto* stored = scroll_offset_mut(engine, documents)) {
            stored->second = next;
            context.repaint().request();
        }
}

void show_hscroll(const engine::Engine& engine, DocumentsState& documents,
                  toolkit::Context& context, ScreenRect r, const theme::Palette& palette) {
    GridViewState& state = grid_view_state(context);
    state.hscroll_rect = r;
    if (!(r.width() > 0) || !(r.height() > 0) || !state.geometry) return;
    auto doc = engine::active_document(engine);
    if (!doc) return;
    const model::Workbook& wb = (*doc)->workbook();
    const std::uint64_t index = (*doc)->active_sheet();
    if (index >= wb.sheets.size()) return;
    const model::SheetPtr& sheet_ptr = wb.sheets[index];
    const model::Sheet& sheet = *sheet_ptr;
    const GridGeometry& g = *state.geometry;
    ImDrawList& painter = *ImGui::GetWindowDrawList();

    const float z = g.zoom;
    const float visible = std::max(0.0f, (g.cells.width() - g.frozen_width) / z);
    const float offset = scroll_offset(engine, documents).first;
    const float extent = horizontal_extent(g, used_range_of(state, sheet_ptr), visible, offset);
    painter.AddRectFilled(rect_min(r), rect_max(r), palette.background.packed());
    ImVec2 wheel = wheel_over(context, r);
    // A plain wheel over the bar scrolls it sideways.
    float turn = wheel.x != 0 ? wheel.x : wheel.y;
    if (sheet.right_to_left && wheel.x != 0) turn = -turn;
    const BarInput in{"hscroll", r, r, false, offset, extent, visible, sheet.right_to_left};
    float next = run_bar(context, painter, in, palette, turn * kWheelNotchPoints, z);
    next = std::max(std::isnan(next) ? 0.0f : next, 0.0f);
    if (next != offset)
        if (auto* stored = scroll_offset_mut(engine, documents)) {
            stored->first = next;
            context.repaint().request();
        }
}

}  // namespace calvix::ui::grid
