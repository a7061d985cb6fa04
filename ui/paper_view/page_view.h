// ui/paper_view/page_view.h — PageView: how the page layout view places
// sheet pixels on the screen in one frame (the grid geometry's zoom, scroll
// offset, cell area and grid rectangle), and the visible pages.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <utility>

#include "ui/paper_view/page_layout_geometry.h"

namespace calvix::ui::paper_view {

struct PageView {
    float zoom = 0.8f;       // points per sheet pixel, print scale included
    ImVec2 scroll{0, 0};     // sheet pixels
    grid::ScreenRect cells;  // the cell area
    grid::ScreenRect rect;   // the grid rectangle, about which rulers mirror
    bool right_to_left = false;

    float screen_x(float x) const noexcept { return zoom * (x - scroll.x) + cells.x0; }
    float screen_y(float y) const noexcept { return zoom * (y - scroll.y) + cells.y0; }
    // A horizontal ruler position mirrored in a right-to-left sheet.
    float mirrored_x(float x) const noexcept { return right_to_left ? rect.x0 + rect.x1 - x : x; }
};

// The first and last visible page column and page row.
struct VisiblePages {
    std::pair<std::uint32_t, std::uint32_t> cols, rows;
};
VisiblePages visible_pages(const PageView& view, const PageLayoutGeometry& g) noexcept;

// The screen rectangles of the left, centre and right sections of a page's
// header band (or footer band): the text span split in thirds, 3 points in
// from the band's top and bottom (at least one sheet pixel high).
std::array<grid::ScreenRect, 3> header_footer_section_rects(const PageView& view,
                                                            const PageLayoutGeometry& g,
                                                            std::uint32_t page_row,
                                                            std::uint32_t page_col, bool footer);

// The point size of the header and footer editor's text: the printed
// header's size at this zoom (13.33 points at 100 %, times the header's
// font scale), but never below the size at the view's own zoom without the
// print scale, so a sheet printed small still shows readable text while
// its header is typed.
float header_footer_editor_font_size(const PageView& view, const PageLayoutGeometry& g) noexcept;

}  // namespace calvix::ui::paper_view
