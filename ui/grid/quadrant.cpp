// ui/grid/quadrant.cpp — painting one quadrant's cells.
#include "ui/grid/quadrant.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/cell_input.h"
#include "core/limits.h"
#include "engine/helpers/sheet_walks.h"
#include "model/objects/comment.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/grid/filter_buttons.h"
#include "ui/grid/macro_overlay/macro_overlay.h"
#include "ui/grid/sparkline_layer.h"
#include "ui/grid_cell/border_line.h"
#include "ui/grid_cell/cell_picture.h"
#include "ui/grid_cell/cell_text_layout.h"
#include "ui/grid_cell/effective_cell_style.h"
#include "ui/grid_cell/icon_set_icon.h"
#include "ui/limits.h"
#include "ui/theme/font_setup.h"
#include "ui/theme/palette.h"

namespace calvix::ui::grid {

namespace {

// Paints a rectangular block of cells in layers, where the order of the steps is the order of
// stacking on the screen. paint_quadrant resolves every cell it will show into a CellRecord,
// laying down fills on the way, and then goes through the records again for content and once more
// for borders and markers. Cells just beside the block can join in for content alone, so that
// their text runs into it. The helpers keep no state of their own: they read the same
// QuadrantPaint and draw with its painter.
constexpr ScreenColor kCheckGreen = opaque_hex(0x107C41);
constexpr ScreenColor kCheckGrey = opaque_hex(0x6E6E6E);
// The icon code of the check mark.
constexpr std::uint8_t kCheckMarkIcon = 50;

// One painted cell: its position (a merge's top-left cell), rectangle (the
// whole merge) and style, resolved once for every layer.
struct CellRecord {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    ScreenRect rect;
    EffectiveStyle style;
    // Points into the merge list of paint_quadrant, which must stay alive and unchanged as long as
    // the records are used; null for an unmerged cell.
    const RangeRef* merge = nullptr;  // the merge the cell stands for
};

// A linear search run for every cell, so it should be given only the merges near the block. The
// pointer returned leads into the caller's span.
const RangeRef* merge_holding(std::span<const RangeRef> merges, std::uint32_t row,
                              std::uint32_t col) noexcept {
    for (const RangeRef& m : merges)
        if (row >= m.start.row && row <= m.end.row && col >= m.start.col && col <= m.end.col)
            return &m;
    return nullptr;
}

void paint_gridlines(const QuadrantPaint& q) {
    const GridGeometry& g = q.geometry;
    const ImU32 color = q.palette.grey_e1.packed();
    const float top = g.row_y(q.first_row);
    // The top of the row after the last one is the bottom edge of the block; the right edge is
    // found the same way.
    const float bottom = g.row_y(q.last_row + 1);
    const float left = g.col_x(q.first_col);
    const float right = g.col_x(q.last_col + 1);
    // Goes one past the last column, since n columns have n + 1 lines: columns 2 to 4 give lines
    // at 2, 3, 4 and 5. The closing line belongs to no column of the block, so the hidden test
    // leaves it out.
    for (std::uint32_t c = q.first_col; c <= q.last_col + 1; ++c) {
        // A hidden column has no line of its own: its neighbours' lines meet.
        if (c <= q.last_col && q.sheet.col_width(c) <= 0) continue;
        const float x = crisp_line(g.col_x(c));
        q.painter.AddLine(ImVec2(x, top), ImVec2(x, bottom), color, 1.0f);
    }
    for (std::uint32_t r = q.first_row; r <= q.last_row + 1; ++r) {
        if (r <= q.last_row && q.sheet.row_height(r) <= 0) continue;
        const float y = crisp_line(g.row_y(r));
        q.painter.AddLine(ImVec2(left, y), ImVec2(right, y), color, 1.0f);
    }
}

// Whether a cell beside the block can be a source of text spilling in: it
// holds a value (a spilled one only without a formula) or lies in a merge.
bool spill_candidate(const model::Sheet& sheet, std::span<const RangeRef> merges, std::uint32_t row,
                     std::uint32_t col) {
    if (merge_holding(merges, row, col)) return true;
    model::CellPtr cell = sheet.cells().get(row, col);
    if (cell && !cell->value.is_empty()) return true;
    if (cell && cell->formula) return false;
    return sheet.value_ref_at(row, col) != nullptr;
}

// The first candidate within the margin beside the block, kept only when
// it is on the block's side of the frozen column boundary, shown, and not
// merged.
std::optional<std::uint32_t> overflow_source(const QuadrantPaint& q,
                                             std::span<const RangeRef> merges, std::uint32_t row,
                                             bool left) {
    const model::Sheet& sheet = q.sheet;
    std::optional<std::uint32_t> found;
    if (left) {
        // Nothing lies left of column 0, and the unsigned subtraction below would wrap around.
        if (q.first_col == 0) return std::nullopt;
        // Stops at column 0 where the margin reaches past the sheet's edge, again because the
        // subtraction is unsigned.
        const std::uint32_t stop =
            q.first_col > kSpillMarginColumns ? q.first_col - kSpillMarginColumns : 0;
        // The stop is tested after the body, not in the loop head: with stop at 0, an unsigned c
        // >= stop would hold for ever and the countdown would wrap.
        for (std::uint32_t c = q.first_col - 1;; --c) {
            if (spill_candidate(sheet, merges, row, c)) {
                found = c;
                break;
            }
            if (c == stop) break;
        }
    } else {
        // In the sheet's last column the stop lies before the start, so the loop does not run.
        const std::uint32_t stop = std::min(q.last_col + kSpillMarginColumns, kLastCol);
        for (std::uint32_t c = q.last_col + 1; c <= stop; ++c)
            if (spill_candidate(sheet, merges, row, c)) {
                found = c;
                break;
            }
    }
    // Only the nearest candidate is considered. If one of the tests below turns it down, the
    // search does not go on past it, because that cell would block text from further away.
    if (!found) return std::nullopt;
    // The source and the block's first column must be on the same side of this boundary: with 2
    // frozen columns, a block starting at column 2 takes nothing from column 1.
    const std::uint32_t frozen = q.geometry.frozen_cols;
    // Text never spills between the frozen and the scrolled panes.
    if ((*found < frozen) != (q.first_col < frozen)) return std::nullopt;
    // A merged cell ends the search like any other value but is never a source itself.
    if (sheet.col_width(*found) <= 0 || merge_holding(merges, row, *found)) return std::nullopt;
    return found;
}

void paint_data_bar(const QuadrantPaint& q, const ScreenRect& r, const engine::CfDataBar& bar) {
    const ImVec2 a(r.x0 + 2, r.y0 + 2);
    // A fill outside 0 to 1 is held to that range, so the bar never leaves its padding of 2
    // pixels. A cell 104 wide with a fill of 0.5 gets a bar of 0.5 * (104 - 4) = 50 pixels.
    const float fraction = std::clamp(bar.fill, 0.0f, 1.0f);
    const ImVec2 b(r.x0 + 2 + fraction * (r.width() - 4), r.y1 - 2);
    const ScreenColor color = opaque_rgb(bar.color.r, bar.color.g, bar.color.b);
    if (!bar.gradient) {
        q.painter.AddRectFilled(a, b, color);
        return;
    }
    // Mixes one part colour with three parts white, in int so that the sum cannot overflow a byte:
    // 0 becomes 191 and 255 stays 255.
    const auto light = [](std::uint8_t c) { return std::uint8_t((c + 3 * 255) / 4); };
    const ScreenColor pale = opaque_rgb(light(bar.color.r), light(bar.color.g), light(bar.color.b));
    // The corner colours run clockwise from the top left, so the full colour is on the left and
    // the pale one on the right. The outline keeps the pale end visible.
    q.painter.AddRectFilledMultiColor(a, b, color, pale, pale, color);
    q.painter.AddRect(a, b, color, 0.0f, 0, 1.0f);
}

void paint_checkbox(const QuadrantPaint& q, const CellPainter& cp, const ScreenRect& r,
                    bool checked) {
    // 13.2 pixels at zoom 1. The size follows the zoom and not the cell, so the box can be larger
    // than a small cell.
    const float s = std::clamp(q.geometry.zoom * 11.0f * 1.2f, 8.0f, 24.0f);
    const ImVec2 c((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    const ImVec2 a(c.x - s / 2, c.y - s / 2);
    const ImVec2 b(c.x + s / 2, c.y + s / 2);
    if (!checked) {
        q.painter.AddRectFilled(a, b, IM_COL32_WHITE, 2.0f);
        q.painter.AddRect(a, b, kCheckGrey, 2.0f, 0, 1.0f);
        return;
    }
    q.painter.AddRectFilled(a, b, kCheckGreen, 2.0f);
    q.painter.AddRect(a, b, kCheckGreen, 2.0f, 0, 1.0f);
    const ScreenRect mark{a.x + 1.5f, a.y + 1.5f, b.x - 1.5f, b.y - 1.5f};
    if (cp.paint_icon) {
        cp.paint_icon(q.painter, mark, kCheckMarkIcon, IM_COL32_WHITE);
        return;
    }
    // Without the icon painter: a plain tick as the placeholder mark.
    const ImVec2 tick[3] = {
        ImVec2(mark.x0 + mark.width() * 0.15f, mark.y0 + mark.height() * 0.55f),
        ImVec2(mark.x0 + mark.width() * 0.40f, mark.y0 + mark.height() * 0.80f),
        ImVec2(mark.x0 + mark.width() * 0.85f, mark.y0 + mark.height() * 0.25f)};
    q.painter.AddPolyline(tick, 3, IM_COL32_WHITE, 0, 1.5f);
}

void paint_content(const QuadrantPaint& q, const CellPainter& cp, const CellTextFrame& frame,
                   const CellRecord& rec) {
    const model::Sheet& sheet = q.sheet;
    // A picture replaces everything else in the cell, including data bar and icon. An entry
    // holding no picture falls through to the ordinary content.
    const auto picture = sheet.cell_pictures->find(CellRef{rec.row, rec.col});
    if (picture != sheet.cell_pictures->end() && picture->second) {
        paint_cell_picture(cp, rec.rect, *picture->second);
        return;
    }
    const std::optional<engine::CfOutcome>& cond = rec.style.cond;
    // The bar comes first, then the icon, so both lie beneath the text.
    if (cond && cond->data_bar) paint_data_bar(q, rec.rect, *cond->data_bar);
    const bool icon = cond && cond->icon;
    if (icon) {
        const float mid = (rec.rect.y0 + rec.rect.y1) / 2;
        const float z = q.geometry.zoom;
        // A square of 12 pixels times the zoom, centred on the cell's height: at zoom 1 in a cell
        // from y 0 to 20 it spans 4 to 16.
        const ScreenRect square{rec.rect.x0 + 2, mid - 6 * z, rec.rect.x0 + 2 + 12 * z,
                                mid + 6 * z};
        paint_icon_set_icon(cp, square, cond->icon->first, cond->icon->second);
    }
    const Value value = sheet.value_at(rec.row, rec.col);
    // An empty cell in this format shows an unticked box; numbers and text go on to be painted as
    // text. Because this comes before the test for hidden values, a conditional format that hides
    // the value leaves the box in place.
    if (rec.style.style.num_fmt.view() == "checkbox" && (value.is_empty() || value.is_bool())) {
        paint_checkbox(q, cp, rec.rect, value.is_bool() && value.as_bool());
        return;
    }
    // Hiding the value drops just the text: the bar and the icon have already been painted.
    if (value.is_empty() || (cond && cond->hide_value)) return;
    paint_cell_text(
        cp, frame,
        CellTextCell{rec.row, rec.col, rec.rect, &rec.style, icon, rec.merge != nullptr});
}

void paint_borders(const QuadrantPaint& q, const CellPainter& cp, const CellRecord& rec,
                   const GridPositions& positions) {
    const ScreenRect& r = rec.rect;
    // Returns for the style None before any colour is worked out.
    const auto line = [&](const model::BorderLine& l, ImVec2 a, ImVec2 b) {
        if (l.style == model::BorderStyle::None) return;
        paint_border_line(cp, a, b, l.style, border_line_color(l, q.workbook));
    };
    const model::Borders& own = rec.style.style.borders;
    // A merge takes its frame from segments worked out over its outline, as the cells along its
    // edge can have borders of their own; the top-left cell's four sides would not do.
    if (rec.merge && rec.row == rec.merge->start.row && rec.col == rec.merge->start.col) {
        // The part of the merge inside this block: for a merge over rows 5 to 500 and a block of
        // rows 100 to 140, rows 100 to 140.
        const RangeRef visible{CellRef{std::max(rec.merge->start.row, q.first_row),
                                       std::max(rec.merge->start.col, q.first_col)},
                               CellRef{std::min(rec.merge->end.row, q.last_row),
                                       std::min(rec.merge->end.col, q.last_col)}};
        for (const BorderSegment& s :
             merged_outline_segments(q.workbook, q.sheet_index, q.sheet, positions,
                                     MergedRangeView{*rec.merge, r, visible}, q.cf_cache))
            line(s.line, ImVec2(s.x0, s.y0), ImVec2(s.x1, s.y1));
    } else {
        line(own.top, ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y0));
        line(own.bottom, ImVec2(r.x0, r.y1), ImVec2(r.x1, r.y1));
        line(own.left, ImVec2(r.x0, r.y0), ImVec2(r.x0, r.y1));
        line(own.right, ImVec2(r.x1, r.y0), ImVec2(r.x1, r.y1));
    }
    // Diagonals come from the record's own style in both cases, so in a merge the top-left cell's
    // diagonals cross the whole merged rectangle.
    line(own.diag_down, ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1));
    line(own.diag_up, ImVec2(r.x0, r.y1), ImVec2(r.x1, r.y0));
}

void paint_markers(const QuadrantPaint& q, const CellRecord& rec) {
    const ScreenRect& r = rec.rect;
    // Marks shrink with the zoom only down to 0.7: 6 pixels at zoom 1, and 4.2 at 0.7 and below.
    const float m = std::max(q.geometry.zoom, 0.7f) * 6.0f;
    // The comment mark sits in the top right corner and the number mark below in the top left, so
    // a cell can carry both. A threaded comment has its own colour.
    const auto comment = q.sheet.comments->find(CellRef{rec.row, rec.col});
    if (comment != q.sheet.comments->end()) {
        const ImU32 color = comment->second.threaded ? IM_COL32(0x88, 0x55, 0xC8, 0xFF)
                                                     : IM_COL32(0xD0, 0x2E, 0x2E, 0xFF);
        q.painter.AddTriangleFilled(ImVec2(r.x1, r.y0), ImVec2(r.x1, r.y0 + m),
                                    ImVec2(r.x1 - m, r.y0), color);
    }
    // Marks text typed into a cell that reads as a plain number. A formula's result is not marked,
    // and nothing is while formulas are shown.
    if (!q.sheet.show_formulas) {
        model::CellPtr cell = q.sheet.cells().get(rec.row, rec.col);
        if (cell && !cell->formula && cell->value.is_text() &&
            parse_plain_number(cell->value.as_text()))
            q.painter.AddTriangleFilled(ImVec2(r.x0, r.y0), ImVec2(r.x0 + m, r.y0),
                                        ImVec2(r.x0, r.y0 + m), q.palette.green.packed());
    }
}

}  // namespace

void paint_quadrant(const QuadrantPaint& q) {
    // An empty block has to leave here, as the unsigned differences used for the cell count
    // further down would wrap.
    if (q.last_row < q.first_row || q.last_col < q.first_col) return;
    const GridGeometry& g = q.geometry;
    const model::Sheet& sheet = q.sheet;
    // A clip whose right edge is not above 0 is taken as no clip set, and the cell area is used in
    // its place.
    const ImVec4 clip = q.painter.GetClipRectMax().x > 0
                            ? ImVec4(q.painter.GetClipRectMin().x, q.painter.GetClipRectMin().y,
                                     q.painter.GetClipRectMax().x, q.painter.GetClipRectMax().y)
                            : ImVec4(g.cells.x0, g.cells.y0, g.cells.x1, g.cells.y1);
    const CellPainter cp{&q.painter, ScreenRect{clip.x, clip.y, clip.z, clip.w}, q.context,
                         nullptr};

    // 1. Merged ranges near the block.
    const RangeRef near{
        CellRef{q.first_row,
                q.first_col > kSpillMarginColumns ? q.first_col - kSpillMarginColumns : 0},
        CellRef{q.last_row, std::min(q.last_col + kSpillMarginColumns, kLastCol)}};
    // Searched wider than the block to both sides, because the overflow step asks about merges in
    // the cells beside it. The rows need no margin, as text spills only sideways. Records keep
    // pointers into this vector.
    const std::vector<RangeRef> merges = engine::ranges_intersecting(*sheet.merges, near);

    // 2. Gridlines.
    if (sheet.show_gridlines) paint_gridlines(q);

    // 3–4. Visible cells: records and fills.
    std::vector<CellRecord> records;
    // Counted in 64 bits, since rows times columns can exceed 32. The reservation is capped;
    // beyond the cap the vector simply grows.
    const std::uint64_t cells =
        std::uint64_t(q.last_row - q.first_row + 1) * std::uint64_t(q.last_col - q.first_col + 1);
    records.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(cells, kMaxRecordsReserved)));
    for (std::uint32_t row = q.first_row; row <= q.last_row; ++row) {
        if (sheet.row_height(row) <= 0) continue;
        for (std::uint32_t col = q.first_col; col <= q.last_col; ++col) {
            if (sheet.col_width(col) <= 0) continue;
            CellRecord rec;
            rec.row = row;
            rec.col = col;
            if (const RangeRef* m = merge_holding(merges, row, col)) {
                const bool top_left = row == m->start.row && col == m->start.col;
                // A merge is recorded once per block, by its top-left cell or, if that lies
                // outside, by its first cell inside. For a merge over rows 1 to 4 and columns 1 to
                // 3 in a block starting at row 3, column 0, that is row 3, column 1.
                const bool first_here = row == std::max(m->start.row, q.first_row) &&
                                        col == std::max(m->start.col, q.first_col);
                if (!top_left && !first_here) continue;
                // The record moves to the merge's start, so value and style are read from there
                // even when that cell is outside the block. The rectangle is the whole merge, and
                // the clip limits what shows.
                rec.row = m->start.row;
                rec.col = m->start.col;
                rec.rect = g.range_rect(sheet, *m);
                rec.merge = m;
            } else {
                rec.rect = cell_screen_rect(g, sheet, row, col);
            }
            rec.style = effective_cell_style(q.workbook, q.sheet_index, sheet, rec.row, rec.col,
                                             q.cf_cache);
            const ScreenRect& r = rec.rect;
            // All fills are down before any content is painted; filled together with its text, a
            // cell would cover what its neighbour spills into it.
            if (rec.style.has_fill) {
                q.painter.AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), rec.style.fill);
            } else if (rec.merge) {
                // A merge without a fill hides the gridlines inside it.
                q.painter.AddRectFilled(ImVec2(r.x0 + 0.5f, r.y0 + 0.5f),
                                        ImVec2(r.x1 - 0.5f, r.y1 - 0.5f), IM_COL32_WHITE);
            }
            records.push_back(std::move(rec));
        }
    }

    // 5. Overflow sources beside the block.
    std::vector<CellRecord> sources;
    for (std::uint32_t row = q.first_row; row <= q.last_row; ++row) {
        if (sheet.row_height(row) <= 0) continue;
        // Up to two sources per row, one from each side. They are kept apart from the records
        // because they get content only, with no fill, border or marker here.
        for (const bool left : {true, false})
            if (const auto c = overflow_source(q, merges, row, left)) {
                CellRecord rec;
                rec.row = row;
                rec.col = *c;
                rec.rect = cell_screen_rect(g, sheet, row, *c);
                rec.style =
                    effective_cell_style(q.workbook, q.sheet_index, sheet, row, *c, q.cf_cache);
                sources.push_back(std::move(rec));
            }
    }

    // 6. Content.
    const auto col_x = [&g](std::uint32_t c) { return g.col_x(c); };
    const auto row_y = [&g](std::uint32_t r) { return g.row_y(r); };
    const CellTextFrame frame{q.workbook,
                              sheet,
                              q.sheet_index,
                              g.zoom,
                              static_cast<float>(sheet.zoom),
                              g.right_to_left,
                              q.first_col,
                              q.last_col,
                              col_x,
                              merges,
                              CellFonts{&theme::cell_font_family, nullptr},
                              nullptr};
    // Every source is painted after the block's own cells, with the same frame, whose first and
    // last columns are those of the block.
    for (const CellRecord& rec : records) paint_content(q, cp, frame, rec);
    for (const CellRecord& rec : sources) paint_content(q, cp, frame, rec);

    // 7. Borders and markers.
    const GridPositions positions{col_x, row_y};
    // Borders wait until all content is down, so that neither a fill nor spilled text covers a
    // line.
    for (const CellRecord& rec : records) {
        paint_borders(q, cp, rec, positions);
        paint_markers(q, rec);
    }

    // 8. Sparklines, over their cells' content and borders.
    paint_sparklines(q);

    // 9. The macro editor's marks.
    if (q.macro_overlay)
        paint_macro_overlay(q.painter, g, sheet, *q.macro_overlay, q.first_row, q.last_row);

    // 10. Filter buttons of header cells.
    paint_header_filter_buttons(q.painter, g, sheet, q.first_row, q.last_row, q.first_col,
                                q.last_col);
}

}  // namespace calvix::ui::grid
