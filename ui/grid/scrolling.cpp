// ui/grid/scrolling.cpp — scroll bounds, wheel scrolling, scroll into view.
#include "ui/grid/scrolling.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "model/sheet.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

// Turns wheel input and target cells into scroll offsets measured in sheet pixels from the frozen
// edge. A wheel turn goes from take_wheel, which drains the frame's events, to wheel_scroll, which
// only stops at 0, so clamp_scroll must follow to apply the upper bound from max_scroll. Showing a
// cell goes through reveal_scroll, which repeats scroll_into_view and clamp_scroll on freshly
// built geometry. Apart from the event list, these functions keep no state: they compute from
// their arguments and return a new offset.
WheelTurn take_wheel(toolkit::Context& context) {
    WheelTurn w;
    w.ctrl = ImGui::GetIO().KeyCtrl;
    std::erase_if(context.events(), [&](const toolkit::InputEvent& e) {
        const auto* ev = std::get_if<toolkit::WheelEvent>(&e);
        if (!ev) return false;
        w.notches.x += ev->dx;
        w.notches.y += ev->dy;
        // One event with Ctrl or Command marks the whole frame's turn, even if the key is already
        // up when the frame reads it.
        w.ctrl = w.ctrl || ev->modifiers.ctrl || ev->modifiers.command;
        return true;
    });
    return w;
}

ImVec2 max_scroll(const GridGeometry& g) noexcept {
    if (g.page_layout) {
        // The pages end the view: the last page and its gap reach the far
        // edge. An axis without pages is not bounded by them.
        const engine::PageLayoutGeometry& p = *g.page_layout;
        const auto extent = [&](std::size_t pages, float pitch, float visible) {
            if (pages == 0) return 1'000'000'000.0f;
            // The visible length is in screen points, so zoom converts it: gap 20, 3 pages of
            // pitch 500 and 400 points at zoom 0.8 give 20 + 1500 - 500 = 1020.
            const double end = p.gap + static_cast<double>(pages) * pitch - visible / g.zoom;
            return static_cast<float>(std::max(end, 0.0));
        };
        return ImVec2(extent(p.col_pages.size(), p.pitch_x(), g.cells.width()),
                      extent(p.row_pages.size(), p.pitch_y(), g.cells.height()));
    }
    // Measured from the frozen edge, so the top-left limit holds whatever
    // is frozen. A pane too small for the last 40 rows (20 columns) scrolls
    // on until the last row (column) lies wholly inside it, with the margin
    // scrolling a cell into view leaves.
    const auto bound = [&](double last_top, double end, double frozen, float pane) {
        // With nothing frozen, a last top at 1000, an end at 1800 and a 202 point pane at zoom
        // 0.5, this is 1800 - 400 = 1400, which wins over 1000.
        const double to_end = end - frozen - (pane - kIntoViewMargin) / g.zoom;
        return static_cast<float>(std::max({last_top - frozen, to_end, 0.0}));
    };
    // The negated test also catches a NaN zoom, before bound divides by it.
    if (!(g.zoom > 0)) return ImVec2(0, 0);
    return ImVec2(bound(g.col_offset(kLastLeftCol), g.col_offset(kMaxCols),
                        g.col_offset(g.frozen_cols), g.cells.width() - g.frozen_width),
                  bound(g.row_offset(kLastTopRow), g.row_offset(kMaxRows),
                        g.row_offset(g.frozen_rows), g.cells.height() - g.frozen_height));
}

ImVec2 clamp_scroll(ImVec2 scroll, const GridGeometry& g) noexcept {
    const ImVec2 hi = max_scroll(g);
    const auto fix = [](float v, float top) {
        // std::clamp would pass NaN through, since each of its comparisons is false.
        return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, top);
    };
    return ImVec2(fix(scroll.x, hi.x), fix(scroll.y, hi.y));
}

ImVec2 wheel_scroll(ImVec2 scroll, ImVec2 delta, bool shift, bool right_to_left,
                    float zoom) noexcept {
    // This comes before the right-to-left reversal so that a Shift turn is reversed too.
    if (delta.x == 0 && shift) delta = ImVec2(delta.y, 0);
    if (right_to_left) delta.x = -delta.x;
    if (!(zoom > 0)) return scroll;
    // A positive turn moves back towards the start; 50 points at zoom 0.8 are 62.5 sheet pixels.
    return ImVec2(std::max(0.0f, scroll.x - delta.x / zoom),
                  std::max(0.0f, scroll.y - delta.y / zoom));
}

ImVec2 scroll_into_view(const GridGeometry& g, const model::Sheet& sheet, CellRef target,
                        std::optional<CellRef> previous_active) noexcept {
    ImVec2 s = g.scroll;
    // The rectangle already reflects g.scroll, so the distances below are corrections to that
    // offset, divided by zoom to become sheet pixels.
    const ScreenRect r = cell_screen_rect(g, sheet, target.row, target.col);
    const float left = g.cells.x0 + g.frozen_width;
    const float top = g.cells.y0 + g.frozen_height;
    if (target.row >= g.frozen_rows) {
        if (top > r.y0)
            s.y -= (top - r.y0) / g.zoom;
        else if (r.y1 > g.cells.y1 - kIntoViewMargin)
            s.y += (r.y1 - g.cells.y1 + kIntoViewMargin) / g.zoom;
    } else if (previous_active && previous_active->row >= g.frozen_rows) {
        s.y = 0;
    }
    if (target.col >= g.frozen_cols) {
        if (left > r.x0)
            s.x -= (left - r.x0) / g.zoom;
        else if (r.x1 > g.cells.x1 - kIntoViewMargin)
            s.x += std::min((r.x1 - g.cells.x1 + kIntoViewMargin) / g.zoom, (r.x0 - left) / g.zoom);
    } else if (previous_active && previous_active->col >= g.frozen_cols) {
        s.x = 0;
    }
    return ImVec2(std::max(s.x, 0.0f), std::max(s.y, 0.0f));
}

ImVec2 reveal_scroll(const std::function<GridGeometry(ImVec2 scroll)>& at,
                     const model::Sheet& sheet, CellRef target,
                     std::optional<CellRef> previous_active, ImVec2 scroll) {
    for (int pass = 0; pass < 2; ++pass) {
        const GridGeometry g = at(scroll);
        // Clamping inside the loop makes the second pass measure from an offset the sheet can
        // really take.
        scroll = clamp_scroll(scroll_into_view(g, sheet, target, previous_active), g);
    }
    return scroll;
}

}  // namespace calvix::ui::grid
