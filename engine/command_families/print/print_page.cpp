// engine/command_families/print/print_page.cpp — placing a cell area and the rectangles
// of ranges on it.
#include "engine/command_families/print/print_page.h"

#include <limits>

#include "engine/command_families/print/print_layout.h"
#include "model/sheet.h"

namespace calvix::engine {

// Turns a cell area into running edge positions in points, then answers rectangle queries from
// them. Placing adds each scaled column width and row height to the starting corner, so n columns
// give n + 1 edges. A range lookup reads a stored edge when the line belongs to the area, and
// otherwise works it out from the sheet's own offsets. The page keeps pointers to the workbook and
// the sheet, so both must outlive it.
PrintPage PrintPage::place(const model::Workbook& wb, std::size_t sheet_index,
                           const model::Sheet& sheet, std::uint32_t r0, std::uint32_t r1,
                           std::uint32_t c0, std::uint32_t c1, float x, float y,
                           const PrintLayout& layout) {
    PrintPage page;
    page.workbook = &wb;
    page.sheet = &sheet;
    page.sheet_index = sheet_index;
    page.first_row = r0;
    page.last_row = r1;
    page.first_col = c0;
    page.last_col = c1;
    page.scale = layout.scale;
    page.ppp = 0.75f * layout.scale;
    // Columns 2..4 need four edges; the count is taken as size_t so that it can't wrap in 32 bits.
    page.col_edges.reserve(std::size_t{c1} - c0 + 2);
    page.col_edges.push_back(x);
    for (std::uint32_t c = c0; c <= c1 && c >= c0; ++c) {
        x += sheet.col_width(c) * page.ppp;
        page.col_edges.push_back(x);
        if (c == std::numeric_limits<std::uint32_t>::max()) break;
    }
    page.row_edges.reserve(std::size_t{r1} - r0 + 2);
    page.row_edges.push_back(y);
    for (std::uint32_t r = r0; r <= r1; ++r) {
        y += sheet.row_height(r) * page.ppp;
        page.row_edges.push_back(y);
        // With r1 at the largest value, ++r would wrap to 0 and the loop would never end.
        if (r == std::numeric_limits<std::uint32_t>::max()) break;
    }
    return page;
}

namespace {

float edge_at(const std::vector<float>& edges, std::uint32_t first, std::uint32_t last,
              std::uint32_t i, double offset_i, double offset_first, float ppp) {
    // last + 1 is accepted because it names the closing edge; the 64-bit sum keeps it from
    // wrapping to 0.
    if (first <= i && std::uint64_t{i} <= std::uint64_t{last} + 1) {
        const std::size_t k = i - first;
        return k < edges.size() ? edges[k] : 0.0f;
    }
    // A line before the area gives a negative distance: 100 pixels before a first edge at 54, with
    // ppp 0.75, lands at 54 - 75 = -21.
    const float base = edges.empty() ? 0.0f : edges.front();
    return static_cast<float>((offset_i - offset_first) * ppp) + base;
}

// Stays at the largest index instead of wrapping to 0, which would put a range's far edge before
// its near one.
std::uint32_t next_line(std::uint32_t i) {
    return i == std::numeric_limits<std::uint32_t>::max() ? i : i + 1;
}

}  // namespace

PrintRect PrintPage::range_rect(const RangeRef& range) const {
    auto x = [&](std::uint32_t c) {
        return edge_at(col_edges, first_col, last_col, c, sheet->col_left(c),
                       sheet->col_left(first_col), ppp);
    };
    auto y = [&](std::uint32_t r) {
        return edge_at(row_edges, first_row, last_row, r, sheet->row_top(r),
                       sheet->row_top(first_row), ppp);
    };
    const float left = x(range.start.col), right = x(next_line(range.end.col));
    const float top = y(range.start.row), bottom = y(next_line(range.end.row));
    return {left, top, right - left, bottom - top};
}

}  // namespace calvix::engine
