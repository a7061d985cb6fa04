// ui/paper_view/page_layout_geometry.h — PageLayoutGeometry: the printed
// pages of one sheet as page composition lays them out, and the geometry
// the page layout view derives from it (page rectangles, printable areas,
// header and footer bands with their three sections, the page under a
// point, page numbers and which header and footer a page prints).
//
// Lengths are sheet pixels, the unit of the grid's scroll offset: a point
// of paper is 1 / 0.75 pixels divided by the print scale, so a page holds
// as many cells as it will on paper. The geometry and its row and column
// lookups are the engine's (engine/paper); the view's helpers over it are
// here.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/paper/page_layout_geometry.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::model {
struct PrintSettings;
}

namespace calvix::ui::paper_view {

// The geometry itself is the engine's.
using engine::kMarginBottom;
using engine::kMarginFooter;
using engine::kMarginHeader;
using engine::kMarginLeft;
using engine::kMarginRight;
using engine::kMarginTop;
using engine::MarginIndex;
using engine::PageLayoutGeometry;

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
