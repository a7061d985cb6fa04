// ui/grid/quadrants.cpp — the quadrant list of the normal view.
#include "ui/grid/quadrants.h"

#include <algorithm>

#include "core/limits.h"

namespace calvix::ui::grid {

namespace {

std::pair<std::uint32_t, std::uint32_t> scrolled(const model::AxisOffsets* axis,
                                                 std::uint32_t frozen, float scroll, float visible,
                                                 float zoom, std::uint32_t last) {
    if (!axis) return {frozen, frozen};
    const double start = axis->offset_of(frozen) + static_cast<double>(scroll);
    const std::uint32_t first = std::max(frozen, axis->index_at(start));
    const double end = start + static_cast<double>(std::max(visible, 0.0f) / zoom);
    return {first, std::min(axis->index_at(end), last)};
}

// The last frozen line that shows: the frozen part may reach past the
// window, and the lines beyond it are neither laid out nor painted.
std::uint32_t last_shown_frozen(const model::AxisOffsets* axis, std::uint32_t frozen,
                                float frozen_size, float visible, float zoom) {
    if (!axis || frozen == 0) return 0;
    const float shown = std::clamp(visible, 0.0f, frozen_size);
    return std::min(frozen - 1, axis->index_at(static_cast<double>(shown / zoom)));
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> scrolled_rows(const GridGeometry& g) noexcept {
    return scrolled(g.row_axis.get(), g.frozen_rows, g.scroll.y, g.cells.height() - g.frozen_height,
                    g.zoom, kLastRow);
}

std::pair<std::uint32_t, std::uint32_t> scrolled_cols(const GridGeometry& g) noexcept {
    return scrolled(g.col_axis.get(), g.frozen_cols, g.scroll.x, g.cells.width() - g.frozen_width,
                    g.zoom, kLastCol);
}

std::vector<GridQuadrant> grid_quadrants(const GridGeometry& g) {
    const auto [r0, r1] = scrolled_rows(g);
    const auto [c0, c1] = scrolled_cols(g);
    const std::uint32_t f = g.frozen_rows;
    const std::uint32_t c = g.frozen_cols;
    const std::uint32_t fr =
        last_shown_frozen(g.row_axis.get(), f, g.frozen_height, g.cells.height(), g.zoom);
    const std::uint32_t fc =
        last_shown_frozen(g.col_axis.get(), c, g.frozen_width, g.cells.width(), g.zoom);
    const float split_x = g.cells.x0 + g.frozen_width;
    const float split_y = g.cells.y0 + g.frozen_height;
    std::vector<GridQuadrant> out;
    out.reserve(4);
    out.push_back({r0, r1, c0, c1, rect_of(ImVec2(split_x, split_y), rect_max(g.cells))});
    if (f > 0)
        out.push_back(
            {0, fr, c0, c1, rect_of(ImVec2(split_x, g.cells.y0), ImVec2(g.cells.x1, split_y))});
    if (c > 0)
        out.push_back(
            {r0, r1, 0, fc, rect_of(ImVec2(g.cells.x0, split_y), ImVec2(split_x, g.cells.y1))});
    if (f > 0 && c > 0)
        out.push_back({0, fr, 0, fc, rect_of(rect_min(g.cells), ImVec2(split_x, split_y))});
    return out;
}

}  // namespace calvix::ui::grid
