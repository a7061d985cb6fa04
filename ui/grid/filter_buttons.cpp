// ui/grid/filter_buttons.cpp — filter buttons and floating table headers.
#include "ui/grid/filter_buttons.h"

#include <algorithm>
#include <cmath>

#include "model/objects/table.h"
#include "model/sheet.h"
#include "ui/theme/palette.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui::grid {

namespace {

// The room a header cell keeps for its button at 100 % zoom and above,
// sheet pixels.
constexpr float kButtonReserve = 16.666666f;
constexpr std::uint8_t kDropDownIcon = 47;
// The drop-down icon turns into the filter mark on a filtered column.
constexpr std::uint8_t kFilteredIconStep = 32;

}  // namespace

// The side is the smaller of what the row's height and the reserved width allow. At 100 % sheet
// zoom the geometry's zoom is 0.8, so the width allows 16.67 * 0.8 - 1.6 = 11.7 pixels; a cell 16
// pixels high allows 12, and the button is 11.7 wide. Below 100 % the reserve is divided by the
// sheet zoom, which keeps the button from shrinking with the cells. The 0.1 floor keeps a zoom of
// 0 from dividing by zero.
ScreenRect filter_button_rect(const GridGeometry& g, const model::Sheet& sheet, std::uint32_t row,
                              std::uint32_t col) noexcept {
    const ScreenRect cell = cell_screen_rect(g, sheet, row, col);
    const float s0 =
        sheet.has_filter_button(row, col)
            ? kButtonReserve / std::min(1.0f, std::max(0.1f, static_cast<float>(sheet.zoom) / 100))
            : 0.0f;
    const float z = g.zoom;
    const float h = std::min(18.0f, std::max(10.0f, cell.height() - 4));
    // Without a filter button s0 is 0 and the inner expression negative; the clamp turns that into
    // a side of exactly 0.
    const float side = std::min(h, std::max(0.0f, s0 * z - 2 * z));
    const float left = cell.x1 - side - 2 * z;
    const float top = cell.y1 - side - 2 * z;
    return ScreenRect{left, top, left + side, top + side};
}

bool filter_button_hit(const model::Sheet& sheet, const GridGeometry& g, float x,
                       float y) noexcept {
    const std::uint32_t row = g.row_at(y);
    const std::uint32_t col = g.col_at(x);
    // This test has to come before the rectangle: the comparisons below include the edges, so even
    // a rectangle of zero size would match a point lying exactly on it.
    if (!sheet.has_filter_button(row, col)) return false;
    const ScreenRect b = filter_button_rect(g, sheet, row, col);
    return b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1;
}

void paint_filter_button(ImDrawList& painter, const ScreenRect& rect, bool filtered) {
    const theme::Palette light = theme::Palette::light();
    painter.AddRectFilled(rect_min(rect), rect_max(rect), IM_COL32(0xF3, 0xF3, 0xF3, 0xFF), 2.0f);
    painter.AddRect(rect_min(rect), rect_max(rect), IM_COL32(0x8A, 0x8A, 0x8A, 0xFF), 2.0f, 0,
                    1.0f);
    // The flag counts as 0 or 1, so the icon code is 47 for a plain column and 47 + 32 = 79 for a
    // filtered one.
    const auto code = static_cast<std::uint8_t>(kDropDownIcon + kFilteredIconStep * filtered);
    paint_icon(painter, ImVec2(rect.x0 + 1.5f, rect.y0 + 1.5f),
               ImVec2(rect.x1 - 1.5f, rect.y1 - 1.5f), code, theme::Color{0x1F, 0x1F, 0x1F, 0xFF},
               light);
}

const model::Table* table_with_hidden_header(const GridGeometry& g, const model::Sheet& sheet,
                                             std::uint32_t row, std::uint32_t col) noexcept {
    // The floating header is drawn in the column heading band, so without headings there is no
    // place for it.
    if (sheet.view == model::SheetView::PageLayout || !(g.col_header_height > 0)) return nullptr;
    const model::Table* table = nullptr;
    // The first table in the sheet's order that has a header row and contains the cell is taken;
    // later ones are not looked at.
    for (const model::Table& t : *sheet.tables)
        if (t.header_row && t.range.contains(row, col)) {
            table = &t;
            break;
        }
    if (!table) return nullptr;
    const std::uint32_t header = table->range.start.row;
    // A header row inside the frozen part does not scroll, so it cannot leave the view this way.
    if (header < g.frozen_rows) return nullptr;
    // The top of the scrolling pane, plus half a pixel of tolerance: a header whose bottom edge
    // comes out 0.3 pixels below the pane's top through rounding still counts as gone.
    const float t = g.cells.y0 + g.frozen_height + 0.5f;
    const float header_bottom = g.row_y(header) + sheet.row_height(header) * g.zoom;
    const std::uint32_t last = table->range.end.row;
    const float last_bottom = g.row_y(last) + sheet.row_height(last) * g.zoom;
    // The header's bottom must be at or above that line and the last row's bottom below it, so the
    // floating header ends when the table itself has scrolled away.
    return header_bottom <= t && last_bottom > t ? table : nullptr;
}

std::vector<FloatingHeaderCell> floating_table_header(const GridGeometry& g,
                                                      const model::Sheet& sheet, std::uint32_t row,
                                                      std::uint32_t col) {
    std::vector<FloatingHeaderCell> out;
    const model::Table* table = table_with_hidden_header(g, sheet, row, col);
    if (!table) return out;
    const float bottom = g.cells.y0;
    const float top = bottom - g.col_header_height;
    // Heading bands of 16 to 22 pixels leave 3 pixels above and below the button; at a height of
    // 21 it is 15. Outside that span the limits of 10 and 16 apply.
    const float side = std::min(16.0f, std::max(10.0f, g.col_header_height - 6));
    const float centre = (top + bottom) / 2;
    const auto& filter = *sheet.autofilter;
    // The sheet's own filter counts for this table only when both cover exactly the same range;
    // one that merely overlaps it is ignored.
    const bool same_filter = filter && filter->range == table->range;
    const std::uint32_t first = table->range.start.col;
    for (std::uint32_t c = first; c <= table->range.end.col; ++c) {
        const float width = sheet.col_width(c) * g.zoom;
        const std::uint32_t index = c - first;
        // Hidden columns and columns without an entry in the table's list are left out. The index
        // comes from the sheet column and not from the output's length, so a hidden column does
        // not shift the names after it.
        if (!(width > 0) || index >= table->columns.size()) continue;
        FloatingHeaderCell cell;
        cell.name = table->columns[index].name;
        cell.left = g.col_x(c);
        cell.right = cell.left + width;
        cell.top = top;
        cell.bottom = bottom;
        cell.column = c;
        cell.header_row = table->range.start.row;
        // A narrow column shrinks its button: 15 pixels wide gives a side of 8, with 5 pixels free
        // on the right and 2 on the left. At 7 pixels or less there is no button, though the cell
        // keeps its name.
        float e = std::min(width - 7, side);
        if (std::isnan(e)) e = side;
        if (e > 0 && table->filter_button) {
            cell.has_button = true;
            const float left = cell.right - e - 5;
            cell.button = ScreenRect{left, centre - e / 2, left + e, centre + e / 2};
        }
        // Either source of criteria marks the column, each counted from the table's first column.
        cell.filtered = model::criterion_at(table->filter, first, c) != nullptr ||
                        (same_filter && model::criterion_at(filter->criteria, first, c) != nullptr);
        out.push_back(std::move(cell));
    }
    return out;
}

void paint_header_filter_buttons(ImDrawList& painter, const GridGeometry& g,
                                 const model::Sheet& sheet, std::uint32_t first_row,
                                 std::uint32_t last_row, std::uint32_t first_col,
                                 std::uint32_t last_col) {
    // Paints one header row, cut to the given columns. The predicate receives a sheet column, not
    // an offset into the range.
    const auto paint_row = [&](const RangeRef& range, const auto& filtered) {
        const std::uint32_t row = range.start.row;
        if (row < first_row || row > last_row) return;
        // A hidden row or column has no size, yet the button has a minimum height of its own, so
        // it must be skipped explicitly.
        if (!(sheet.row_height(row) > 0)) return;
        const std::uint32_t lo = std::max(range.start.col, first_col);
        const std::uint32_t hi = std::min(range.end.col, last_col);
        // The 64-bit counter lets the loop end even if the last column were the largest 32-bit
        // value, where a 32-bit one would wrap to 0. Ranges outside the given columns have lo
        // above hi and paint nothing.
        for (std::uint64_t c = lo; c <= hi; ++c) {
            const auto col = static_cast<std::uint32_t>(c);
            if (!(sheet.col_width(col) > 0)) continue;
            paint_filter_button(painter, filter_button_rect(g, sheet, row, col), filtered(col));
        }
    };
    if (const auto& filter = *sheet.autofilter) {
        paint_row(filter->range, [&](std::uint32_t c) {
            return model::criterion_at(filter->criteria, filter->range.start.col, c) != nullptr;
        });
    }
    for (const model::Table& t : *sheet.tables)
        if (t.header_row && t.filter_button)
            paint_row(t.range, [](std::uint32_t) { return false; });
}

}  // namespace calvix::ui::grid
