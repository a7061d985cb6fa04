// ui/paper_view/page_view.cpp — visible pages and header and footer
// sections on the screen.
#include "ui/paper_view/page_view.h"

#include <algorithm>

namespace calvix::ui::paper_view {

VisiblePages visible_pages(const PageView& view, const PageLayoutGeometry& g) noexcept {
    // The fallback keeps the division defined when the zoom is not positive. At zoom 0.8, an 800
    // point wide area spans 1000 sheet pixels.
    const float z = view.zoom > 0 ? view.zoom : 1;
    return {visible_pages(view.scroll.x, view.scroll.x + view.cells.width() / z, g.gap, g.pitch_x(),
                          g.col_pages.size()),
            visible_pages(view.scroll.y, view.scroll.y + view.cells.height() / z, g.gap,
                          g.pitch_y(), g.row_pages.size())};
}

std::array<grid::ScreenRect, 3> header_footer_section_rects(const PageView& view,
                                                            const PageLayoutGeometry& g,
                                                            std::uint32_t page_row,
                                                            std::uint32_t page_col, bool footer) {
    const SheetRect page = page_rect(g, page_row, page_col);
    const SheetRect band = band_rect(g, page_row, page_col, footer);
    const float left = page.x0 + g.hf_inset_left;
    // The minimum of 3 leaves each third at least one sheet pixel wide when the insets use up the
    // page.
    const float w = std::max(page.x1 - g.hf_inset_right - left, 3.0f);
    const float z = view.zoom > 0 ? view.zoom : 1;
    // Dividing by the zoom turns points into sheet pixels, which screen_y scales back: at zoom 0.8
    // the inset is 3.75 pixels.
    const float top = band.y0 + 3 / z;
    const float height = std::max(band.height() - 6 / z, 1.0f);
    std::array<grid::ScreenRect, 3> out;
    // Sections run left to right in sheet order; right_to_left is not applied here, so callers
    // mirror the rectangles.
    for (int i = 0; i < 3; ++i) {
        const float x = left + i * w / 3;
        out[i] = {view.screen_x(x), view.screen_y(top), view.screen_x(x + w / 3),
                  view.screen_y(top + height)};
    }
    return out;
}

float header_footer_editor_font_size(const PageView& view, const PageLayoutGeometry& g) noexcept {
    // Zoom 0.4 at print scale 0.5 gives a view zoom of 0.8, so with font scale 1 the text is about
    // 10.7 points instead of 5.3.
    const float view_zoom = view.zoom / std::clamp(g.print_scale, 0.1f, 4.0f);
    return std::clamp(std::max(view.zoom * g.hf_font_scale, view_zoom) * 13.333333f, 4.0f, 120.0f);
}

}  // namespace calvix::ui::paper_view
