// ui/grid/quadrant.cpp — painting one quadrant's cells.
#include "ui/grid/quadrant.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/cell_input.h"
#include "core/limits.h"
#include "engine/helpers/sheet_walks.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/grid/cell/cell_text_layout.h"
#include "ui/theme/palette.h"

namespace calvix::ui::grid {

namespace {

// One painted cell: its position (a merge's top-left cell) and rectangle
// (the whole merge).
struct CellRecord {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    ScreenRect rect;
    bool merged = false;
};

const RangeRef* merge_holding(const std::vector<RangeRef>& merges, std::uint32_t row,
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
    const float bottom = g.row_y(q.last_row + 1);
    const float left = g.col_x(q.first_col);
    const float right = g.col_x(q.last_col + 1);
    for (std::uint32_t c = q.first_col; c <= q.last_col + 1; ++c) {
        // A hidden column has no line of its own: its neighbours' lines meet.
        if (c <= q.last_col && q.sheet.col_width(c) <= 0) continue;
        const float x = std::round(g.col_x(c)) - 0.5f;
        q.painter.AddLine(ImVec2(x, top), ImVec2(x, bottom), color, 1.0f);
    }
    for (std::uint32_t r = q.first_row; r <= q.last_row + 1; ++r) {
        if (r <= q.last_row && q.sheet.row_height(r) <= 0) continue;
        const float y = std::round(g.row_y(r)) - 0.5f;
        q.painter.AddLine(ImVec2(left, y), ImVec2(right, y), color, 1.0f);
    }
}

// A source of text spilling into the block: the first cell with content
// within the margin beside the block, on the same side of the frozen
// column boundary as the block.
std::optional<std::uint32_t> overflow_source(const QuadrantPaint& q,
                                             const std::vector<RangeRef>& merges, std::uint32_t row,
                                             bool left) {
    const model::Sheet& sheet = q.sheet;
    const std::uint32_t frozen = q.geometry.frozen_cols;
    std::optional<std::uint32_t> found;
    if (left) {
        if (q.first_col == 0) return std::nullopt;
        const std::uint32_t stop =
            q.first_col > kSpillMarginColumns ? q.first_col - kSpillMarginColumns : 0;
        for (std::uint32_t c = q.first_col - 1;; --c) {
            if (sheet.value_ref_at(row, c) || merge_holding(merges, row, c)) {
                found = c;
                break;
            }
            if (c == stop) break;
        }
    } else {
        const std::uint32_t stop = std::min(q.last_col + kSpillMarginColumns, kLastCol);
        for (std::uint32_t c = q.last_col + 1; c <= stop; ++c)
            if (sheet.value_ref_at(row, c) || merge_holding(merges, row, c)) {
                found = c;
                break;
            }
    }
    if (!found) return std::nullopt;
    const bool block_frozen = q.first_col < frozen;
    if ((*found < frozen) != block_frozen) return std::nullopt;
    if (sheet.col_width(*found) <= 0 || merge_holding(merges, row, *found)) return std::nullopt;
    return found;
}

void paint_markers(const QuadrantPaint& q, const CellRecord& rec) {
    const float zoom = q.geometry.zoom;
    const ScreenRect& r = rec.rect;
    const float m = std::max(zoom, 0.7f) * 6.0f;
    const auto comment = q.sheet.comments->find(CellRef{rec.row, rec.col});
    if (comment != q.sheet.comments->end()) {
        const ImU32 color = comment->second.threaded ? IM_COL32(0x88, 0x55, 0xC8, 0xFF)
                                                     : IM_COL32(0xD0, 0x2E, 0x2E, 0xFF);
        q.painter.AddTriangleFilled(ImVec2(r.x1, r.y0), ImVec2(r.x1, r.y0 + m),
                                    ImVec2(r.x1 - m, r.y0), color);
    }
    if (!q.sheet.show_formulas) {
        const model::Cell* cell = q.sheet.cells.get(rec.row, rec.col);
        if (cell && !cell->formula && cell->value.is_text() &&
            parse_plain_number(cell->value.as_text()))
            q.painter.AddTriangleFilled(ImVec2(r.x0, r.y0), ImVec2(r.x0 + m, r.y0),
                                        ImVec2(r.x0, r.y0 + m), q.palette.green.packed());
    }
}

}  // namespace

void paint_quadrant(const QuadrantPaint& q) {
    if (q.last_row < q.first_row || q.last_col < q.first_col) return;
    const GridGeometry& g = q.geometry;
    const model::Sheet& sheet = q.sheet;

    // 1. Merged ranges near the block.
    const RangeRef near{
        CellRef{q.first_row,
                q.first_col > kSpillMarginColumns ? q.first_col - kSpillMarginColumns : 0},
        CellRef{q.last_row, std::min(q.last_col + kSpillMarginColumns, kLastCol)}};
    const std::vector<RangeRef> merges = engine::ranges_intersecting(*sheet.merges, near);

    // 2. Gridlines.
    if (sheet.show_gridlines) paint_gridlines(q);

    // 3–4. Visible cells: records and fills.
    std::vector<CellRecord> records;
    const std::uint64_t cells =
        std::uint64_t(q.last_row - q.first_row + 1) * std::uint64_t(q.last_col - q.first_col + 1);
    records.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(cells, 20000)));
    for (std::uint32_t row = q.first_row; row <= q.last_row; ++row) {
        if (sheet.row_height(row) <= 0) continue;
        for (std::uint32_t col = q.first_col; col <= q.last_col; ++col) {
            if (sheet.col_width(col) <= 0) continue;
            CellRecord rec{row, col, {}, false};
            if (const RangeRef* m = merge_holding(merges, row, col)) {
                const bool top_left = row == m->start.row && col == m->start.col;
                const bool first_here = row == std::max(m->start.row, q.first_row) &&
                                        col == std::max(m->start.col, q.first_col);
                if (!top_left && !first_here) continue;
                rec = CellRecord{m->start.row, m->start.col, g.range_rect(sheet, *m), true};
                // Without a fill of its own a merge hides the gridlines inside it.
                q.painter.AddRectFilled(ImVec2(rec.rect.x0 + 0.5f, rec.rect.y0 + 0.5f),
                                        ImVec2(rec.rect.x1 - 0.5f, rec.rect.y1 - 0.5f),
                                        IM_COL32_WHITE);
            } else {
                rec.rect = cell_screen_rect(g, sheet, row, col);
            }
            records.push_back(rec);
        }
    }

    // 5. Overflow sources beside the block.
    std::vector<CellRecord> sources;
    for (std::uint32_t row = q.first_row; row <= q.last_row; ++row) {
        if (sheet.row_height(row) <= 0) continue;
        for (const bool left : {true, false})
            if (const auto c = overflow_source(q, merges, row, left))
                sources.push_back(CellRecord{row, *c, cell_screen_rect(g, sheet, row, *c), false});
    }

    // 7. Markers.
    for (const CellRecord& rec : records) paint_markers(q, rec);
}

}  // namespace calvix::ui::grid
