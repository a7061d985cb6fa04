// ui/paper_view/rulers.cpp — painting the rulers.
#include "ui/paper_view/rulers.h"

#include <algorithm>
#include <string>

#include "ui/limits.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::paper_view {

// Paints both rulers in one pass: paint_rulers gathers colours and scale once through
// ruler_settings, fills the two strips, then walks the visible page columns and page rows and
// hands each page to paint_ruler_page. Horizontal positions reach that function not yet mirrored,
// because it does the right-to-left flip itself. Each ruler's pages are drawn inside a clip
// rectangle pushed before its loop and popped after it. The edge lines come last, outside the
// clips, so they lie over the bands.
theme::Color scaled(theme::Color c, float f) noexcept {
    const auto ch = [f](std::uint8_t v) {
        // The clamp has to come before the cast, since converting a float outside the range of
        // std::uint8_t is undefined. A channel of 200 at 0.6 gives 120.5, which the cast cuts to
        // 120.
        return static_cast<std::uint8_t>(std::clamp(v * f + 0.5f, 0.0f, 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

RulerSettings ruler_settings(const PageView& view, const PageLayoutGeometry& g,
                             const theme::Palette& palette, std::uint8_t language) {
    RulerSettings s;
    // The view's zoom already holds the print scale; the ruler counts paper.
    s.scale = ruler_scale(language, view.zoom, g.print_scale);
    // Only the address is kept, so the view must outlive the settings; paint_rulers uses them up
    // within its own call.
    s.view = &view;
    s.strip = palette.background;
    s.page_band = palette.line_alt;
    s.printable_band = palette.background_soft;
    s.text = palette.grey_strong;
    s.edge = palette.line;
    return s;
}

void paint_ruler_page(const RulerSettings& settings, ImDrawList& painter, float page_start,
                      float page_end, float print_start, float print_end, bool horizontal,
                      const grid::ScreenRect& strip) {
    const PageView& view = *settings.view;
    // Mirroring turns the order round, so a start may now be greater than its end. The band lambda
    // sorts the two, and the marks below take their direction from the sign.
    if (horizontal && view.right_to_left) {
        page_start = view.mirrored_x(page_start);
        page_end = view.mirrored_x(page_end);
        print_start = view.mirrored_x(print_start);
        print_end = view.mirrored_x(print_end);
    }
    const auto band = [&](float from, float to, theme::Color colour) {
        const float lo = std::min(from, to), hi = std::max(from, to);
        if (horizontal)
            painter.AddRectFilled(ImVec2(lo, strip.y0 + 2), ImVec2(hi, strip.y1 - 2),
                                  colour.packed());
        else
            painter.AddRectFilled(ImVec2(strip.x0 + 2, lo), ImVec2(strip.x1 - 2, hi),
                                  colour.packed());
    };
    band(page_start, page_end, settings.page_band);
    band(print_start, print_end, settings.printable_band);

    // Marks count from the leading printable edge toward the far one.
    const float direction = print_end >= print_start ? 1.0f : -1.0f;
    // Never negative, whichever way the page runs. Mirrored, with print_start 700 and print_end
    // 100, the direction is -1 and the length 600, so a mark at 76.8 lands on 700 - 76.8 = 623.2.
    const float length = (print_end - print_start) * direction;
    const ImU32 tick = scaled(settings.text, 0.6f).packed();
    const TextFont font = family_font("ui", 9.5f);
    const bool mirrored_side = !horizontal && view.right_to_left;
    for (const RulerMark& m : ruler_marks(settings.scale, length)) {
        const float at = print_start + m.at * direction;
        // A length of zero means a number stands here in place of a tick, centred on the mark's
        // position.
        if (m.length == 0) {
            const std::string label = std::to_string(m.label);
            const ImVec2 size = text_size(font, label);
            const ImVec2 pos = horizontal
                                   ? ImVec2(at - size.x / 2, (strip.y0 + strip.y1 - size.y) / 2)
                                   : ImVec2((strip.x0 + strip.x1 - size.x) / 2, at - size.y / 2);
            paint_text(painter, font, pos, settings.text, label);
        } else if (horizontal) {
            const float base = strip.y1 - 2;
            painter.AddLine(ImVec2(at, base), ImVec2(at, base - m.length), tick, 1.0f);
        } else if (mirrored_side) {
            // With the side ruler on the right, the sheet lies to its left, so ticks start at the
            // strip's left edge; otherwise they start at its right edge.
            const float base = strip.x0 + 2;
            painter.AddLine(ImVec2(base, at), ImVec2(base + m.length, at), tick, 1.0f);
        } else {
            const float base = strip.x1 - 2;
            painter.AddLine(ImVec2(base, at), ImVec2(base - m.length, at), tick, 1.0f);
        }
    }
}

void paint_rulers(ImDrawList& painter, const grid::ScreenRect& area, const PageView& view,
                  const PageLayoutGeometry& g, const theme::Palette& palette,
                  std::uint8_t language) {
    // Half a point of slack under kRulerWidth, so rounding in the view's rectangle does not hide
    // the rulers.
    if (view.rect.y0 - area.y0 < 17.5f) return;
    const RulerSettings s = ruler_settings(view, g, palette, language);
    const grid::ScreenRect top{area.x0, area.y0, area.x1, area.y0 + kRulerWidth};
    const grid::ScreenRect side =
        view.right_to_left ? grid::ScreenRect{area.x1 - kRulerWidth, area.y0, area.x1, area.y1}
                           : grid::ScreenRect{area.x0, area.y0, area.x0 + kRulerWidth, area.y1};
    painter.AddRectFilled(ImVec2(top.x0, top.y0), ImVec2(top.x1, top.y1), s.strip.packed());
    painter.AddRectFilled(ImVec2(side.x0, side.y0), ImVec2(side.x1, side.y1), s.strip.packed());

    const VisiblePages pages = visible_pages(view, g);
    // Mirroring can swap the two edges, and a clip rectangle needs the smaller first, hence the
    // min and max below.
    const float x0 = view.mirrored_x(view.cells.x0), x1 = view.mirrored_x(view.cells.x1);
    const grid::ScreenRect top_strip{std::min(x0, x1), top.y0, std::max(x0, x1), top.y1};
    painter.PushClipRect(ImVec2(top_strip.x0, top_strip.y0), ImVec2(top_strip.x1, top_strip.y1),
                         true);
    // The range includes its last page. The cap counts from the first visible page, not from page
    // 0, so it holds however far the view is scrolled.
    for (std::uint32_t c = pages.cols.first;
         c <= pages.cols.second && c - pages.cols.first <= kMaxRulerPages; ++c) {
        const SheetRect p = page_rect(g, 0, c);
        paint_ruler_page(s, painter, view.screen_x(p.x0), view.screen_x(p.x1),
                         view.screen_x(p.x0 + g.margins[kMarginLeft]),
                         view.screen_x(p.x1 - g.margins[kMarginRight]), true, top_strip);
    }
    painter.PopClipRect();

    const grid::ScreenRect side_strip{side.x0, view.cells.y0, side.x1, view.cells.y1};
    painter.PushClipRect(ImVec2(side_strip.x0, side_strip.y0), ImVec2(side_strip.x1, side_strip.y1),
                         true);
    const ImU32 marker = s.text.packed();
    for (std::uint32_t r = pages.rows.first;
         r <= pages.rows.second && r - pages.rows.first <= kMaxRulerPages; ++r) {
        // Only the vertical extent is used, so any page column would do; the loop above takes page
        // row 0 in the same way.
        const SheetRect p = page_rect(g, r, 0);
        paint_ruler_page(s, painter, view.screen_y(p.y0), view.screen_y(p.y1),
                         view.screen_y(p.y0 + g.margins[kMarginTop]),
                         view.screen_y(p.y1 - g.margins[kMarginBottom]), false, side_strip);
        // The header and footer margins, pointing into the sheet.
        for (const float y : {view.screen_y(p.y0 + g.margins[kMarginHeader]),
                              view.screen_y(p.y1 - g.margins[kMarginFooter])}) {
            // The triangle's base stands 2 points inside the outer edge of the grid area and its
            // tip 6 points further in. The side clip is still active, so markers scrolled past the
            // cells are cut off.
            const float k = view.right_to_left ? area.x1 - 2 : area.x0 + 2;
            const float tip = view.right_to_left ? k - 6 : k + 6;
            painter.AddTriangleFilled(ImVec2(k, y - 3.5f), ImVec2(tip, y), ImVec2(k, y + 3.5f),
                                      marker);
        }
    }
    painter.PopClipRect();

    const ImU32 edge = s.edge.packed();
    painter.AddLine(ImVec2(area.x0, area.y0 + kRulerWidth - 0.5f),
                    ImVec2(area.x1, area.y0 + kRulerWidth - 0.5f), edge, 1.0f);
    // Half a point inside the strip, so the one-point line covers exactly its innermost point: on
    // the left from 17 to 18, on the right the first point of the strip.
    const float inner =
        view.right_to_left ? area.x1 - kRulerWidth + 0.5f : area.x0 + kRulerWidth - 0.5f;
    painter.AddLine(ImVec2(inner, area.y0), ImVec2(inner, area.y1), edge, 1.0f);
}

}  // namespace calvix::ui::paper_view
