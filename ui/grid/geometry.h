// ui/grid/geometry.h — GridGeometry: the layout of one sheet's grid for one
// frame (where the cells, headings and outline gutters lie on the screen,
// the scroll offset, the frozen panes and the zoom), and the position
// arithmetic every painter and hit test of the grid goes through.
//
// Two units meet here: sheet pixels (the model's widths and heights at
// 100 % zoom) and screen points; a sheet distance times `zoom` is a screen
// distance. Every lookup is a binary search in the axes' position tables
// (model/geometry.h), so its cost does not depend on how far the sheet is
// scrolled.
#pragma once

#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/cell_ref.h"
#include "engine/helpers/outline_groups.h"
#include "engine/paper/page_layout_geometry.h"
#include "model/geometry.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::ui::grid {

// Corners of a screen rectangle as toolkit points, and back.
inline ImVec2 rect_min(const ScreenRect& r) noexcept {
    return ImVec2(r.x0, r.y0);
}
inline ImVec2 rect_max(const ScreenRect& r) noexcept {
    return ImVec2(r.x1, r.y1);
}
inline ScreenRect rect_of(ImVec2 min, ImVec2 max) noexcept {
    return ScreenRect{min.x, min.y, max.x, max.y};
}
inline bool rect_contains(const ScreenRect& r, ImVec2 p) noexcept {
    return p.x >= r.x0 && p.x < r.x1 && p.y >= r.y0 && p.y < r.y1;
}

// The coordinate to hand the toolkit for a 1-point line that fills exactly
// the column (row) of pixels just before the rounded edge: the toolkit
// centres a line half a point past the coordinates it is given, so a line
// given at round(edge) - 0.5 would straddle two pixels at half strength.
inline float crisp_line(float edge) noexcept {
    return std::round(edge) - 1.0f;
}

// The outline groups of one axis and the deepest level present (0 to 7).
struct OutlineLevels {
    std::vector<engine::OutlineGroup> groups;
    std::uint8_t max_level = 0;
};

// The deepest outline level of a line map, at most 7.
std::uint8_t max_outline_level(const model::LineMap& lines) noexcept;

// One frozen-pane quadrant: a band of rows times a band of columns
// (inclusive) and where it lies on the screen.
struct GridQuadrant {
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
    ScreenRect rect;

    bool empty() const noexcept { return last_row < first_row || last_col < first_col; }
};

using PageLayoutPtr = std::shared_ptr<const engine::PageLayoutGeometry>;

// Where the page layout view finds its pages: the pages covering a cell area
// `width` × `height` points at the scroll offset (sheet pixels), none when
// the sheet has none to show.
using PageSource =
    std::function<PageLayoutPtr(float width, float height, float scroll_x, float scroll_y)>;

struct GridGeometry {
    std::shared_ptr<const OutlineLevels> row_outline;
    std::shared_ptr<const OutlineLevels> col_outline;
    std::shared_ptr<const model::AxisOffsets> row_axis;
    std::shared_ptr<const model::AxisOffsets> col_axis;
    ScreenRect rect;      // gutters, headings and cells
    ScreenRect cells;     // the cell area
    ImVec2 scroll{0, 0};  // sheet pixels
    // The page layout view's pages; positions and hit tests go through them.
    PageLayoutPtr page_layout;
    float zoom = 0.8f;  // points per sheet pixel
    float row_header_width = 0;
    float col_header_height = 0;
    float row_gutter_width = 0;
    float col_gutter_height = 0;
    std::uint32_t frozen_rows = 0;
    std::uint32_t frozen_cols = 0;
    float frozen_width = 0;
    float frozen_height = 0;
    bool right_to_left = false;

    // The frame's geometry. The page layout view lays the sheet out on the
    // pages `pages` gives for the cell area a normal geometry over
    // `page_rect` would have (the grid rectangle less the rulers); without
    // pages it falls back to the normal grid over `grid_rect`.
    static GridGeometry build(bool page_layout_view, const model::Sheet& sheet,
                              ScreenRect grid_rect, ScreenRect page_rect, const PageSource& pages,
                              float scroll_x, float scroll_y);
    // The geometry of the normal view.
    static GridGeometry for_sheet(const model::Sheet& sheet, ScreenRect rect, float scroll_x,
                                  float scroll_y);
    // The geometry of the page layout view over `pages`: the print scale
    // joins the zoom and nothing is frozen.
    static GridGeometry for_page_layout(const model::Sheet& sheet, ScreenRect rect, float scroll_x,
                                        float scroll_y, PageLayoutPtr pages);

    // Screen x of the left edge of `col` (16,384: the right edge of the last
    // column); screen y of the top edge of `row` (up to 1,048,576).
    float col_x(std::uint32_t col) const noexcept;
    float row_y(std::uint32_t row) const noexcept;
    // The column (row) under a screen position; always a valid index.
    std::uint32_t col_at(float x) const noexcept;
    std::uint32_t row_at(float y) const noexcept;
    CellRef cell_at(float x, float y) const noexcept { return CellRef{row_at(y), col_at(x)}; }

    // From the top-left cell's minimum corner to the bottom-right cell's
    // maximum corner.
    ScreenRect range_rect(const model::Sheet& sheet, const RangeRef& range) const noexcept;
    // The panes in which parts of `range` can appear: frozen before
    // scrolled, rows outer; the cell area alone without frozen panes.
    std::vector<ScreenRect> pane_clips(const RangeRef& range) const;
    // True for a cell of the scrolling part lying wholly under the frozen
    // panes.
    bool hidden_by_frozen_panes(const model::Sheet& sheet, std::uint32_t row,
                                std::uint32_t col) const noexcept;

    // The offset of the column (row) from the sheet's edge, sheet pixels;
    // in the page layout view its position on the pages.
    double col_offset(std::uint32_t col) const noexcept;
    double row_offset(std::uint32_t row) const noexcept;
};

// The screen rectangle of one cell; its size comes from the sheet's own
// column and row properties.
ScreenRect cell_screen_rect(const GridGeometry& geometry, const model::Sheet& sheet,
                            std::uint32_t row, std::uint32_t col) noexcept;

// The sheet's zoom factor: clamp(percent / 100, 0.1, 4).
float zoom_factor(std::uint16_t percent) noexcept;

}  // namespace calvix::ui::grid
