// ui/paper_view/page_layout_geometry.h — PageLayoutGeometry: the printed
// pages of one sheet as page composition lays them out, and the geometry
// the page layout view derives from it (page rectangles, printable areas,
// header and footer bands with their three sections, the page under a
// point, page numbers and which header and footer a page prints).
//
// Lengths are sheet pixels, the unit of the grid's scroll offset: a point
// of paper is 1 / 0.75 pixels divided by the print scale, so a page holds
// as many cells as it will on paper. Page composition itself is the
// engine's; until it exists no geometry is made and the page layout view
// draws the normal grid.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/grid/cell/cell_painter.h"

namespace calvix::model {
struct PrintSettings;
}

namespace calvix::ui::paper_view {

struct PageLayoutGeometry {
    // Page rows as (first row, last row) of the sheet, top to bottom; page
    // columns as (first column, last column), left to right.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> row_pages;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> col_pages;
    float page_width = 0, page_height = 0;
    // Left, right, top, bottom, header, footer.
    float margins[6] = {};
    // Between pages, and before the first page row and column.
    float gap = 0;
    // The header and footer text's inset from the page's left and right edges.
    float hf_inset_left = 0, hf_inset_right = 0;
    // First and last page row, and page column, holding printed content.
    std::pair<std::uint32_t, std::uint32_t> printed_rows{0, 0};
    std::pair<std::uint32_t, std::uint32_t> printed_cols{0, 0};
    float hf_font_scale = 1;
    // The print scale the pages were composed at (1 = 100 %).
    float print_scale = 1;
    // The paper in points of type (1/72 inch).
    float paper_width_pt = 612, paper_height_pt = 792;
    bool rows_complete = false;
    bool cols_complete = false;

    float pitch_x() const noexcept { return page_width + gap; }
    float pitch_y() const noexcept { return page_height + gap; }
};

// Margin indices, in the order of `margins` and of `model::Margins`.
enum MarginIndex : std::uint8_t {
    kMarginLeft,
    kMarginRight,
    kMarginTop,
    kMarginBottom,
    kMarginHeader,
    kMarginFooter,
};

// Which header and footer pair a page prints.
enum class HeaderFooterKind : std::uint8_t { Default, Even, First };

// A rectangle in sheet pixels (min inclusive, max exclusive).
using SheetRect = grid::ScreenRect;

// Page (row, column): its rectangle.
SheetRect page_rect(const PageLayoutGeometry& g, std::uint32_t page_row,
                    std::uint32_t page_col) noexcept;
// The page less its four outer margins, each side at least 1 pixel long.
SheetRect printable_rect(const PageLayoutGeometry& g, std::uint32_t page_row,
                         std::uint32_t page_col) noexcept;
// The header band (page top to the top margin line) or the footer band
// (bottom margin line to the page bottom).
SheetRect band_rect(const PageLayoutGeometry& g, std::uint32_t page_row, std::uint32_t page_col,
                    bool footer) noexcept;

// The page under a point: its (row, column), and whether the point lies on
// it (rather than in the gap around it).
struct PageHit {
    std::uint32_t page_row = 0;
    std::uint32_t page_col = 0;
    bool on_page = false;
};
PageHit page_at(const PageLayoutGeometry& g, float x, float y) noexcept;

// The first and last page index (row or column) a span of the sheet from
// `from` to `to` pixels touches, clamped to the pages there are.
std::pair<std::uint32_t, std::uint32_t> visible_pages(float from, float to, float gap, float pitch,
                                                      std::size_t count) noexcept;

bool in_printed_range(const PageLayoutGeometry& g, std::uint32_t page_row,
                      std::uint32_t page_col) noexcept;
// Numbered down each column of printed pages, then across; every page
// outside the printed range counts as page 1.
std::uint32_t page_number(const PageLayoutGeometry& g, std::uint32_t page_row,
                          std::uint32_t page_col) noexcept;
std::uint32_t page_count(const PageLayoutGeometry& g) noexcept;

HeaderFooterKind header_footer_kind(const model::PrintSettings& settings,
                                    std::uint32_t page_number) noexcept;

}  // namespace calvix::ui::paper_view
