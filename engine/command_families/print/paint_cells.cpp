// engine/command_families/print/paint_cells.cpp — the cell painter of printed pages.
#include "engine/command_families/print/paint_cells.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/command_families/print/cell_print_format.h"
#include "engine/command_families/print/cell_text.h"
#include "engine/command_families/print/print_cells.h"
#include "engine/command_families/print/sheet_objects.h"
#include "engine/helpers/sheet_walks.h"
#include "engine/limits.h"
#include "model/cells/cell_picture.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/sheet_objects.h"
#include "model/sheet_values.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Paints the cells of one printed page in layers. paint_page_cells gathers candidate positions,
// builds a CellRecord for each one that needs printing and for each merged range, and then walks
// the records three times: fills and data bars, borders, and finally pictures or text. Gridlines
// go underneath, and everything is clipped to the page's cell area. draw_border_line turns a
// border style into widths and dash patterns and can be called on its own.
constexpr pdf::PdfColor kGridColor = 0xB0B0B0;

// What the three painting passes share, so each format is built once. For a merged range, merge is
// set and at is its start cell, which supplies the format and the text.
struct CellRecord {
    CellRef at;
    CellPrintFormat format;
    std::optional<RangeRef> merge;
};

bool in_any(std::span<const RangeRef> ranges, std::uint32_t row, std::uint32_t col) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const RangeRef& r) { return r.contains(row, col); });
}

bool in_table(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    return std::any_of(sheet.tables->begin(), sheet.tables->end(),
                       [&](const model::Table& t) { return t.range.contains(row, col); });
}

// Whether a candidate can print anything, judged before its format is built.
bool worth_a_format(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    // Looks only at values, the style and tables, so it says nothing about conditional formats;
    // the caller uses it only when it has no cache.
    model::CellPtr stored = sheet.cells().get(row, col);
    if (stored && !stored->value.is_empty()) return true;
    // A stored cell with a formula and an empty value does not look for a spilled value.
    if (!stored || !stored->has_formula()) {
        const Value* spilled = sheet.spilled_at(row, col);
        if (spilled != nullptr && !spilled->is_empty()) return true;
    }
    // A cell without a value can still show a fill or border, from its own style or from the table
    // around it.
    return sheet.style_at(row, col) != 0 || in_table(sheet, row, col);
}

// The positions that may need painting, in row order without duplicates, leaving out those under a
// merge. Small ranges list each position; large ones collect from what the sheet holds, so the
// cost does not follow the area.
std::vector<CellRef> painted_candidates(const model::Sheet& sheet, const RangeRef& range,
                                        std::span<const RangeRef> merges) {
    std::vector<CellRef> out;
    // Widened to 64 bits before multiplying: 1,048,576 rows by 16,384 columns is 2^34, too large
    // for 32 bits. Both ends are inclusive, hence the + 1.
    const std::uint64_t cells = (std::uint64_t{range.end.row} - range.start.row + 1) *
                                (std::uint64_t{range.end.col} - range.start.col + 1);
    if (cells >= kPrintCellByCellLimit) {
        out = stored_cells_in_range(sheet, range);
        // The walk ends at the first key past the last row. Keys between the two corners can still
        // lie outside the columns, so each one is checked.
        for (auto it = sheet.spill_values->lower_bound(range.start);
             it != sheet.spill_values->end() && it->first.row <= range.end.row; ++it)
            if (range.contains(it->first)) out.push_back(it->first);
        model::for_each_block_cell(sheet, range, [&](CellRef at, const Value&) {
            out.push_back(at);
            return true;
        });
        // The three sources can name the same cell, and std::unique removes only adjacent
        // duplicates, so the sort must come first.
        std::sort(out.begin(), out.end(), [](const CellRef& a, const CellRef& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        out.erase(std::unique(out.begin(), out.end()), out.end());
    } else {
        out.reserve(static_cast<std::size_t>(cells));
        for (std::uint32_t r = range.start.row; r <= range.end.row; ++r)
            for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) out.push_back({r, c});
    }
    // A merged range is painted once through its own record, so its individual cells are dropped
    // here.
    std::erase_if(out, [&](const CellRef& at) { return in_any(merges, at.row, at.col); });
    return out;
}

}  // namespace

// Draws one edge or diagonal, centred on the given line. A plain line is ppp wide; heavier styles
// are multiples of it.
void draw_border_line(pdf::PdfPage& pdf, const model::Color& color, model::BorderStyle style,
                      const model::Workbook& wb, float x1, float y1, float x2, float y2,
                      float ppp) {
    using model::BorderStyle;
    if (style == BorderStyle::None) return;
    const pdf::PdfColor c = resolve_print_color(color, *wb.theme);
    // Keeps dash lengths above zero when ppp is tiny.
    const float m = std::max(ppp, 0.2f);
    // Applies to the single-line styles; the double style returns earlier with its own floor of
    // 0.2.
    auto clamp_width = [](float w) { return std::clamp(w, 0.25f, 6.0f); };
    if (style == BorderStyle::Double) {
        const float w = std::max(0.75f * ppp, 0.2f);
        // The two strokes lie ppp to either side: above and below a horizontal line, left and
        // right of any other, diagonals included.
        if (std::fabs(y1 - y2) < 0.001f) {
            pdf.line(x1, y1 - ppp, x2, y2 - ppp, w, c);
            pdf.line(x1, y1 + ppp, x2, y2 + ppp, w, c);
        } else {
            pdf.line(x1 - ppp, y1, x2 - ppp, y2, w, c);
            pdf.line(x1 + ppp, y1, x2 + ppp, y2, w, c);
        }
        return;
    }
    // These arrays must live until the final line call, because dash only points into them.
    // Lengths alternate between drawn and skipped.
    const float dashed[] = {4 * m, 2 * m};
    const float dotted[] = {m, m};
    const float hair[] = {0.75f * m, 0.75f * m};
    const float dash_dot[] = {4 * m, 1.5f * m, m, 1.5f * m};
    const float dash_dot_dot[] = {4 * m, 1.5f * m, m, 1.5f * m, m, 1.5f * m};
    float width = ppp;
    std::span<const float> dash;
    switch (style) {
        case BorderStyle::Medium:
            width = 2 * ppp;
            break;
        case BorderStyle::Thick:
            width = 3 * ppp;
            break;
        case BorderStyle::Dashed:
            dash = dashed;
            break;
        case BorderStyle::Dotted:
            dash = dotted;
            break;
        case BorderStyle::Hair:
            dash = hair;
            break;
        case BorderStyle::MediumDashed:
            width = 2 * ppp;
            dash = dashed;
            break;
        case BorderStyle::DashDot:
            dash = dash_dot;
            break;
        case BorderStyle::MediumDashDot:
            width = 2 * ppp;
            dash = dash_dot;
            break;
        case BorderStyle::DashDotDot:
            dash = dash_dot_dot;
            break;
        case BorderStyle::MediumDashDotDot:
            width = 2 * ppp;
            dash = dash_dot_dot;
            break;
        case BorderStyle::SlantDashDot:
            width = 2 * ppp;
            dash = dash_dot;
            break;
        // Styles without a case keep the width of ppp and an empty dash, which is a solid line.
        default:
            break;
    }
    pdf.line(x1, y1, x2, y2, clamp_width(width), c, dash);
}

// The cache may be null, in which case cells that cannot show anything are passed over before
// their format is built.
void paint_page_cells(pdf::PdfPage& pdf, const PrintPage& page, bool gridlines,
                      CfStatsCache* cache) {
    const float left = page.left(), right = page.right(), top = page.top(), bottom = page.bottom();
    // Written as a negation so that a NaN size returns here as well as a zero or negative one.
    if (!(right - left > 0) || !(bottom - top > 0)) return;
    const model::Workbook& wb = *page.workbook;
    const model::Sheet& sheet = *page.sheet;
    const RangeRef range{{page.first_row, page.first_col}, {page.last_row, page.last_col}};
    const std::vector<RangeRef> merges = ranges_intersecting(*sheet.merges, range);

    std::vector<CellRecord> records;
    for (const CellRef& at : painted_candidates(sheet, range, merges)) {
        if (!cache && !worth_a_format(sheet, at.row, at.col)) continue;
        // Must stay ahead of the move into records below, since the marks are built from this
        // format.
        CellPrintFormat format =
            cell_print_format(wb, page.sheet_index, sheet, at.row, at.col, cache);
        const PrintCellMarks marks{at, format.style(), format.cond.has_value(), format.has_fill};
        if (!print_cell_needed(PrintCellArea{sheet, merges}, marks)) continue;
        records.push_back({at, std::move(format), std::nullopt});
    }
    // Merged ranges skip the need test and come after the single cells, so in each pass they are
    // painted over them.
    for (const RangeRef& m : merges)
        records.push_back(
            {m.start,
             cell_print_format(wb, page.sheet_index, sheet, m.start.row, m.start.col, cache), m});

    pdf.save();
    // Stays in force until the restore at the end, trimming anything that reaches beyond the
    // page's cells, such as thick outer borders.
    pdf.clip_rect(left, top, right - left, bottom - top);
    // At scale 1 the lines are 0.35 wide; at scale 2 the product 0.7 is cut to 0.5.
    const float grid_width = std::clamp(0.35f * page.scale, 0.1f, 0.5f);
    if (gridlines) {
        for (const float x : page.col_edges) pdf.line(x, top, x, bottom, grid_width, kGridColor);
        for (const float y : page.row_edges) pdf.line(left, y, right, y, grid_width, kGridColor);
    }
    auto rect_of = [&](const CellRecord& r) {
        return page.range_rect(r.merge ? *r.merge : RangeRef{r.at, r.at});
    };
    const float ppp = page.ppp;
    // All fills finish before any border or text is drawn; otherwise a neighbour's fill could
    // cover a shared border or text running over from the next cell.
    for (const CellRecord& r : records) {
        const PrintRect rc = rect_of(r);
        if (!(rc.w > 0) || !(rc.h > 0)) continue;
        if (r.format.has_fill) pdf.fill_rect(rc.x, rc.y, rc.w, rc.h, r.format.fill);
        if (r.merge && gridlines) {
            // White hides the gridlines that cross the inside of an unfilled merge; the outline is
            // then drawn again because a fill covers part of it.
            if (!r.format.has_fill) pdf.fill_rect(rc.x, rc.y, rc.w, rc.h, 0xFFFFFF);
            pdf.stroke_rect(rc.x, rc.y, rc.w, rc.h, grid_width, kGridColor);
        }
        if (r.format.cond && r.format.cond->data_bar) {
            const auto& bar = *r.format.cond->data_bar;
            // The bar sits 1.5 ppp inside the cell on each side. With ppp 1, a width of 63 and a
            // fill of 0.5 it is 0.5 * 60 = 30 wide. In cells smaller than the inset its size stops
            // at 0.
            const float f = std::clamp(bar.fill, 0.0f, 1.0f);
            pdf.fill_rect(rc.x + 1.5f * ppp, rc.y + 1.5f * ppp,
                          std::max(f * (rc.w - 3 * ppp), 0.0f), std::max(rc.h - 3 * ppp, 0.0f),
                          pdf_color(bar.color));
        }
    }
    for (const CellRecord& r : records) {
        const PrintRect rc = rect_of(r);
        if (!(rc.w > 0) || !(rc.h > 0)) continue;
        const model::Borders& b = r.format.style().borders;
        model::BorderLine right_side = b.right, bottom_side = b.bottom;
        // The start cell's own right and bottom borders would lie inside the merge, so these two
        // come from the cells at its far edges: the last column in the first row, and the last row
        // in the first column.
        if (r.merge) {
            right_side =
                plain_print_style(wb, sheet, r.merge->start.row, r.merge->end.col).borders.right;
            bottom_side =
                plain_print_style(wb, sheet, r.merge->end.row, r.merge->start.col).borders.bottom;
        }
        const float x = rc.x, y = rc.y, w = rc.w, h = rc.h;
        draw_border_line(pdf, b.top.color, b.top.style, wb, x, y, x + w, y, ppp);
        draw_border_line(pdf, bottom_side.color, bottom_side.style, wb, x, y + h, x + w, y + h,
                         ppp);
        draw_border_line(pdf, b.left.color, b.left.style, wb, x, y, x, y + h, ppp);
        draw_border_line(pdf, right_side.color, right_side.style, wb, x + w, y, x + w, y + h, ppp);
        draw_border_line(pdf, b.diag_down.color, b.diag_down.style, wb, x, y, x + w, y + h, ppp);
        draw_border_line(pdf, b.diag_up.color, b.diag_up.style, wb, x, y + h, x + w, y, ppp);
    }
    for (const CellRecord& r : records) {
        const PrintRect rc = rect_of(r);
        if (!(rc.w > 0) || !(rc.h > 0)) continue;
        // A picture in a cell stands in for its text.
        if (const auto picture = sheet.cell_pictures->find(r.at);
            picture != sheet.cell_pictures->end()) {
            draw_fitted_picture(pdf, picture->second->data.view(), rc, ppp);
            continue;
        }
        // Passes the page's cell area as the limits for text that runs over its neighbours.
        draw_cell_text(pdf, page, r.format, merges, r.at.row, r.at.col, rc, r.merge.has_value(),
                       left, right);
    }
    pdf.restore();
}

}  // namespace calvix::engine
