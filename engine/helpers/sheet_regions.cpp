// engine/helpers/sheet_regions.cpp — current region, jump target, merged-area
// growth and selection text.
#include "engine/helpers/sheet_regions.h"

#include <algorithm>

#include "core/limits.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

// The value shown there is not Empty.
bool filled(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (const model::Cell* cell = sheet.cells().get(row, col)) {
        if (!cell->value.is_empty()) return true;
        if (cell->has_formula()) return false;
    }
    const auto it = sheet.spill_values->find(CellRef{row, col});
    return it != sheet.spill_values->end() && !it->second.is_empty();
}

// A value or a formula stored in the row between the columns, or a
// spilled value there.
bool row_occupied(const model::Sheet& sheet, std::uint32_t row, std::uint32_t c0,
                  std::uint32_t c1) {
    for (const model::RowCell rc : sheet.cells().row_range(row, c0, c1))
        if (!rc.cell.value.is_empty() || rc.cell.has_formula()) return true;
    if (sheet.spill_values->empty()) return false;
    for (auto it = sheet.spill_values->lower_bound(CellRef{row, c0});
         it != sheet.spill_values->end() && it->first.row == row && it->first.col <= c1; ++it)
        return true;
    return false;
}

bool col_occupied(const model::Sheet& sheet, std::uint32_t col, std::uint32_t r0,
                  std::uint32_t r1) {
    for (const model::StoredCell sc : sheet.cells().range_iter(RangeRef{{r0, col}, {r1, col}}))
        if (!sc.cell.value.is_empty() || sc.cell.has_formula()) return true;
    for (const auto& [at, value] : *sheet.spill_values)
        if (at.col == col && at.row >= r0 && at.row <= r1) return true;
    return false;
}

bool in_sheet(std::int64_t row, std::int64_t col) {
    return row >= 0 && col >= 0 && row <= kLastRow && col <= kLastCol;
}

}  // namespace

RangeRef current_region(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    std::uint32_t top = row, bottom = row, left = col, right = col;
    for (;;) {
        const std::uint32_t t0 = top, b0 = bottom, l0 = left, r0 = right;
        const std::uint32_t c_lo = left > 0 ? left - 1 : 0;
        const std::uint32_t c_hi = std::min(right + 1, kLastCol);
        while (top > 0 && row_occupied(sheet, top - 1, c_lo, c_hi)) --top;
        while (bottom + 1 <= kLastRow && row_occupied(sheet, bottom + 1, c_lo, c_hi)) ++bottom;
        const std::uint32_t r_lo = top > 0 ? top - 1 : 0;
        const std::uint32_t r_hi = std::min(bottom + 1, kLastRow);
        while (left > 0 && col_occupied(sheet, left - 1, r_lo, r_hi)) --left;
        while (right + 1 <= kLastCol && col_occupied(sheet, right + 1, r_lo, r_hi)) ++right;
        if (top == t0 && bottom == b0 && left == l0 && right == r0) break;
    }
    return RangeRef{{top, left}, {bottom, right}};
}

CellRef jump_target(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col, int dr,
                    int dc) {
    const CellRef start{row, col};
    if (dr == 0 && dc == 0) return start;
    std::int64_t r = std::int64_t{row} + dr, c = std::int64_t{col} + dc;
    if (!in_sheet(r, c)) return start;
    const CellRef edge{dr > 0 ? kLastRow : (dr < 0 ? 0 : row),
                       dc > 0 ? kLastCol : (dc < 0 ? 0 : col)};
    const auto at = [&](std::int64_t rr, std::int64_t cc) {
        return filled(sheet, static_cast<std::uint32_t>(rr), static_cast<std::uint32_t>(cc));
    };
    if (at(row, col) && at(r, c)) {
        while (in_sheet(r + dr, c + dc) && at(r + dr, c + dc)) {
            r += dr;
            c += dc;
        }
        return CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
    }
    const std::optional<RangeRef> used = sheet.used_range();
    if (!used)
        return at(r, c) ? CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)}
                        : edge;
    for (;;) {
        if (at(r, c)) return CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
        if ((dr < 0 && r < used->start.row) || (dr > 0 && r > used->end.row) ||
            (dc < 0 && c < used->start.col) || (dc > 0 && c > used->end.col))
            return edge;
        if (!in_sheet(r + dr, c + dc))
            return CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
        r += dr;
        c += dc;
    }
}

bool whole_lines(const RangeRef& range) noexcept {
    return (range.start.row == 0 && range.end.row == kLastRow) ||
           (range.start.col == 0 && range.end.col == kLastCol);
}

void expand_ranges_to_merges(std::vector<RangeRef>& ranges, const model::Sheet& sheet) {
    const std::vector<RangeRef>& merges = *sheet.merges;
    if (merges.empty()) return;
    for (RangeRef& range : ranges) {
        if (whole_lines(range)) continue;
        RangeRef grown = range;
        for (bool changed = true; changed;) {
            changed = false;
            for (const RangeRef& m : merges) {
                if (!m.intersects(grown)) continue;
                const RangeRef next{
                    {std::min(grown.start.row, m.start.row),
                     std::min(grown.start.col, m.start.col)},
                    {std::max(grown.end.row, m.end.row), std::max(grown.end.col, m.end.col)}};
                if (next != grown) {
                    grown = next;
                    changed = true;
                }
            }
        }
        range = grown;
    }
}

std::string selection_text(std::span<const RangeRef> ranges) {
    std::string out;
    for (const RangeRef& r : ranges) {
        if (!out.empty()) out += ',';
        out += r.to_a1();
    }
    return out;
}

}  // namespace calvix::engine
