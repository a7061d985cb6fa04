// engine/paper/page_layout_geometry.h — PageLayoutGeometry: a sheet laid out
// as printed paper for the page layout view: pages side by side with gaps,
// their margins and header and footer bands, the cells inside paginated as
// printing paginates them, and the positions and hit tests of rows and
// columns on them.
//
// Lengths are sheet pixels at the sheet's own size: cells keep their size
// and the paper is scaled against them by the print scale (one point of
// paper is 1 / 0.75 pixel divided by the scale). Every lookup is a binary
// search or a position-table lookup, logarithmic at worst.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/command_families/print/print_layout.h"
#include "model/geometry.h"

namespace calvix::engine {

// Margin indices, in the order of `margins` and of `model::Margins`.
enum MarginIndex : std::uint8_t {
    kMarginLeft,
    kMarginRight,
    kMarginTop,
    kMarginBottom,
    kMarginHeader,
    kMarginFooter,
};

struct PageLayoutGeometry {
    // Page rows as (first row, last row), top to bottom; page columns as
    // (first column, last column), left to right.
    std::vector<LineSpan> row_pages;
    std::vector<LineSpan> col_pages;
    // The sheet's row and column position tables.
    model::AxisOffsets rows;
    model::AxisOffsets cols;
    // Where each page row's (column's) first line starts in the table, and
    // after them where the last page's lines end: one more than there are
    // pages. They spare the hit tests a search of the table; a geometry
    // built without them computes them as it goes.
    std::vector<double> row_page_offsets;
    std::vector<double> col_page_offsets;
    float page_width = 0, page_height = 0;
    // Left, right, top, bottom, header, footer.
    float margins[6] = {};
    // Between pages, and before the first page row and column.
    float gap = 0;
    // The header and footer text's inset from the page's left and right edges.
    float hf_inset_left = 0, hf_inset_right = 0;
    // First and last page row, and page column, holding the print range.
    std::pair<std::uint32_t, std::uint32_t> printed_rows{0, 0};
    std::pair<std::uint32_t, std::uint32_t> printed_cols{0, 0};
    float hf_font_scale = 1;
    // The print scale the pages were composed at (1 = 100 %).
    float print_scale = 1;
    // The paper in points.
    float paper_width_pt = 612, paper_height_pt = 792;
    // The last page row (column) ends at the sheet's last row (column).
    bool rows_complete = false;
    bool cols_complete = false;

    float pitch_x() const noexcept { return page_width + gap; }
    float pitch_y() const noexcept { return page_height + gap; }

    // The left edge of a column and the top edge of a row.
    double col_x(std::uint32_t col) const noexcept;
    double row_y(std::uint32_t row) const noexcept;
    // The column under x and the row under y; margins and gaps give their
    // page's first or last line.
    std::uint32_t col_at(double x) const noexcept;
    std::uint32_t row_at(double y) const noexcept;
    // True when the point lies on cells of a page, not on a margin or a gap.
    bool cell_at(double x, double y) const noexcept;
};

// The pages of sheet `sheet` reaching at least `last_row` and `last_col`;
// none for a sheet the workbook lacks.
std::optional<PageLayoutGeometry> page_layout_geometry(const model::Workbook& wb, std::size_t sheet,
                                                       std::uint32_t last_row,
                                                       std::uint32_t last_col);

}  // namespace calvix::engine
