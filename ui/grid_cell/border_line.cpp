// ui/grid_cell/border_line.cpp — border styles as strokes, dashes, dots
// and double lines, and the outline of a merged range.
#include "ui/grid_cell/border_line.h"

#include <algorithm>
#include <cmath>

#include "ui/grid_cell/effective_cell_style.h"

namespace calvix::ui::grid {

namespace {

// Turns border styles into shapes on a draw list and collects the edge lines of a merged range as
// segments. paint_border_line takes its stroke width from border_line_width, then hands broken
// styles to add_dashes or add_dots and strokes the rest itself. merged_outline_segments draws
// nothing: it returns each line with its screen coordinates. No clip is pushed here, so shapes are
// cut only by the clip already on the draw list.
constexpr float kDash = 4;
constexpr float kDashGap = 2;
constexpr float kDotStep = 2;
constexpr float kDoubleOffset = 1.5f;

void add_dashes(ImDrawList& list, ImVec2 p0, ImVec2 p1, float width, ScreenColor color) {
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float length = std::hypot(dx, dy);
    // The negated test stops a NaN length as well as zero, which the next line would divide by.
    if (!(length > 0)) return;
    const float ux = dx / length, uy = dy / length;
    for (float t = 0; t < length; t += kDash + kDashGap) {
        // The last dash is cut at the segment's end: a length of 8 gives dashes 0–4 and 6–8.
        const float e = std::min(t + kDash, length);
        list.AddLine({p0.x + ux * t, p0.y + uy * t}, {p0.x + ux * e, p0.y + uy * e}, color, width);
    }
}

void add_dots(ImDrawList& list, ImVec2 p0, ImVec2 p1, float radius, ScreenColor color) {
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float length = std::hypot(dx, dy);
    if (!(length > 0)) return;
    // Dots sit at distances 0, 2, 4 … below the length, so a length of 5 gets three and its far
    // end gets none.
    for (float t = 0; t < length; t += kDotStep)
        list.AddCircleFilled({p0.x + t / length * dx, p0.y + t / length * dy}, radius, color, 6);
}

bool shown_col(const model::Sheet& sheet, std::uint32_t col) {
    return sheet.col_width(col) > 0;
}
bool shown_row(const model::Sheet& sheet, std::uint32_t row) {
    return sheet.row_height(row) > 0;
}

}  // namespace

float border_line_width(model::BorderStyle style) noexcept {
    switch (style) {
        case model::BorderStyle::None:
            return 0;
        case model::BorderStyle::Medium:
        case model::BorderStyle::MediumDashed:
        case model::BorderStyle::MediumDashDot:
        case model::BorderStyle::MediumDashDotDot:
        case model::BorderStyle::SlantDashDot:
            return 2;
        case model::BorderStyle::Thick:
        case model::BorderStyle::Double:
            return 3;
        // Styles without a case, Dashed, Dotted and Hair among them, are one point wide.
        default:
            return 1;
    }
}

ScreenColor border_line_color(const model::BorderLine& line,
                              const model::Workbook& workbook) noexcept {
    return screen_color(line.color, workbook, opaque_rgb(0, 0, 0));
}

void paint_border_line(const CellPainter& painter, ImVec2 p0, ImVec2 p1, model::BorderStyle style,
                       ScreenColor color) {
    if (!painter.list) return;
    ImDrawList& list = *painter.list;
    const float w = border_line_width(style);
    switch (style) {
        case model::BorderStyle::None:
            return;  // a line of width 0 shows nothing
        case model::BorderStyle::Dashed:
        case model::BorderStyle::MediumDashed:
        case model::BorderStyle::DashDot:
        case model::BorderStyle::MediumDashDot:
        case model::BorderStyle::DashDotDot:
        case model::BorderStyle::MediumDashDotDot:
        case model::BorderStyle::SlantDashDot:
            add_dashes(list, p0, p1, w, color);
            return;
        case model::BorderStyle::Dotted:
        case model::BorderStyle::Hair:
            // The width serves as the dot's diameter, so a style of width 1 gets dots of radius
            // 0.5.
            add_dots(list, p0, p1, w / 2, color);
            return;
        case model::BorderStyle::Double: {
            // The two strokes are moved apart across the line: a line whose ends differ by less
            // than half a point in y counts as horizontal. At y = 10 they run at 8.5 and 11.5.
            const bool horizontal = std::abs(p0.y - p1.y) < 0.5f;
            const ImVec2 o = horizontal ? ImVec2(0, kDoubleOffset) : ImVec2(kDoubleOffset, 0);
            list.AddLine({p0.x - o.x, p0.y - o.y}, {p1.x - o.x, p1.y - o.y}, color, 1);
            list.AddLine({p0.x + o.x, p0.y + o.y}, {p1.x + o.x, p1.y + o.y}, color, 1);
            return;
        }
        default:
            list.AddLine(p0, p1, color, w);
            return;
    }
}

std::vector<BorderSegment> merged_outline_segments(
    const model::Workbook& workbook, std::uint64_t sheet_index, const model::Sheet& sheet,
    const GridPositions& grid, const MergedRangeView& merge, engine::CfStatsCache& cache) {
    std::vector<BorderSegment> out;
    const RangeRef& m = merge.range;
    const RangeRef& v = merge.visible;
    const auto line_of = [&](std::uint32_t row, std::uint32_t col) {
        return effective_cell_style(workbook, sheet_index, sheet, row, col, cache).style.borders;
    };
    // The quadrant's visible lines lie on the grid, so c + 1 and r + 1 never wrap.
    for (std::uint32_t c = std::max(m.start.col, v.start.col); c <= std::min(m.end.col, v.end.col);
         ++c) {
        // The loop covers the columns common to merge and view: merge columns 2–9 in a view of
        // 5–20 give 5–9. A column of width 0 adds no segment.
        if (shown_col(sheet, c)) {
            const float x0 = grid.col_x(c), x1 = grid.col_x(c + 1);
            // The lines come from the merge's own first and last rows even when those are scrolled
            // out of view, and y comes from merge.rect, so the grid is asked only for x.
            out.push_back({line_of(m.start.row, c).top, x0, merge.rect.y0, x1, merge.rect.y0});
            out.push_back({line_of(m.end.row, c).bottom, x0, merge.rect.y1, x1, merge.rect.y1});
        }
    }
    for (std::uint32_t r = std::max(m.start.row, v.start.row); r <= std::min(m.end.row, v.end.row);
         ++r) {
        if (shown_row(sheet, r)) {
            const float y0 = grid.row_y(r), y1 = grid.row_y(r + 1);
            out.push_back({line_of(r, m.start.col).left, merge.rect.x0, y0, merge.rect.x0, y1});
            out.push_back({line_of(r, m.end.col).right, merge.rect.x1, y0, merge.rect.x1, y1});
        }
    }
    // Segments with style None are in the list too; paint_border_line returns on them without
    // drawing.
    return out;
}

}  // namespace calvix::ui::grid
