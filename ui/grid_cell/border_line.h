// ui/grid_cell/border_line.h — cell borders: one line segment painted in
// one of the fourteen border styles, and the outline segments of a merged
// range taken from its edge cells.
//
// Widths are screen points and do not follow the zoom. The dash-dot styles
// draw as plain dashes and Hair as dots.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "engine/cond_format/cond_format_style.h"
#include "model/styles/style.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui::grid {

struct BorderSegment {
    model::BorderLine line;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The stroke width of a style in points (0 for None; Double reports 3, the
// span of its two 1-point lines).
float border_line_width(model::BorderStyle style) noexcept;

// The screen colour of a line: Auto is black.
ScreenColor border_line_color(const model::BorderLine& line,
                              const model::Workbook& workbook) noexcept;

// Paints the segment p0–p1 in `style` and `color`.
void paint_border_line(const CellPainter& painter, ImVec2 p0, ImVec2 p1, model::BorderStyle style,
                       ScreenColor color);

// Screen positions of the grid's lines: a column's left edge and a row's top
// edge (of the line after the last: its far edge).
struct GridPositions {
    FunctionRef<float(std::uint32_t)> col_x;
    FunctionRef<float(std::uint32_t)> row_y;
};

// A merged range as the quadrant sees it.
struct MergedRangeView {
    RangeRef range;    // first and last row and column of the merge
    ScreenRect rect;   // the merge's rectangle on screen
    RangeRef visible;  // the quadrant's first and last visible row and column
};

// The outline of a merged range: for each visible, shown column of the
// merge the top line of its first-row cell and the bottom line of its
// last-row cell; then for each visible, shown row the left line of its
// first-column cell and the right line of its last-column cell. Lines are
// those of the cells' effective styles.
std::vector<BorderSegment> merged_outline_segments(
    const model::Workbook& workbook, std::uint64_t sheet_index, const model::Sheet& sheet,
    const GridPositions& grid, const MergedRangeView& merge, engine::CfStatsCache& cache);

}  // namespace calvix::ui::grid
