// ui/paper_view/page_layout_geometry.cpp — the geometry derived from the
// composed pages.
#include "ui/paper_view/page_layout_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/page_setup.h"

namespace calvix::ui::paper_view {

namespace {

// The negated test also catches NaN, so the cast never sees NaN or a negative value. A zero count
// returns before count - 1 could wrap. Index 7 of 5 pages becomes 4.
std::uint32_t clamp_index(double i, std::size_t count) noexcept {
    if (count == 0 || !(i > 0)) return 0;
    return static_cast<std::uint32_t>(std::min<double>(i, static_cast<double>(count - 1)));
}

}  // namespace

// One gap precedes the first page and each further page adds one pitch: with gap 20 and pitch 620,
// page column 2 starts at x = 1260.
SheetRect page_rect(const PageLayoutGeometry& g, std::uint32_t page_row,
                    std::uint32_t page_col) noexcept {
    const float x = g.gap + static_cast<float>(page_col) * g.pitch_x();
    const float y = g.gap + static_cast<float>(page_row) * g.pitch_y();
    return {x, y, x + g.page_width, y + g.page_height};
}

SheetRect printable_rect(const PageLayoutGeometry& g, std::uint32_t page_row,
                         std::uint32_t page_col) noexcept {
    const SheetRect p = page_rect(g, page_row, page_col);
    // Margins that together exceed the page would turn the rectangle inside out, so the far edges
    // stay at least 1 past the near ones. On a page from 0 to 100 with margins 60 and 50, the
    // result runs from 60 to 61.
    const float x0 = p.x0 + g.margins[kMarginLeft], y0 = p.y0 + g.margins[kMarginTop];
    return {x0, y0, std::max(p.x1 - g.margins[kMarginRight], x0 + 1),
            std::max(p.y1 - g.margins[kMarginBottom], y0 + 1)};
}

SheetRect band_rect(const PageLayoutGeometry& g, std::uint32_t page_row, std::uint32_t page_col,
                    bool footer) noexcept {
    const SheetRect p = page_rect(g, page_row, page_col);
    if (footer) return {p.x0, p.y1 - g.margins[kMarginBottom], p.x1, p.y1};
    return {p.x0, p.y0, p.x1, p.y0 + g.margins[kMarginTop]};
}

PageHit page_at(const PageLayoutGeometry& g, float x, float y) noexcept {
    PageHit hit;
    if (g.row_pages.empty() || g.col_pages.empty() || !(g.pitch_x() > 0) || !(g.pitch_y() > 0))
        return hit;
    // Shifting by half a gap splits the space between neighbours at its middle. With gap 20, page
    // width 600 and pitch 620, x = 629 picks column 0 and x = 630 column 1. Points beyond the
    // outer pages get the nearest page, with on_page false.
    hit.page_col = clamp_index(std::floor((x - g.gap / 2) / g.pitch_x()), g.col_pages.size());
    hit.page_row = clamp_index(std::floor((y - g.gap / 2) / g.pitch_y()), g.row_pages.size());
    const SheetRect p = page_rect(g, hit.page_row, hit.page_col);
    hit.on_page = x >= p.x0 && x < p.x1 && y >= p.y0 && y < p.y1;
    return hit;
}

std::pair<std::uint32_t, std::uint32_t> visible_pages(float from, float to, float gap, float pitch,
                                                      std::size_t count) noexcept {
    // No pages and a pitch that is not positive both give {0, 0}, the same result as a span
    // touching only page 0, so callers must check for pages themselves.
    if (!(pitch > 0)) return {0, 0};
    return {clamp_index(std::floor((from - gap / 2) / pitch), count),
            clamp_index(std::floor((to - gap / 2) / pitch), count)};
}

// Both ends of the ranges are inclusive, so a reversed pair contains no page.
bool in_printed_range(const PageLayoutGeometry& g, std::uint32_t page_row,
                      std::uint32_t page_col) noexcept {
    return page_row >= g.printed_rows.first && page_row <= g.printed_rows.second &&
           page_col >= g.printed_cols.first && page_col <= g.printed_cols.second;
}

std::uint32_t page_number(const PageLayoutGeometry& g, std::uint32_t page_row,
                          std::uint32_t page_col) noexcept {
    if (!in_printed_range(g, page_row, page_col)) return 1;
    const std::uint32_t rows = g.printed_rows.second - g.printed_rows.first + 1;
    // With printed rows 0 to 2 and columns 0 to 1, page (1, 1) is number 1 + 1 * 3 + 1 = 5.
    return (page_row - g.printed_rows.first) + (page_col - g.printed_cols.first) * rows + 1;
}

std::uint32_t page_count(const PageLayoutGeometry& g) noexcept {
    // A reversed range means no printed pages. It must be caught before the unsigned subtractions,
    // which would wrap.
    if (g.printed_rows.second < g.printed_rows.first ||
        g.printed_cols.second < g.printed_cols.first)
        return 0;
    return (g.printed_rows.second - g.printed_rows.first + 1) *
           (g.printed_cols.second - g.printed_cols.first + 1);
}

HeaderFooterKind header_footer_kind(const model::PrintSettings& settings,
                                    std::uint32_t number) noexcept {
    // The first page setting wins over odd and even. Because page_number returns 1 outside the
    // printed range, those pages get the First kind too.
    if (number == 1 && settings.different_first) return HeaderFooterKind::First;
    if (settings.different_odd_even && number % 2 == 0) return HeaderFooterKind::Even;
    return HeaderFooterKind::Default;
}

}  // namespace calvix::ui::paper_view
