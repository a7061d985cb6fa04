// engine/helpers/sheet_regions.cpp — current region, jump target, merged-area
// growth and selection text.
#include "engine/helpers/sheet_regions.h"

#include <algorithm>

#include "core/limits.h"
#include "model/sheet.h"
#include "model/sheet_values.h"

namespace calvix::engine {

namespace {

// The value shown there is not Empty.
bool filled(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (model::CellPtr cell = sheet.cells().get(row, col)) {
        if (!cell->value.is_empty()) return true;
        if (cell->has_formula()) return false;
    }
    const Value* spilled = sheet.spilled_at(row, col);
    return spilled != nullptr && !spilled->is_empty();
}

// A value or a formula stored in the row between the columns, or a
// spilled value there.
bool row_occupied(const model::Sheet& sheet, std::uint32_t row, std::uint32_t c0,
                  std::uint32_t c1) {
    for (const model::RowCell rc : sheet.cells().row_range(row, c0, c1))
        if (!rc.cell.value.is_empty() || rc.cell.has_formula()) return true;
    for (auto it = sheet.spill_values->lower_bound(CellRef{row, c0});
         it != sheet.spill_values->end() && it->first.row == row && it->first.col <= c1; ++it)
        return true;
    return !model::for_each_block_cell(sheet, RangeRef{{row, c0}, {row, c1}},
                                       [](CellRef, const Value&) { return false; });
}

// Which side of the region a column looked at lies on: a row's cells are
// usually all on the other side, which its cell nearest that side shows.
enum class Side : bool { Left, Right };

// Whether one row's cells, slots [first, end) of a leaf, hold `col` with a
// value or a formula: the row's cells are in column order, so a column
// outside its first and last is answered from those two alone, the one
// towards `side` read first (a row is then one slot read, not two).
bool row_run_holds(const model::Band::Leaf& leaf, std::uint32_t first, std::uint32_t end,
                   std::uint32_t col, Side side) {
    if (side == Side::Right) {
        if (leaf.slots[end - 1].col() < col || leaf.slots[first].col() > col) return false;
    } else if (leaf.slots[first].col() > col || leaf.slots[end - 1].col() < col) {
        return false;
    }
    std::uint32_t lo = first, hi = end;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (leaf.slots[mid].col() < col)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == end || leaf.slots[lo].col() != col) return false;
    return !leaf.slots[lo].value.is_empty() || leaf.has_formula(lo);
}

// A value or a formula stored in the column between the rows, or a spilled
// value there. Walks the bands' leaves a row at a time by their slots' rows,
// reading a row's cells only at its ends (a filled table's rows are as wide
// as the one before, which the walk tries first), and passes the leaves
// whose columns do not reach `col`.
bool col_occupied(const model::Sheet& sheet, std::uint32_t col, std::uint32_t r0, std::uint32_t r1,
                  Side side) {
    const model::CellStore& cells = sheet.cells();
    for (std::uint32_t number = model::Band::number_of(r0); number <= model::Band::number_of(r1);
         ++number) {
        const model::Band* band = cells.band(number);
        if (!band) continue;
        const std::uint32_t base = model::Band::first_row(number);
        std::uint32_t width = 0;
        for (std::uint32_t l = 0; l < band->leaf_count(); ++l) {
            const model::Band::Leaf& leaf = band->leaf(l);
            // A leaf whose columns all lie on one side of `col` is passed
            // unread: the region's sides mostly lie beside the block.
            if (col < leaf.min_col || col > leaf.max_col) continue;
            const std::uint32_t n = leaf.size();
            for (std::uint32_t i = 0; i < n;) {
                const std::uint32_t row = leaf.row(i);
                std::uint32_t end = i + 1;
                if (width > 1 && i + width <= n && leaf.row(i + width - 1) == row &&
                    (i + width == n || leaf.row(i + width) != row)) {
                    end = i + width;
                } else {
                    while (end < n && leaf.row(end) == row) ++end;
                }
                width = end - i;
                const std::uint32_t r = base + row;
                if (r >= r0 && r <= r1 && row_run_holds(leaf, i, end, col, side)) return true;
                i = end;
            }
        }
    }
    for (const auto& [at, value] : *sheet.spill_values)
        if (at.col == col && at.row >= r0 && at.row <= r1) return true;
    return !model::for_each_block_cell(sheet, RangeRef{{r0, col}, {r1, col}},
                                       [](CellRef, const Value&) { return false; });
}

// A stored value that is not Empty at (row, col) of the band.
bool band_holds_value(const model::Band* band, std::uint32_t row, std::uint32_t col) {
    const model::CellPtr cell = band ? band->find(row & model::Band::kRowMask, col) : nullptr;
    return cell && !cell->value.is_empty();
}

// The first row above `row` whose cell in `col` holds no value, plus one:
// how far up an unbroken run of values reaches from `row`, which holds one,
// looking no higher than `stop`. Goes a band at a time.
std::uint32_t column_run_start(const model::CellStore& cells, std::uint32_t row, std::uint32_t col,
                               std::uint32_t stop) {
    const model::Band* band = cells.band(model::Band::number_of(row));
    while (row > stop) {
        const std::uint32_t above = row - 1;
        if ((above & model::Band::kRowMask) == model::Band::kRowMask)
            band = cells.band(model::Band::number_of(above));
        if (!band_holds_value(band, above, col)) break;
        row = above;
    }
    return row;
}

// What a leaf's summary shows of its rows without reading its cells. In a
// leaf whose every cell holds a value and whose rows between its first and
// its last each hold every column from its lowest to its highest (a stretch
// of a filled table), each of those rows is occupied wherever the columns
// looked at meet the leaf's. Its first and last row, which it may share with
// the leaves beside it, are told by their counts of cells and the columns of
// the leaf's first cell and of the next leaf's: a row that holds as many
// cells as its columns span holds each of them. Else the row's cells are
// searched.
class LeafRows {
  public:
    // `next_key`: the next leaf's first key in the band, or UINT64_MAX.
    LeafRows(const model::Band::Leaf& leaf, std::uint32_t base, std::uint64_t next_key)
        : leaf_(leaf), base_(base) {
        const std::uint32_t n = leaf.size();
        first_ = leaf.front_row();
        last_ = leaf.back_row();
        full_ = leaf.counts.values == n;
        if (!full_) return;
        const std::uint32_t first_end = last_ > first_ ? leaf.row_start(first_ + 1) : n;
        const std::uint32_t last_start = last_ > first_ ? leaf.row_start(last_) : 0;
        if (last_ > first_ + 1) {
            const std::uint64_t inner = last_start - first_end;
            full_ = inner == std::uint64_t{last_ - first_ - 1} *
                                 (std::uint64_t{leaf.max_col} - leaf.min_col + 1);
        }
        first_lo_ = leaf.slots.front().col();
        first_run_ = first_end == std::uint64_t{leaf.max_col} - first_lo_ + 1;
        if (last_ > first_) {
            const std::uint64_t count = n - last_start;
            if (next_key >> 32 == last_ && static_cast<std::uint32_t>(next_key) > leaf.min_col) {
                last_hi_ = static_cast<std::uint32_t>(next_key) - 1;
            } else {
                last_hi_ = leaf.max_col;
            }
            last_run_ = count == std::uint64_t{last_hi_} - leaf.min_col + 1;
        }
    }
    // False when the summary shows nothing.
    bool full() const noexcept { return full_; }
    std::uint32_t first() const noexcept { return base_ + first_; }
    std::uint32_t last() const noexcept { return base_ + last_; }
    // True when the leaf shows `row` (first() to last()) occupied between the
    // columns.
    bool holds(std::uint32_t row, std::uint32_t c0, std::uint32_t c1) const noexcept {
        const std::uint32_t r = row - base_;
        if (r == first_) {
            if (first_run_) return first_lo_ <= c1 && leaf_.max_col >= c0;
        } else if (r == last_) {
            if (last_run_) return leaf_.min_col <= c1 && last_hi_ >= c0;
        } else {
            return leaf_.min_col <= c1 && leaf_.max_col >= c0;
        }
        const std::uint32_t at = leaf_.lower_bound(model::Band::key(r, c0));
        return at < leaf_.size() && leaf_.row(at) == r && leaf_.slots[at].col() <= c1;
    }

  private:
    const model::Band::Leaf& leaf_;
    std::uint32_t base_;
    std::uint32_t first_ = 0, last_ = 0;
    bool full_ = false;
    // The first row's cells run from first_lo_ to the leaf's highest column,
    // the last row's from its lowest to last_hi_, when these are set.
    bool first_run_ = false, last_run_ = false;
    std::uint32_t first_lo_ = 0, last_hi_ = 0;
};

// The first key of the leaf after `l` in the band, or UINT64_MAX.
std::uint64_t next_first_key(const model::Band& band, std::uint32_t l) {
    return l + 1 < band.leaf_count() ? band.leaf(l + 1).key(0) : UINT64_MAX;
}

// The first row from `row` on that the leaf summaries do not show occupied
// between the columns (every row from `row` up to it they do).
std::uint32_t shown_rows_down(const model::CellStore& cells, std::uint32_t row, std::uint32_t c0,
                              std::uint32_t c1) {
    std::uint32_t next = row;
    while (next <= kLastRow) {
        const std::uint32_t number = model::Band::number_of(next);
        const model::Band* band = cells.band(number);
        if (!band) return next;
        const std::uint32_t base = model::Band::first_row(number);
        const std::uint32_t leaves = band->leaf_count();
        for (std::uint32_t l = 0; l < leaves; ++l) {
            const LeafRows leaf(band->leaf(l), base, next_first_key(*band, l));
            if (leaf.last() < next) continue;
            if (leaf.first() > next || !leaf.full()) return next;
            for (; next <= leaf.last(); ++next) {
                if (leaf.holds(next, c0, c1)) continue;
                // A row the next leaf goes on with is asked of it too.
                if (next == leaf.last() && l + 1 < leaves &&
                    band->leaf(l + 1).front_row() == next - base)
                    break;
                return next;
            }
        }
        if (next <= base + model::Band::kRowMask) return next;  // rows past the band's cells
    }
    return next;
}

// The same going up: the highest row from `row` up (row + 1 when not even
// `row`) such that the summaries show every row from it down to `row`
// occupied.
std::uint32_t shown_rows_up(const model::CellStore& cells, std::uint32_t row, std::uint32_t c0,
                            std::uint32_t c1) {
    std::uint32_t low = row + 1;  // rows low to row are shown occupied
    while (low > 0) {
        const std::uint32_t number = model::Band::number_of(low - 1);
        const model::Band* band = cells.band(number);
        if (!band) return low;
        const std::uint32_t base = model::Band::first_row(number);
        for (std::uint32_t l = band->leaf_count(); l-- > 0;) {
            const LeafRows leaf(band->leaf(l), base, next_first_key(*band, l));
            if (leaf.first() >= low) continue;
            if (leaf.last() < low - 1 || !leaf.full()) return low;
            for (; low > leaf.first(); --low) {
                if (leaf.holds(low - 1, c0, c1)) continue;
                if (low - 1 == leaf.first() && l > 0 &&
                    band->leaf(l - 1).back_row() == low - 1 - base)
                    break;
                return low;
            }
        }
        if (low > base) return low;  // rows before the band's cells
    }
    return low;
}

// How far the occupied rows go down from `bottom` between the columns. The
// leaf summaries take the region down a stretch of a filled table at a time;
// elsewhere every row a column's unbroken run of values covers is occupied,
// so the runs take it down in steps of up to a band, and a row is looked at
// whole only where no run goes on.
std::uint32_t grow_down(const model::Sheet& sheet, std::uint32_t bottom, std::uint32_t c0,
                        std::uint32_t c1) {
    std::uint32_t next = bottom + 1;  // the first row not known to be occupied
    while (next <= kLastRow) {
        next = shown_rows_down(sheet.cells(), next, c0, c1);
        if (next > kLastRow) break;
        const std::uint32_t band_end = std::min(kLastRow, next | model::Band::kRowMask);
        bool moved = false;
        for (std::uint32_t c = c0; c <= c1 && next <= band_end; ++c) {
            const model::ColumnRun run = sheet.cells().column_run_end(next, c, band_end);
            if (run.found) {
                next = run.last_row + 1;
                moved = true;
            }
        }
        if (moved) continue;
        if (!row_occupied(sheet, next, c0, c1)) break;
        ++next;
    }
    return next - 1;
}

// The same going up from `top`.
std::uint32_t grow_up(const model::Sheet& sheet, std::uint32_t top, std::uint32_t c0,
                      std::uint32_t c1) {
    std::uint32_t first = top;  // the highest row known to be occupied
    while (first > 0) {
        first = shown_rows_up(sheet.cells(), first - 1, c0, c1);
        if (first == 0) break;
        const std::uint32_t above = first - 1;
        const std::uint32_t band_start = above & ~model::Band::kRowMask;
        bool moved = false;
        for (std::uint32_t c = c0; c <= c1 && first > band_start; ++c) {
            const model::Band* band = sheet.cells().band(model::Band::number_of(first - 1));
            if (!band_holds_value(band, first - 1, c)) continue;
            first = column_run_start(sheet.cells(), first - 1, c, band_start);
            moved = true;
        }
        if (moved) continue;
        if (!row_occupied(sheet, above, c0, c1)) break;
        first = above;
    }
    return first;
}

bool in_sheet(std::int64_t row, std::int64_t col) {
    return row >= 0 && col >= 0 && row <= kLastRow && col <= kLastCol;
}

}  // namespace

RangeRef current_region(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    std::uint32_t top = row, bottom = row, left = col, right = col;
    // Each side is looked at again only when the other pair of sides moved:
    // the same lines would give the same answer.
    for (bool first = true;; first = false) {
        const std::uint32_t l0 = left, r0 = right;
        const std::uint32_t c_lo = left > 0 ? left - 1 : 0;
        const std::uint32_t c_hi = std::min(right + 1, kLastCol);
        const std::uint32_t t0 = top, b0 = bottom;
        top = grow_up(sheet, top, c_lo, c_hi);
        bottom = grow_down(sheet, bottom, c_lo, c_hi);
        if (!first && top == t0 && bottom == b0) break;
        const std::uint32_t r_lo = top > 0 ? top - 1 : 0;
        const std::uint32_t r_hi = std::min(bottom + 1, kLastRow);
        while (left > 0 && col_occupied(sheet, left - 1, r_lo, r_hi, Side::Left)) --left;
        while (right + 1 <= kLastCol && col_occupied(sheet, right + 1, r_lo, r_hi, Side::Right))
            ++right;
        if (left == l0 && right == r0) break;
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
