// ui/grid/geometry.cpp — building the frame's grid layout and its position
// arithmetic.
#include "ui/grid/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "model/sheet.h"

namespace calvix::ui::grid {

namespace {

// Lays out the grid for one frame and converts between cell indices and screen positions. The
// build step picks the normal or the page layout; both start from the plain sheet geometry, which
// works out line offsets, headings, outline gutters and frozen panes, and from these the cell
// area. Position queries then read that stored state: scroll and line offsets are in sheet pixels,
// while the frozen extents and rectangles are already in screen pixels. Once a page layout is
// attached, it answers the position queries in place of the line offsets.
constexpr std::uint32_t kRowCount = kMaxRows;
// The limit names the last valid index, so the count is one more.
constexpr std::uint32_t kColCount = kLastCol + 1;

std::shared_ptr<const OutlineLevels> outline_levels(const model::LineMap& lines,
                                                    bool summary_before) {
    auto levels = std::make_shared<OutlineLevels>();
    levels->max_level = max_outline_level(lines);
    // Groups are worked out only when some line has an outline level; otherwise the list stays
    // empty.
    if (levels->max_level > 0) levels->groups = engine::outline_groups(lines, summary_before);
    return levels;
}

// One axis of col_x / row_y: frozen lines do not scroll, the others are
// placed after the frozen part.
float axis_position(const model::AxisOffsets& axis, std::uint32_t index, std::uint32_t frozen,
                    float frozen_size, float scroll, float origin, float zoom) noexcept {
    if (index < frozen) return origin + static_cast<float>(axis.offset_of(index)) * zoom;
    const auto at = static_cast<float>(axis.offset_of(index));
    const auto first = static_cast<float>(axis.offset_of(frozen));
    // With origin 50, zoom 0.8, a frozen line of 20 sheet pixels (16 on screen) and a scroll of
    // 100, a line at offset 220 lands at 50 + 16 + (220 - 20 - 100) * 0.8 = 146.
    return origin + frozen_size + (at - first - scroll) * zoom;
}

// One axis of col_at / row_at.
std::uint32_t axis_index(const model::AxisOffsets& axis, float screen, std::uint32_t frozen,
                         float frozen_size, float scroll, float origin, float zoom) noexcept {
    // The inverse of the position above, worked in sheet pixels. Screen 146 gives a = 96 / 0.8 =
    // 120 and f = 16 / 0.8 = 20, so the point is past the frozen part and maps to 100 + 100 + 20 =
    // 220. The two functions must change together, or clicks would land on other cells than those
    // drawn.
    float a = (screen - origin) / zoom;
    const float f = frozen_size / zoom;
    if (a < f) {
        a = std::max(a, 0.0f);
        if (a <= 0) return 0;
        return axis.index_at(a);
    }
    const double pos =
        static_cast<double>(a - f) + (static_cast<double>(scroll) + axis.offset_of(frozen));
    // Also catches NaN, which would fail a plain test for zero or less.
    if (!(pos > 0)) return 0;
    return axis.index_at(pos);
}

}  // namespace

std::uint8_t max_outline_level(const model::LineMap& lines) noexcept {
    std::uint8_t level = 0;
    for (const auto& [index, info] : lines) level = std::max(level, info.outline);
    // Levels above 7 are treated as 7, which bounds the gutter's width.
    return std::min<std::uint8_t>(level, 7);
}

float zoom_factor(std::uint16_t percent) noexcept {
    // A stored zoom of 0 becomes 0.1, so later divisions by the zoom are sound; 1000 % becomes 4.
    return std::clamp(static_cast<float>(percent) / 100.0f, 0.1f, 4.0f);
}

GridGeometry GridGeometry::for_sheet(const model::Sheet& sheet, ScreenRect rect, float scroll_x,
                                     float scroll_y) {
    GridGeometry g;
    const float z = zoom_factor(sheet.zoom);
    // Headings stop shrinking at 75 %: at 50 % zoom they are still round(0.75 * 21) = 16 pixels
    // high, while the cells keep getting smaller.
    const float hs = std::max(0.75f, z);
    g.col_header_height = sheet.show_headings ? std::round(hs * 21.0f) : 0.0f;
    g.row_axis = std::make_shared<const model::AxisOffsets>(
        model::axis_offsets(*sheet.rows, sheet.default_row_height, kRowCount));
    g.col_axis = std::make_shared<const model::AxisOffsets>(
        model::axis_offsets(*sheet.cols, sheet.default_col_width, kColCount));
    // Cells are drawn at 0.8 of the nominal zoom, so a row of 20 sheet pixels takes 16 on screen
    // at 100 %. This must be set before the look-ahead below, which divides by it.
    g.zoom = 0.8f * z;

    // The row headings are as wide as the last visible row's number needs,
    // looking 200 sheet pixels ahead.
    const double look = static_cast<double>(rect.y1 - rect.y0) / g.zoom + scroll_y + 200.0;
    const std::uint32_t last = look <= 0 ? 0 : g.row_axis->index_at(look);
    // The index is zero-based, hence the + 1: index 99 is row 100, log10 gives 2, and the result
    // is 3 digits. At 100 % that makes the headings 3 * 7 + 14 = 35 pixels wide. At least two
    // digits are allowed for, so the width does not jump between rows 9 and 10.
    const float digits = std::floor(std::log10(static_cast<float>(last) + 1.0f)) + 1.0f;
    g.row_header_width =
        sheet.show_headings ? std::round(hs * (std::max(digits, 2.0f) * 7.0f + 14.0f)) : 0.0f;

    if (sheet.freeze) {
        // Capped at the sheet's size so that a larger stored count cannot ask for offsets past the
        // last line.
        g.frozen_rows = std::min(sheet.freeze->first, kRowCount);
        g.frozen_cols = std::min(sheet.freeze->second, kColCount);
    }

    // The sheet stores whether summaries come after their group, the helper takes whether they
    // come before, hence the negation.
    g.row_outline = outline_levels(*sheet.rows, !sheet.summary_below);
    g.col_outline = outline_levels(*sheet.cols, !sheet.summary_right);
    if (sheet.show_outline_symbols) {
        const float u = std::round(15.0f * hs);
        const std::uint8_t rl = g.row_outline->max_level;
        const std::uint8_t cl = g.col_outline->max_level;
        // One step more than the deepest level: at 100 % a step is 15 pixels, so two levels need
        // 15 * 3 + 3 = 48.
        if (rl > 0) g.row_gutter_width = u * static_cast<float>(rl + 1) + 3.0f;
        if (cl > 0) g.col_gutter_height = u * static_cast<float>(cl + 1) + 3.0f;
        // The level buttons need room even where the headings are hidden.
        if (rl > 0 && g.col_header_height == 0)
            g.col_gutter_height = std::max(g.col_gutter_height, u + 3.0f);
        if (cl > 0 && g.row_header_width == 0)
            g.row_gutter_width = std::max(g.row_gutter_width, u + 3.0f);
    }

    g.rect = rect;
    // Needs the final gutter and heading sizes, so it has to follow all the adjustments above.
    g.cells = ScreenRect{rect.x0 + g.row_gutter_width + g.row_header_width,
                         rect.y0 + g.col_gutter_height + g.col_header_height, rect.x1, rect.y1};
    g.scroll = ImVec2(scroll_x, scroll_y);
    g.frozen_width = static_cast<float>(g.col_axis->offset_of(g.frozen_cols)) * g.zoom;
    g.frozen_height = static_cast<float>(g.row_axis->offset_of(g.frozen_rows)) * g.zoom;
    // Only recorded: the positions computed here still run left to right, and the cell editor, for
    // one, mirrors its own box.
    g.right_to_left = sheet.right_to_left;
    return g;
}

GridGeometry GridGeometry::for_page_layout(const model::Sheet& sheet, ScreenRect rect,
                                           float scroll_x, float scroll_y, PageLayoutPtr pages) {
    GridGeometry g = for_sheet(sheet, rect, scroll_x, scroll_y);
    // The print scale enlarges or shrinks the cells alone; headings and gutters keep the sizes
    // made from the sheet zoom. The scale must be read before the pointer is moved away below.
    g.zoom =
        0.8f * zoom_factor(sheet.zoom) * std::clamp(pages ? pages->print_scale : 1.0f, 0.1f, 4.0f);
    // Clearing the frozen counts makes the whole cell area one scrolling pane for the clip and
    // visibility tests.
    g.frozen_rows = g.frozen_cols = 0;
    g.frozen_width = g.frozen_height = 0;
    g.page_layout = std::move(pages);
    return g;
}

GridGeometry GridGeometry::build(bool page_layout_view, const model::Sheet& sheet,
                                 ScreenRect grid_rect, ScreenRect page_rect,
                                 const PageSource& pages, float scroll_x, float scroll_y) {
    if (!page_layout_view || !pages) return for_sheet(sheet, grid_rect, scroll_x, scroll_y);
    // The pages must cover the cell area the headings leave, which only a
    // geometry over the page rectangle knows.
    const GridGeometry provisional = for_sheet(sheet, page_rect, scroll_x, scroll_y);
    PageLayoutPtr g =
        pages(provisional.cells.width(), provisional.cells.height(), scroll_x, scroll_y);
    // Without a layout the view falls back to the normal grid, over the grid rectangle and not the
    // page rectangle tried above.
    if (!g) return for_sheet(sheet, grid_rect, scroll_x, scroll_y);
    return for_page_layout(sheet, page_rect, scroll_x, scroll_y, std::move(g));
}

// An unscrolled, unzoomed offset in sheet pixels, unlike the screen position below.
double GridGeometry::col_offset(std::uint32_t col) const noexcept {
    if (page_layout) return page_layout->col_x(col);
    return col_axis ? col_axis->offset_of(col) : 0.0;
}

double GridGeometry::row_offset(std::uint32_t row) const noexcept {
    if (page_layout) return page_layout->row_y(row);
    return row_axis ? row_axis->offset_of(row) : 0.0;
}

float GridGeometry::col_x(std::uint32_t col) const noexcept {
    if (page_layout)
        return cells.x0 + static_cast<float>(page_layout->col_x(col) - scroll.x) * zoom;
    // A geometry without line offsets puts every column at the cell area's left edge.
    if (!col_axis) return cells.x0;
    return axis_position(*col_axis, col, frozen_cols, frozen_width, scroll.x, cells.x0, zoom);
}

float GridGeometry::row_y(std::uint32_t row) const noexcept {
    if (page_layout)
        return cells.y0 + static_cast<float>(page_layout->row_y(row) - scroll.y) * zoom;
    if (!row_axis) return cells.y0;
    return axis_position(*row_axis, row, frozen_rows, frozen_height, scroll.y, cells.y0, zoom);
}

std::uint32_t GridGeometry::col_at(float x) const noexcept {
    if (page_layout) return page_layout->col_at((x - cells.x0) / zoom + scroll.x);
    if (!col_axis) return 0;
    return axis_index(*col_axis, x, frozen_cols, frozen_width, scroll.x, cells.x0, zoom);
}

std::uint32_t GridGeometry::row_at(float y) const noexcept {
    if (page_layout) return page_layout->row_at((y - cells.y0) / zoom + scroll.y);
    if (!row_axis) return 0;
    return axis_index(*row_axis, y, frozen_rows, frozen_height, scroll.y, cells.y0, zoom);
}

ScreenRect cell_screen_rect(const GridGeometry& geometry, const model::Sheet& sheet,
                            std::uint32_t row, std::uint32_t col) noexcept {
    const float x = geometry.col_x(col);
    const float y = geometry.row_y(row);
    return ScreenRect{x, y, x + sheet.col_width(col) * geometry.zoom,
                      y + sheet.row_height(row) * geometry.zoom};
}

// Spans from the first cell's top-left to the last cell's bottom-right. When the range starts in
// the frozen part and ends in the scrolling part, only its end moves with the scroll.
ScreenRect GridGeometry::range_rect(const model::Sheet& sheet,
                                    const RangeRef& range) const noexcept {
    const ScreenRect a = cell_screen_rect(*this, sheet, range.start.row, range.start.col);
    const ScreenRect b = cell_screen_rect(*this, sheet, range.end.row, range.end.col);
    return rect_of(rect_min(a), rect_max(b));
}

// Gives one to four whole pane rectangles, not cut down to the range itself. With 2 frozen columns
// and no frozen rows, a range over columns 1 to 4 touches both column spans and one row span, so
// it yields two clips, left pane first.
std::vector<ScreenRect> GridGeometry::pane_clips(const RangeRef& range) const {
    struct Span {
        float lo, hi;
    };
    Span cols[2], rows[2];
    int nc = 0, nr = 0;
    const float split_x = cells.x0 + frozen_width;
    const float split_y = cells.y0 + frozen_height;
    if (range.start.col < frozen_cols) cols[nc++] = {cells.x0, split_x};
    if (range.end.col >= frozen_cols) cols[nc++] = {split_x, cells.x1};
    if (range.start.row < frozen_rows) rows[nr++] = {cells.y0, split_y};
    if (range.end.row >= frozen_rows) rows[nr++] = {split_y, cells.y1};
    std::vector<ScreenRect> out;
    out.reserve(static_cast<std::size_t>(nc * nr));
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c)
            out.push_back(rect_of(ImVec2(cols[c].lo, rows[r].lo), ImVec2(cols[c].hi, rows[r].hi)));
    return out;
}

bool GridGeometry::hidden_by_frozen_panes(const model::Sheet& sheet, std::uint32_t row,
                                          std::uint32_t col) const noexcept {
    const ScreenRect r = cell_screen_rect(*this, sheet, row, col);
    // A scrolling cell counts as hidden once its far edge is at or before the frozen split; one
    // partly covered does not. Cells beyond the right or bottom edge of the view are not reported
    // here.
    if (frozen_cols > 0 && col >= frozen_cols && cells.x0 + frozen_width >= r.x1) return true;
    if (frozen_rows > 0 && row >= frozen_rows) return cells.y0 + frozen_height >= r.y1;
    return false;
}

}  // namespace calvix::ui::grid
