// ui/grid/headings.cpp — row and column headings.
#include "ui/grid/headings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/limits.h"
#include "model/sheet.h"
#include "ui/grid/filter_buttons.h"
#include "ui/theme/palette.h"

namespace calvix::ui::grid {

namespace {

// Paints the column and row headings with their selection marks, the corner between them and the
// freeze handles. paint_headings lays the plain bands, lets column_headings and row_headings work
// through the frozen-pane quadrants, and then draws the corner, separators and handles over the
// result, so its order of calls is also the stacking order. Positions come from GridGeometry and
// sizes from the sheet times the zoom. The freeze handles and their wider zones are computed from
// the geometry alone, so the drawn bar and the zone around it cannot drift apart.
ImU32 heading_color(theme::Color c) noexcept {
    return c.packed();
}

// The label colour at 60 %, for the marks beside hidden lines.
ImU32 faded(theme::Color c) noexcept {
    // The colour is passed by value, so the palette keeps its own alpha. An opaque 255 becomes
    // 153.
    c.a = static_cast<std::uint8_t>(std::lround(c.a * 0.6));
    return c.packed();
}

// Packs the palette's colours once per paint, so the loops over columns and rows use ready toolkit
// values.
struct HeadingColors {
    ImU32 band, label, separator, selected, selected_label, whole, accent, hidden;
    explicit HeadingColors(const theme::Palette& p)
        : band(heading_color(p.background_soft)),
          label(heading_color(p.grey_strong)),
          separator(heading_color(p.line)),
          selected(heading_color(p.line_alt)),
          selected_label(heading_color(p.accent_text)),
          whole(heading_color(p.accent_tint)),
          accent(heading_color(p.accent)),
          hidden(faded(p.grey_strong)) {}
};

// How a selection touches one line: not at all, through a range, or through
// a range that covers the line whole (all rows of a column, all columns of
// a row).
enum class Touch { None, Part, Whole };

// Whole outranks Part, so a partial hit keeps searching while a whole one returns at once. With
// B2:B5 and all of column B selected, column B first becomes Part and then returns Whole.
Touch column_touch(const engine::Selection& s, std::uint32_t c) noexcept {
    Touch t = Touch::None;
    for (const RangeRef& r : s.ranges)
        if (c >= r.start.col && c <= r.end.col) {
            if (r.start.row == 0 && r.end.row == kLastRow) return Touch::Whole;
            t = Touch::Part;
        }
    return t;
}

// The same search with the axes swapped: here a range covers the line whole when it runs from
// column 0 to kLastCol.
Touch row_touch(const engine::Selection& s, std::uint32_t row) noexcept {
    Touch t = Touch::None;
    for (const RangeRef& r : s.ranges)
        if (row >= r.start.row && row <= r.end.row) {
            if (r.start.col == 0 && r.end.col == kLastCol) return Touch::Whole;
            t = Touch::Part;
        }
    return t;
}

// Centres the text in the box: 30 points of text between 100 and 180 start at 125. Text wider than
// the box starts left of it and loses the same amount at both ends.
void centred_text(ImDrawList& painter, float size, ImVec2 min, ImVec2 max, ImU32 color,
                  std::string_view text) {
    ImFont* font = ImGui::GetFont();
    const char* b = text.data();
    const char* e = b + text.size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e);
    const ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f);
    const ImVec4 clip(min.x, min.y, max.x, max.y);
    // The clip passed here applies to this text alone and comes on top of the draw list's current
    // clip, so nothing has to be pushed or popped.
    painter.AddText(font, size, at, color, b, e, 0.0f, &clip);
}

// A table column's name in place of the column letters, left-aligned and
// cut before its filter button, and the button.
void caption_label(ImDrawList& painter, const GridGeometry& g, const FloatingHeaderCell& caption,
                   float size, float x0, float x1, ImU32 color) {
    ImFont* font = ImGui::GetFont();
    const std::string_view text = caption.name;
    const ImVec2 extent =
        font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    // The text stops 2 points before the filter button, or 2 points before the column's right edge
    // when there is no button.
    const float right = (caption.has_button ? caption.button.x0 : x1) - 2;
    // The left padding grows with the zoom but not below 3 points: 4 at zoom 0.8, 8 at 1.6, and 3
    // at 0.4, where the factor 0.5 is raised to 0.75.
    const ImVec2 at(x0 + std::max(g.zoom / 0.8f, 0.75f) * 4,
                    (caption.top + caption.bottom - extent.y) * 0.5f);
    const ImVec4 clip(x0, caption.top, right, caption.bottom);
    painter.AddText(font, size, at, color, text.data(), text.data() + text.size(), 0.0f, &clip);
    if (caption.has_button) paint_filter_button(painter, caption.button, caption.filtered);
}

// Draws one heading per visible column and pane. For each column the selection fill comes first,
// then the lines and the label, so that the fill covers none of them.
void column_headings(ImDrawList& painter, const GridGeometry& g, const model::Sheet& sheet,
                     const engine::Selection& selection, std::span<const GridQuadrant> quadrants,
                     std::span<const FloatingHeaderCell> captions, const HeadingColors& colors,
                     float font_size) {
    const float top = g.cells.y0;
    const float h = g.col_header_height;
    // Quadrants above and below a frozen row edge hold the same columns, and drawing those twice
    // would double the blended edges. The key pairs the column with the quadrant's left edge, so
    // repeats within one band are skipped while another band, with its own clip, still draws.
    std::vector<std::pair<std::uint32_t, float>> labelled;
    for (const GridQuadrant& q : quadrants) {
        // Must come before the clip is pushed, since `continue` here also skips the PopClipRect at
        // the end of the loop.
        if (q.empty()) continue;
        // A heading scrolled under the frozen columns stays under them.
        painter.PushClipRect(ImVec2(q.rect.x0, top - h), ImVec2(q.rect.x1, top), true);
        for (std::uint32_t c = q.first_col; c <= q.last_col; ++c) {
            const auto key = std::make_pair(c, q.rect.x0);
            if (std::find(labelled.begin(), labelled.end(), key) != labelled.end()) continue;
            const float width = sheet.col_width(c) * g.zoom;
            // Hidden columns have width 0 and get no heading of their own; their visible
            // neighbours mark them below.
            if (!(width > 0)) continue;
            labelled.push_back(key);
            const float x0 = g.col_x(c);
            const float x1 = x0 + width;
            const Touch touch = column_touch(selection, c);
            if (touch != Touch::None) {
                painter.AddRectFilled(ImVec2(x0, top - h), ImVec2(x1, top),
                                      touch == Touch::Whole ? colors.whole : colors.selected);
                painter.AddLine(ImVec2(x0, top - 1), ImVec2(x1, top - 1), colors.accent, 2.0f);
            }
            painter.AddLine(ImVec2(x1 - 0.5f, top - h + 3), ImVec2(x1 - 0.5f, top),
                            colors.separator, 1.0f);
            if (c > 0 && sheet.col_width(c - 1) == 0) {
                painter.AddLine(ImVec2(x0 - 1.5f, top - h + 3), ImVec2(x0 - 1.5f, top),
                                colors.hidden);
                painter.AddLine(ImVec2(x0 + 1.5f, top - h + 3), ImVec2(x0 + 1.5f, top),
                                colors.hidden);
            }
            // The visible column on the other side marks the same edge too, so the mark still
            // appears when the column after the hidden one is not in this quadrant. Where both
            // draw, the later column repeats the mark after its own selection fill has covered
            // half of it.
            if (c < kLastCol && sheet.col_width(c + 1) == 0) {
                painter.AddLine(ImVec2(x1 - 1.5f, top - h + 3), ImVec2(x1 - 1.5f, top),
                                colors.hidden);
                painter.AddLine(ImVec2(x1 + 1.5f, top - h + 3), ImVec2(x1 + 1.5f, top),
                                colors.hidden);
            }
            const ImU32 label = touch != Touch::None ? colors.selected_label : colors.label;
            // A column with a floating table caption shows that name instead of its letters; the
            // search is by column index alone.
            const auto caption =
                std::find_if(captions.begin(), captions.end(),
                             [c](const FloatingHeaderCell& f) { return f.column == c; });
            if (caption != captions.end())
                caption_label(painter, g, *caption, font_size, x0, x1, label);
            else
                centred_text(painter, font_size, ImVec2(x0, top - h), ImVec2(x1, top), label,
                             column_letters(c));
        }
        painter.PopClipRect();
    }
}

// The counterpart of column_headings along the other axis, without captions. A change to the marks
// or the drawing order there usually belongs here too.
void row_headings(ImDrawList& painter, const GridGeometry& g, const model::Sheet& sheet,
                  const engine::Selection& selection, std::span<const GridQuadrant> quadrants,
                  const HeadingColors& colors, float font_size) {
    const float left = g.cells.x0;
    const float w = g.row_header_width;
    // Quadrants left and right of a frozen column edge share their rows, so here the key pairs the
    // row with the quadrant's top edge.
    std::vector<std::pair<std::uint32_t, float>> labelled;
    char digits[16];
    for (const GridQuadrant& q : quadrants) {
        if (q.empty()) continue;
        painter.PushClipRect(ImVec2(left - w, q.rect.y0), ImVec2(left, q.rect.y1), true);
        for (std::uint32_t r = q.first_row; r <= q.last_row; ++r) {
            const auto key = std::make_pair(r, q.rect.y0);
            if (std::find(labelled.begin(), labelled.end(), key) != labelled.end()) continue;
            const float height = sheet.row_height(r) * g.zoom;
            // A hidden row has height 0 and is passed over; the rows beside it carry its marks.
            if (!(height > 0)) continue;
            labelled.push_back(key);
            const float y0 = g.row_y(r);
            const float y1 = y0 + height;
            const Touch touch = row_touch(selection, r);
            if (touch != Touch::None) {
                painter.AddRectFilled(ImVec2(left - w, y0), ImVec2(left, y1),
                                      touch == Touch::Whole ? colors.whole : colors.selected);
                painter.AddLine(ImVec2(left - 1, y0), ImVec2(left - 1, y1), colors.accent, 2.0f);
            }
            painter.AddLine(ImVec2(left - w + 3, y1 - 0.5f), ImVec2(left, y1 - 0.5f),
                            colors.separator, 1.0f);
            // The r > 0 test protects r - 1 from wrapping, as r < kLastRow below keeps the lookup
            // of r + 1 on the sheet.
            if (r > 0 && sheet.row_height(r - 1) == 0) {
                painter.AddLine(ImVec2(left - w + 3, y0 - 1.5f), ImVec2(left, y0 - 1.5f),
                                colors.hidden);
                painter.AddLine(ImVec2(left - w + 3, y0 + 1.5f), ImVec2(left, y0 + 1.5f),
                                colors.hidden);
            }
            if (r < kLastRow && sheet.row_height(r + 1) == 0) {
                painter.AddLine(ImVec2(left - w + 3, y1 - 1.5f), ImVec2(left, y1 - 1.5f),
                                colors.hidden);
                painter.AddLine(ImVec2(left - w + 3, y1 + 1.5f), ImVec2(left, y1 + 1.5f),
                                colors.hidden);
            }
            // Rows count from 0 and are shown from 1. std::to_chars writes no terminating zero, so
            // the label's length comes from the returned end. A 32-bit number has at most 10
            // digits, so the 16-byte buffer always suffices and the error code needs no check.
            const auto end = std::to_chars(digits, digits + sizeof digits, r + 1).ptr;
            centred_text(painter, font_size, ImVec2(left - w, y0), ImVec2(left, y1),
                         touch != Touch::None ? colors.selected_label : colors.label,
                         std::string_view(digits, static_cast<std::size_t>(end - digits)));
        }
        painter.PopClipRect();
    }
}

}  // namespace

// Scales 11.5 points at zoom 0.8 in step with the zoom, with a floor of 8.5: zoom 1.6 gives 23,
// while 0.4 would give 5.75 and is raised to 8.5.
float heading_font_size(const GridGeometry& g) noexcept {
    return std::max(8.5f, g.zoom / 0.8f * 11.5f);
}

// A bar 3 points wide, centred on the right edge of the frozen columns and filling the top 40 % of
// the heading. With cells from x = 40 and 120 points frozen it spans 158.5 to 161.5; with nothing
// frozen it sits on the left edge of the cells.
ScreenRect column_freeze_handle(const GridGeometry& g) noexcept {
    const float b = g.cells.x0 + g.frozen_width;
    const float top = g.cells.y0 - g.col_header_height;
    return rect_of(ImVec2(b - 1.5f, top), ImVec2(b + 1.5f, top + g.col_header_height * 0.4f));
}

// Adds 1.5 points on either side, doubling the width to 6, and keeps the handle's height, so the
// lower 60 % of the heading stays outside the zone.
ScreenRect column_freeze_zone(const GridGeometry& g) noexcept {
    ScreenRect r = column_freeze_handle(g);
    r.x0 -= 1.5f;
    r.x1 += 1.5f;
    return r;
}

// Centred on the bottom edge of the frozen rows and filling the left 40 % of the row heading's
// width; with nothing frozen it sits on the top edge of the cells.
ScreenRect row_freeze_handle(const GridGeometry& g) noexcept {
    const float c = g.cells.y0 + g.frozen_height;
    const float left = g.cells.x0 - g.row_header_width;
    return rect_of(ImVec2(left, c - 1.5f), ImVec2(left + g.row_header_width * 0.4f, c + 1.5f));
}

// Grows the handle up and down to 6 points in all; its width stays the same.
ScreenRect row_freeze_zone(const GridGeometry& g) noexcept {
    ScreenRect r = row_freeze_handle(g);
    r.y0 -= 1.5f;
    r.y1 += 1.5f;
    return r;
}

void paint_headings(ImDrawList& painter, const GridGeometry& g, const model::Sheet& sheet,
                    const engine::Selection& selection, std::span<const GridQuadrant> quadrants,
                    const theme::Palette& palette) {
    // With headings switched off the freeze handles are not drawn either.
    if (!sheet.show_headings) return;
    const HeadingColors colors(palette);
    const float left = g.cells.x0;
    const float top = g.cells.y0;
    const float w = g.row_header_width;
    const float h = g.col_header_height;
    const float font_size = heading_font_size(g);

    // The bands run to the far edge of the grid rectangle and must come first: the headings below
    // paint a fill only for selected lines and otherwise rely on this background.
    painter.AddRectFilled(ImVec2(left, top - h), ImVec2(g.rect.x1, top), colors.band);
    painter.AddRectFilled(ImVec2(left - w, top), ImVec2(left, g.rect.y1), colors.band);

    // The captions depend on the active cell, not on the whole selection, and are worked out once
    // for all quadrants.
    const std::vector<FloatingHeaderCell> captions =
        floating_table_header(g, sheet, selection.active.row, selection.active.col);
    column_headings(painter, g, sheet, selection, quadrants, captions, colors, font_size);
    row_headings(painter, g, sheet, selection, quadrants, colors, font_size);

    // The corner is filled after the headings so that anything of theirs reaching into it is
    // covered.
    painter.AddRectFilled(ImVec2(left - w, top - h), ImVec2(left, top), colors.band);
    // A right-angled triangle with its square corner at the bottom right. With left = 40, top =
    // 60, w = 30 and h = 20 its points are (37, 45), (37, 57) and (17, 57).
    painter.AddTriangleFilled(ImVec2(left - 3, top - h + 5), ImVec2(left - 3, top - 3),
                              ImVec2(left - w + 7, top - 3), IM_COL32(0xBE, 0xBE, 0xBE, 0xFF));
    // Both separators follow the headings, whose selection fills reach right up to the cell area
    // and would otherwise paint over them.
    painter.AddLine(ImVec2(left - w, top - 0.5f), ImVec2(g.rect.x1, top - 0.5f), colors.separator,
                    1.0f);
    painter.AddLine(ImVec2(left - 0.5f, top - h), ImVec2(left - 0.5f, g.rect.y1), colors.separator,
                    1.0f);

    // The handles come last because they lie across the separators and the heading edges.
    const ScreenRect ch = column_freeze_handle(g);
    painter.AddRectFilled(rect_min(ch), rect_max(ch), kFreezeColor, 1.0f);
    const ScreenRect rh = row_freeze_handle(g);
    painter.AddRectFilled(rect_min(rh), rect_max(rh), kFreezeColor, 1.0f);
}

}  // namespace calvix::ui::grid
