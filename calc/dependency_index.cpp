// calc/dependency_index.cpp — DependencyIndex (filing, lookups, closure) and
// rebuild_dependencies with its search for cycles among #CIRC! cells.
#include "calc/dependency_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <utility>

#include "calc/reference_collection.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

bool is_wide(const Area& a) noexcept { return a.end_col - a.start_col >= kMaxColumnSpanWidth; }

bool in_rect(const CellKey& k, std::uint64_t sheet, const RangeRef& r) noexcept {
    return k.sheet == sheet && r.contains(k.row, k.col);
}


}  // namespace

SplitReferences split_references(std::span<const Area> areas) {
    SplitReferences out;
    for (const Area& a : areas) {
        if (a.is_cell()) {
            out.cells.push_back({a.sheet, a.start_row, a.start_col});
        } else if (is_wide(a)) {
            out.wide.push_back({a.sheet, a});
        } else {
            for (std::uint32_t c = a.start_col; c <= a.end_col; ++c)
                out.columns.push_back({a.sheet, c, a.start_row, a.end_row});
        }
    }
    std::sort(out.cells.begin(), out.cells.end());
    out.cells.erase(std::unique(out.cells.begin(), out.cells.end()), out.cells.end());
    std::sort(out.columns.begin(), out.columns.end());
    out.columns.erase(std::unique(out.columns.begin(), out.columns.end()), out.columns.end());
    const auto wide_less = [](const WideArea& x, const WideArea& y) {
        return std::tie(x.sheet, x.area.start_row, x.area.start_col, x.area.end_row, x.area.end_col) <
               std::tie(y.sheet, y.area.start_row, y.area.start_col, y.area.end_row, y.area.end_col);
    };
    std::sort(out.wide.begin(), out.wide.end(), wide_less);
    out.wide.erase(std::unique(out.wide.begin(), out.wide.end()), out.wide.end());
    return out;
}

// -- Filing --------------------------------------------------------------------
//
// Every filing operation is idempotent (filing a reader twice, or withdrawing
// one that is not filed, changes nothing), so a formula's areas are filed as
// they come, without first splitting them into sorted lists: repeats cost a
// lookup, not an allocation.

std::span<const Area> DependencyIndex::areas_of(const FormulaRecord& rec, std::vector<Area>& buf) const {
    const std::uint32_t n = rec.count & kCountMask;
    if (rec.count & kOddPoolBit) return std::span(odd_pool_).subspan(rec.pool, n);
    buf.clear();
    if (rec.count & kInlineBit) {
        buf.push_back(rec.first.unpack());
    } else {
        for (std::uint32_t i = 0; i < n; ++i) buf.push_back(area_pool_[rec.pool + i].unpack());
    }
    return buf;
}

void DependencyIndex::add_reader(const CellKey& cell, const CellKey& formula) {
    auto [r, inserted] = cell_dependents_.insert(cell, Readers{formula, 0});
    if (inserted || r->first == formula) return;
    if (r->more == 0) {
        std::uint32_t list;
        if (!free_lists_.empty()) {
            list = free_lists_.back();
            free_lists_.pop_back();
        } else {
            list = static_cast<std::uint32_t>(reader_lists_.size());
            reader_lists_.emplace_back();
        }
        reader_lists_[list].push_back(formula);
        r->more = list + 1;
        return;
    }
    std::vector<CellKey>& readers = reader_lists_[r->more - 1];
    const auto at = std::lower_bound(readers.begin(), readers.end(), formula);
    if (at == readers.end() || *at != formula) readers.insert(at, formula);
}

void DependencyIndex::remove_reader(const CellKey& cell, const CellKey& formula) {
    Readers* r = cell_dependents_.find(cell);
    if (r == nullptr) return;
    if (r->more == 0) {
        if (r->first == formula) cell_dependents_.erase(cell);
        return;
    }
    std::vector<CellKey>& readers = reader_lists_[r->more - 1];
    if (r->first == formula) {
        r->first = readers.back();
        readers.pop_back();
    } else {
        const auto at = std::lower_bound(readers.begin(), readers.end(), formula);
        if (at == readers.end() || *at != formula) return;
        readers.erase(at);
    }
    if (readers.empty()) {
        std::vector<CellKey>().swap(readers);
        free_lists_.push_back(r->more - 1);
        r->more = 0;
    }
}

template <class F>
void DependencyIndex::for_each_reader(const CellKey& cell, F&& fn) const {
    const Readers* r = cell_dependents_.find(cell);
    if (r == nullptr) return;
    fn(r->first);
    if (r->more != 0)
        for (const CellKey& k : reader_lists_[r->more - 1]) fn(k);
}

void DependencyIndex::index_formula(const CellKey& cell, std::span<const Area> areas, bool is_volatile) {
    unindex_formula(cell);
    file_new(cell, areas, is_volatile);
}

DependencyIndex::FormulaRecord DependencyIndex::make_record(const CellKey& cell, std::span<const Area> areas,
                                                            bool is_volatile) {
    FormulaRecord rec;
    rec.count = static_cast<std::uint32_t>(areas.size()) | (is_volatile ? kVolatileBit : 0);
    const bool fit = std::all_of(areas.begin(), areas.end(), [](const Area& a) { return PackedArea::fits(a); });
    if (areas.size() == 1 && fit) {
        rec.first = PackedArea::pack(areas[0]);
        rec.count |= kInlineBit;
    } else if (fit) {
        rec.pool = static_cast<std::uint32_t>(area_pool_.size());
        for (const Area& a : areas) area_pool_.push_back(PackedArea::pack(a));
    } else {
        rec.pool = static_cast<std::uint32_t>(odd_pool_.size());
        rec.count |= kOddPoolBit;
        odd_pool_.insert(odd_pool_.end(), areas.begin(), areas.end());
    }
    if (is_volatile) volatile_.insert(cell);
    return rec;
}

// Files (`add`) or withdraws the areas that are not single cells: one span
// per column of a narrow area, one entry per sheet for a wide one.
void DependencyIndex::change_ranges(const CellKey& cell, std::span<const Area> areas, bool add) {
    const auto apply = [add](auto& table, const auto& key, const IntervalEntry& entry) {
        if (add) {
            table[key].add(entry);
            return true;
        }
        const auto it = table.find(key);
        if (it == table.end()) return false;
        it->second.remove(entry);
        return true;
    };
    for (const Area& a : areas) {
        if (a.is_cell()) continue;
        if (is_wide(a)) {
            if (apply(wide_intervals_, a.sheet, {a.start_row, a.end_row, a.start_col, a.end_col, cell}) &&
                (dirty_sheets_.empty() || dirty_sheets_.back() != a.sheet))
                dirty_sheets_.push_back(a.sheet);
            continue;
        }
        for (std::uint32_t c = a.start_col; c <= a.end_col; ++c) {
            const ColumnKey key{a.sheet, c};
            if (apply(column_intervals_, key, {a.start_row, a.end_row, 0, 0, cell}) &&
                (dirty_columns_.empty() || dirty_columns_.back() != key))
                dirty_columns_.push_back(key);
        }
    }
}

void DependencyIndex::file_new(const CellKey& cell, std::span<const Area> areas, bool is_volatile) {
    for (const Area& a : areas)
        if (a.is_cell()) add_reader({a.sheet, a.start_row, a.start_col}, cell);
    change_ranges(cell, areas, true);
    formulas_.insert_or_assign(cell, make_record(cell, areas, is_volatile));
}

namespace {

// Read cells as laid down: sheet << 34 | row << 14 | col, which orders like
// CellKey.
constexpr unsigned kPackedRowShift = 14;
constexpr unsigned kPackedSheetShift = 34;
constexpr std::uint64_t kPackedColMask = (std::uint64_t{1} << kPackedRowShift) - 1;
constexpr std::uint64_t kPackedRowMask = (std::uint64_t{1} << (kPackedSheetShift - kPackedRowShift)) - 1;

// A formula's read cells are checked for repeats one by one up to this many.
constexpr std::size_t kRepeatScan = 32;

// An offset read by at least one in this many of all single-cell reads is
// answered without pairs (if it fits the rows of offsets).
constexpr std::uint64_t kOffsetShare = 64;

// Arrays sized ahead are cut to size only when that frees a noticeable part
// (the copy costs more than a few spare slots).
template <class T>
void shrink_if_loose(std::vector<T>& v) {
    if (v.capacity() - v.size() > v.size() / 16) v.shrink_to_fit();
}

bool packs(const CellKey& k) noexcept {
    return k.sheet < (std::uint64_t{1} << 30) && k.row <= kPackedRowMask && k.col <= kPackedColMask;
}
std::uint64_t pack(const CellKey& k) noexcept {
    return (k.sheet << kPackedSheetShift) | (std::uint64_t(k.row) << kPackedRowShift) | k.col;
}
CellKey unpack(std::uint64_t p) noexcept {
    return {p >> kPackedSheetShift, static_cast<std::uint32_t>((p >> kPackedRowShift) & kPackedRowMask),
            static_cast<std::uint32_t>(p & kPackedColMask)};
}

// The first packed cell of row `row` of `sheet` (the sheet packs), or the
// end of the sheet when the row is past what packs.
std::uint64_t packed_row_start(std::uint64_t sheet, std::uint64_t row) noexcept {
    return (sheet << kPackedSheetShift) + (std::min<std::uint64_t>(row, kPackedRowMask + 1) << kPackedRowShift);
}

}  // namespace

CellKey DependencyIndex::base_key(std::size_t i) const noexcept { return unpack(base_keys_[i]); }

[[gnu::always_inline]] inline Area DependencyIndex::apply(const ShapeArea& s, const CellKey& cell) noexcept {
    const auto at = [](std::uint32_t v, bool rel, std::uint32_t origin) { return rel ? v + origin : v; };
    return {at(s.start_row, s.relative & kRelStartRow, cell.row), at(s.start_col, s.relative & kRelStartCol, cell.col),
            at(s.end_row, s.relative & kRelEndRow, cell.row), at(s.end_col, s.relative & kRelEndCol, cell.col),
            (s.relative & kRelSheet) ? cell.sheet : s.sheet};
}

// Also false when a coordinate read does not pack (rows and columns of
// ranges too, and any sheet: never so for the areas of references, and a
// formula refused here only goes the longer way). A whole area is compared
// at a time, without branches.
[[gnu::always_inline]] inline bool DependencyIndex::shape_matches(std::uint32_t shape, const CellKey& cell,
                                                                   std::span<const Area> areas,
                                                                   bool is_volatile) const noexcept {
    const Shape& s = shapes_[shape];
    if ((s.count & ~kRangesBit) != (static_cast<std::uint32_t>(areas.size()) | (is_volatile ? kVolatileBit : 0)))
        return false;
    const AreaTest* t = area_tests_.data() + s.first;
    const Coords origin{cell.row, cell.col, cell.row, cell.col};
    constexpr auto kRowOut = static_cast<std::uint32_t>(~kPackedRowMask);
    constexpr auto kColOut = static_cast<std::uint32_t>(~kPackedColMask);
    constexpr Coords kOutside{kRowOut, kColOut, kRowOut, kColOut};
    Coords diff{};
    std::uint64_t sheet_diff = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        static_assert(offsetof(Area, start_row) == 0 && offsetof(Area, start_col) == 4 &&
                      offsetof(Area, end_row) == 8 && offsetof(Area, end_col) == 12);
        Coords at;
        std::memcpy(&at, &areas[i], sizeof at);
        diff |= (at ^ (t[i].base + (origin & t[i].moves))) | (at & kOutside);
        sheet_diff |= (areas[i].sheet ^ ((cell.sheet & t[i].sheet_moves) | t[i].sheet)) | (areas[i].sheet >> 30);
    }
    return (diff[0] | diff[1] | diff[2] | diff[3] | sheet_diff) == 0;
}

// The formulas of a column mostly repeat the shape of the one above: that
// shape (the hint of the column) is tried first, then the last shape laid
// down. A new shape takes each coordinate relative when it moves with the
// formula from the hint's formula to this one, as it is when it stays.
std::uint32_t DependencyIndex::shape_for(const CellKey& cell, std::span<const Area> areas, bool is_volatile) {
    if (shape_hints_.empty()) shape_hints_.resize(kShapeHints);
    ShapeHint& hint = shape_hints_[cell.col % kShapeHints];
    const auto last = static_cast<std::uint32_t>(shapes_.size() - 1);
    if (!shapes_.empty() && last != hint.shape && shape_matches(last, cell, areas, is_volatile)) {
        hint = {last, cell};
        return last;
    }
    const Shape* before = nullptr;
    if (hint.shape != ~0u && (shapes_[hint.shape].count & kShapeCountMask) == areas.size())
        before = &shapes_[hint.shape];
    const auto first = static_cast<std::uint32_t>(shape_areas_.size());
    bool ranges = false;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        Area prev{};
        if (before != nullptr) prev = apply(shape_areas_[before->first + i], hint.cell);
        const bool same_sheet = before != nullptr && prev.sheet == a.sheet;
        // Relative unless the coordinate stayed put while the formula moved.
        const auto relative = [&](std::uint32_t v, std::uint32_t p, std::uint32_t origin, std::uint32_t p_origin) {
            return !(same_sheet && v == p && origin != p_origin);
        };
        ranges = ranges || !a.is_cell();
        ShapeArea s;
        if (a.sheet == cell.sheet) s.relative = kRelSheet; else s.sheet = static_cast<std::uint32_t>(a.sheet);
        s.start_row = a.start_row;
        s.end_row = a.end_row;
        s.start_col = a.start_col;
        s.end_col = a.end_col;
        // A relative coordinate is kept as its offset from the formula's cell.
        const auto offset = [&](std::uint32_t& field, std::uint32_t p, std::uint32_t origin, std::uint32_t p_origin,
                                std::uint32_t bit) {
            if (!relative(field, p, origin, p_origin)) return;
            s.relative |= bit;
            field -= origin;
        };
        offset(s.start_row, prev.start_row, cell.row, hint.cell.row, kRelStartRow);
        offset(s.end_row, prev.end_row, cell.row, hint.cell.row, kRelEndRow);
        offset(s.start_col, prev.start_col, cell.col, hint.cell.col, kRelStartCol);
        offset(s.end_col, prev.end_col, cell.col, hint.cell.col, kRelEndCol);
        shape_areas_.push_back(s);
        const auto moves = [&](std::uint32_t bit) { return (s.relative & bit) ? ~0u : 0u; };
        AreaTest test;
        test.base = Coords{s.start_row, s.start_col, s.end_row, s.end_col};
        test.moves = Coords{moves(kRelStartRow), moves(kRelStartCol), moves(kRelEndRow), moves(kRelEndCol)};
        test.sheet = (s.relative & kRelSheet) ? 0 : s.sheet;
        test.sheet_moves = (s.relative & kRelSheet) ? ~std::uint64_t{0} : 0;
        area_tests_.push_back(test);
    }
    shapes_.push_back({first, static_cast<std::uint32_t>(areas.size()) | (is_volatile ? kVolatileBit : 0) |
                                  (ranges ? kRangesBit : 0)});
    shape_uses_.push_back(0);
    hint = {static_cast<std::uint32_t>(shapes_.size() - 1), cell};
    return hint.shape;
}

std::span<const Area> DependencyIndex::base_areas(std::size_t i, std::vector<Area>& buf) const {
    const Shape& s = shapes_[base_shapes_[i]];
    const CellKey cell = base_key(i);
    buf.clear();
    for (std::uint32_t k = 0; k < (s.count & kShapeCountMask); ++k) buf.push_back(apply(shape_areas_[s.first + k], cell));
    return buf;
}

// add_base for a formula, not volatile, that matches its column's shape and
// reads single cells only (the commonest case), written where a rebuild
// files its formulas; false (nothing done) for any other.
[[gnu::always_inline]] inline bool DependencyIndex::add_base_by_hint(const CellKey& cell,
                                                                      std::span<const Area> areas) {
    if (shape_hints_.empty() || !packs(cell)) return false;
    ShapeHint& hint = shape_hints_[cell.col % kShapeHints];
    const std::uint32_t shape = hint.shape;
    if (shape == ~0u || (shapes_[shape].count & kRangesBit) || !shape_matches(shape, cell, areas, false) ||
        base_keys_.size() == base_keys_.capacity() || base_shapes_.size() == base_shapes_.capacity())
        return false;
    assert(base_keys_.empty() || base_key(base_keys_.size() - 1) < cell);
    hint.cell = cell;
    ++shape_uses_[shape];
    base_keys_.push_back(pack(cell));
    base_shapes_.push_back(shape);
    return true;
}

void DependencyIndex::add_base(const CellKey& cell, std::span<const Area> areas, bool is_volatile) {
    assert(base_keys_.empty() || base_key(base_keys_.size() - 1) < cell);
    // The hint of the column first, without a call (a shape's sheets fit
    // 32 bits, and the match checks that the cells read pack).
    std::uint32_t shape = ~0u;
    if (!shape_hints_.empty() && packs(cell)) {
        ShapeHint& hint = shape_hints_[cell.col % kShapeHints];
        if (hint.shape != ~0u && shape_matches(hint.shape, cell, areas, is_volatile)) {
            hint.cell = cell;
            shape = hint.shape;
        }
    }
    if (shape == ~0u) {
        // What does not pack is filed one by one, beside the arrays.
        const bool fits = packs(cell) && std::all_of(areas.begin(), areas.end(), [](const Area& a) {
                              return a.sheet <= 0xFFFF'FFFFu && (!a.is_cell() || packs({a.sheet, a.start_row, a.start_col}));
                          });
        if (!fits) {
            file_new(cell, areas, is_volatile);
            return;
        }
        shape = shape_for(cell, areas, is_volatile);
    }
    ++shape_uses_[shape];
    // Single cells are laid down at the end, from the shapes.
    if (shapes_[shape].count & kRangesBit)
        for (const Area& a : areas) {
            if (a.is_cell()) continue;
            if (is_wide(a)) {
                base_wide_.push_back({a.sheet, {a.start_row, a.end_row, a.start_col, a.end_col, cell}});
            } else {
                for (std::uint32_t c = a.start_col; c <= a.end_col; ++c)
                    base_columns_.push_back({{a.sheet, c}, {a.start_row, a.end_row, 0, 0, cell}});
            }
        }
    base_keys_.push_back(pack(cell));
    base_shapes_.push_back(shape);
    if (is_volatile) volatile_.insert(cell);
}

// Offsets read by at least one in kOffsetShare of all (formula, single
// cell) reads, most read first, go without pairs as long as they fit
// kMaxImplicit offsets in kMaxOffsetRows rows of offsets; every other read
// cell becomes a (cell, reader) pair, each formula's read cells once.
void DependencyIndex::choose_offsets(std::vector<std::pair<std::uint64_t, Offset>>& candidates) {
    // Most read first; equal counts by offset, whatever the table's order.
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& x, const auto& y) { return x.first != y.first ? x.first > y.first : x.second < y.second; });
    implicit_count_ = 0;
    offset_row_count_ = 0;
    // The column span each row of offsets would have: least and greatest.
    std::array<std::int32_t, kMaxOffsetRows> hi{};
    for (const auto& [n, o] : candidates) {
        if (implicit_count_ == kMaxImplicit) break;
        const auto col = static_cast<std::int32_t>(o.col);
        std::size_t g = 0;
        while (g < offset_row_count_ && offset_rows_[g].row != o.row) ++g;
        if (g == offset_row_count_) {
            if (g == kMaxOffsetRows) continue;
            offset_rows_[g] = OffsetRow{o.row, col, 0, {}};
            offset_rows_[g].bit.fill(-1);
            hi[g] = col;
            ++offset_row_count_;
        }
        OffsetRow& row = offset_rows_[g];
        const std::int32_t lo = std::min(row.col_lo, col), high = std::max(hi[g], col);
        if (std::int64_t{high} - lo >= kOffsetSpan) continue;
        // The table of bits moves when the least column offset does.
        if (lo < row.col_lo) {
            const std::int32_t shift = row.col_lo - lo;
            std::copy_backward(row.bit.begin(), row.bit.end() - shift, row.bit.end());
            std::fill(row.bit.begin(), row.bit.begin() + shift, std::int8_t{-1});
            row.col_lo = lo;
        }
        hi[g] = high;
        const auto k = static_cast<std::uint32_t>(implicit_count_++);
        implicit_[k] = o;
        row.bit[static_cast<std::size_t>(col - lo)] = static_cast<std::int8_t>(k);
        row.mask |= std::uint32_t{1} << k;
    }
}

void DependencyIndex::lay_down_reads() {
    // Reads per offset, an offset keyed as a cell of sheet 0.
    CellTable<std::uint64_t> counts;
    std::uint64_t total = 0;
    std::vector<Offset> seen;
    for (std::size_t sh = 0; sh < shapes_.size(); ++sh) {
        const Shape& shape = shapes_[sh];
        seen.clear();
        for (std::uint32_t k = 0; k < (shape.count & kShapeCountMask); ++k) {
            const ShapeArea& a = shape_areas_[shape.first + k];
            // A cell wherever the formula is (mixed coordinates are not
            // counted: the total only sets the bar).
            const std::uint32_t rows = a.relative & (kRelStartRow | kRelEndRow);
            const std::uint32_t cols = a.relative & (kRelStartCol | kRelEndCol);
            if (a.start_row != a.end_row || a.start_col != a.end_col || rows == kRelStartRow ||
                rows == kRelEndRow || cols == kRelStartCol || cols == kRelEndCol)
                continue;
            total += shape_uses_[sh];
            if (!reads_at_offset(a)) continue;
            const Offset o{a.start_row, a.start_col};
            if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
            seen.push_back(o);
            *counts.insert({0, o.row, o.col}, 0).first += shape_uses_[sh];
        }
    }
    std::vector<std::pair<std::uint64_t, Offset>> chosen;
    counts.for_each([&](const CellKey& k, const std::uint64_t& n) {
        if (n * kOffsetShare >= total) chosen.push_back({n, {k.row, k.col}});
    });
    choose_offsets(chosen);
    // 1 + the offset's number among the chosen, or 0.
    const auto chosen_offset = [&](const Offset& o) {
        for (std::size_t k = 0; k < implicit_count_; ++k)
            if (implicit_[k] == o) return static_cast<int>(k + 1);
        return 0;
    };
    // Which shapes read which chosen offset, and which areas of the shapes
    // are read cells that make pairs.
    shape_implicit_.assign(shapes_.size(), 0);
    std::vector<std::uint8_t> has_pairs(shapes_.size(), 0);
    std::vector<std::uint8_t> paired(shape_areas_.size(), 0);
    std::size_t pairs = 0;
    for (std::size_t sh = 0; sh < shapes_.size(); ++sh) {
        const Shape& shape = shapes_[sh];
        for (std::uint32_t k = 0; k < (shape.count & kShapeCountMask); ++k) {
            const ShapeArea& a = shape_areas_[shape.first + k];
            if (reads_at_offset(a))
                if (const int bit = chosen_offset({a.start_row, a.start_col})) {
                    shape_implicit_[sh] |= std::uint32_t{1} << (bit - 1);
                    continue;
                }
            paired[shape.first + k] = 1;
            has_pairs[sh] = 1;
            pairs += shape_uses_[sh];
        }
    }
    std::vector<std::uint32_t>().swap(shape_uses_);
    if (pairs == 0) return;
    edge_cells_.reserve(pairs);
    edge_readers_.reserve(pairs);
    for (std::size_t i = 0; i < base_keys_.size(); ++i) {
        const std::uint32_t sh = base_shapes_[i];
        if (!has_pairs[sh]) continue;
        const Shape& shape = shapes_[sh];
        const CellKey cell = base_key(i);
        const std::size_t first_edge = edge_cells_.size();
        for (std::uint32_t k = 0; k < (shape.count & kShapeCountMask); ++k) {
            if (!paired[shape.first + k]) continue;
            const Area a = apply(shape_areas_[shape.first + k], cell);
            if (!a.is_cell()) continue;
            const std::uint64_t packed = pack({a.sheet, a.start_row, a.start_col});
            // A formula's own read cells are few: a repeat is dropped here
            // (past kRepeatScan of them, by sorting them below).
            if (edge_cells_.size() - first_edge <= kRepeatScan &&
                std::find(edge_cells_.begin() + static_cast<std::ptrdiff_t>(first_edge), edge_cells_.end(), packed) !=
                    edge_cells_.end())
                continue;
            edge_cells_.push_back(packed);
            edge_readers_.push_back(static_cast<std::uint32_t>(i));
        }
        if (edge_cells_.size() - first_edge > kRepeatScan) {
            const auto from = edge_cells_.begin() + static_cast<std::ptrdiff_t>(first_edge);
            std::sort(from, edge_cells_.end());
            edge_cells_.erase(std::unique(from, edge_cells_.end()), edge_cells_.end());
            edge_readers_.resize(edge_cells_.size());
        }
    }
}

namespace {

// Sorts the range entries collected while laying down by key and entry and
// hands each key's run to its interval index as the rebuilt array (added to
// it, when formulas filed one by one already made it).
template <class Key, class Table>
void lay_down(std::vector<std::pair<Key, IntervalEntry>>& collected, Table& table) {
    if (!std::is_sorted(collected.begin(), collected.end())) std::sort(collected.begin(), collected.end());
    collected.erase(std::unique(collected.begin(), collected.end()), collected.end());
    for (std::size_t i = 0; i < collected.size();) {
        std::size_t j = i;
        std::vector<IntervalEntry> run;
        for (; j < collected.size() && collected[j].first == collected[i].first; ++j) run.push_back(collected[j].second);
        const auto [it, fresh] = table.try_emplace(collected[i].first);
        if (fresh) {
            it->second.assign_sorted(std::move(run));
        } else {
            for (const IntervalEntry& e : run) it->second.add(e);
        }
        i = j;
    }
    std::vector<std::pair<Key, IntervalEntry>>().swap(collected);
}

}  // namespace

bool DependencyIndex::count_read_cells() {
    struct Box {
        std::uint32_t r0 = ~0u, r1 = 0, c0 = ~0u, c1 = 0;
        std::size_t first = 0;  // the box's first counter
    };
    constexpr std::uint64_t kMaxSheets = 4096;
    std::vector<Box> boxes;
    // Runs of pairs on one sheet are measured without looking the box up.
    Box run;
    std::uint64_t run_sheet = ~std::uint64_t{0};
    const auto close_run = [&] {
        if (run_sheet == ~std::uint64_t{0}) return;
        if (run_sheet >= boxes.size()) boxes.resize(run_sheet + 1);
        Box& b = boxes[run_sheet];
        b.r0 = std::min(b.r0, run.r0);
        b.r1 = std::max(b.r1, run.r1);
        b.c0 = std::min(b.c0, run.c0);
        b.c1 = std::max(b.c1, run.c1);
    };
    for (const std::uint64_t p : edge_cells_) {
        const std::uint64_t sheet = p >> kPackedSheetShift;
        if (sheet != run_sheet) {
            if (sheet >= kMaxSheets) return false;
            close_run();
            run = Box{};
            run_sheet = sheet;
        }
        const auto row = static_cast<std::uint32_t>((p >> kPackedRowShift) & kPackedRowMask);
        const auto col = static_cast<std::uint32_t>(p & kPackedColMask);
        run.r0 = std::min(run.r0, row);
        run.r1 = std::max(run.r1, row);
        run.c0 = std::min(run.c0, col);
        run.c1 = std::max(run.c1, col);
    }
    close_run();
    std::size_t cells = 0;
    for (Box& b : boxes) {
        b.first = cells;
        if (b.r0 <= b.r1) cells += std::size_t(b.r1 - b.r0 + 1) * (b.c1 - b.c0 + 1);
    }
    if (cells > 4 * edge_cells_.size() + 65536) return false;
    const auto slot = [&](std::uint64_t p) {
        const CellKey k = unpack(p);
        const Box& b = boxes[k.sheet];
        return b.first + std::size_t(k.row - b.r0) * (b.c1 - b.c0 + 1) + (k.col - b.c0);
    };
    // Each cell's counter becomes the position of its first pair; the pairs
    // are dealt out in reader order, so every cell's readers come out
    // ascending.
    std::vector<std::uint32_t> counters(cells, 0);
    for (const std::uint64_t p : edge_cells_) ++counters[slot(p)];
    std::uint32_t next = 0;
    for (std::uint32_t& c : counters) next += std::exchange(c, next);
    read_cells_.resize(edge_cells_.size());
    read_readers_.resize(edge_cells_.size());
    for (std::size_t i = 0; i < edge_cells_.size(); ++i) {
        const std::uint32_t at = counters[slot(edge_cells_[i])]++;
        read_cells_[at] = edge_cells_[i];
        read_readers_[at] = edge_readers_[i];
    }
    return true;
}

// Orders the collected (read cell, reader) pairs by cell. A formula's pairs
// are unique, and the pairs come in reader order: already in order when
// every formula reads cells at or after those the formulas before it read (a
// chain down a column), in which case they are kept as they are; else
// counted into place when the read cells lie close together, and sorted only
// when neither holds.
void DependencyIndex::finish_base() {
    base_dead_.assign((base_keys_.size() + 63) / 64, 0);
    base_live_count_ = base_keys_.size();
    read_cells_.clear();
    read_readers_.clear();
    lay_down_reads();
    if (std::is_sorted(edge_cells_.begin(), edge_cells_.end())) {
        read_cells_.swap(edge_cells_);
        read_readers_.swap(edge_readers_);
    } else if (!count_read_cells()) {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs(edge_cells_.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {edge_cells_[i], edge_readers_[i]};
        std::sort(pairs.begin(), pairs.end());
        read_cells_.resize(pairs.size());
        read_readers_.resize(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) std::tie(read_cells_[i], read_readers_[i]) = pairs[i];
    }
    shrink_if_loose(read_cells_);
    shrink_if_loose(read_readers_);
    std::vector<std::uint64_t>().swap(edge_cells_);
    std::vector<std::uint32_t>().swap(edge_readers_);
    lay_down(base_columns_, column_intervals_);
    lay_down(base_wide_, wide_intervals_);
    shrink_if_loose(base_keys_);
    shrink_if_loose(base_shapes_);
    shape_areas_.shrink_to_fit();
    std::vector<AreaTest>().swap(area_tests_);
    shapes_.shrink_to_fit();
    std::vector<ShapeHint>().swap(shape_hints_);
}

void DependencyIndex::reserve_base(std::size_t formulas) {
    base_keys_.reserve(formulas);
    base_shapes_.reserve(formulas);
}

std::size_t DependencyIndex::base_find(const CellKey& cell) const noexcept {
    if (base_keys_.empty() || !packs(cell)) return npos;
    const std::uint64_t key = pack(cell);
    const auto it = std::lower_bound(base_keys_.begin(), base_keys_.end(), key);
    if (it == base_keys_.end() || *it != key) return npos;
    const auto i = static_cast<std::size_t>(it - base_keys_.begin());
    return base_live(i) ? i : npos;
}

std::size_t DependencyIndex::first_read(const CellKey& cell) const noexcept {
    if (read_cells_.empty() || !packs(cell)) return npos;
    const std::uint64_t key = pack(cell);
    const auto it = std::lower_bound(read_cells_.begin(), read_cells_.end(), key);
    if (it == read_cells_.end() || *it != key) return npos;
    return static_cast<std::size_t>(it - read_cells_.begin());
}

void DependencyIndex::unindex_formula(const CellKey& cell) {
    std::vector<Area> buf;
    if (const FormulaRecord* found = formulas_.find(cell)) {
        const FormulaRecord rec = *found;
        const std::span<const Area> areas = areas_of(rec, buf);
        for (const Area& a : areas)
            if (a.is_cell()) remove_reader({a.sheet, a.start_row, a.start_col}, cell);
        change_ranges(cell, areas, false);
        if (rec.count & kVolatileBit) volatile_.erase(cell);
        formulas_.erase(cell);
        if (!(rec.count & kInlineBit) && (rec.count & kCountMask) > 0) {
            pool_garbage_ += rec.count & kCountMask;
            if (pool_garbage_ > 4096 && pool_garbage_ * 2 > area_pool_.size() + odd_pool_.size()) compact_pool();
        }
        return;
    }
    const std::size_t base = base_find(cell);
    if (base == npos) return;
    // A formula of the arrays keeps its read-cell pairs; they are skipped
    // once it is marked dead.
    change_ranges(cell, base_areas(base, buf), false);
    if (shapes_[base_shapes_[base]].count & kVolatileBit) volatile_.erase(cell);
    base_dead_[base >> 6] |= std::uint64_t{1} << (base & 63);
    --base_live_count_;
}

// Moves the live area lists to a fresh pool once more than half of it is
// left over from withdrawn formulas.
void DependencyIndex::compact_pool() {
    std::vector<PackedArea> fresh;
    std::vector<Area> fresh_odd;
    const auto move_areas = [&](FormulaRecord& rec) {
        if ((rec.count & kInlineBit) || (rec.count & kCountMask) == 0) return;
        const std::uint32_t n = rec.count & kCountMask;
        if (rec.count & kOddPoolBit) {
            const auto at = static_cast<std::uint32_t>(fresh_odd.size());
            fresh_odd.insert(fresh_odd.end(), odd_pool_.begin() + rec.pool, odd_pool_.begin() + rec.pool + n);
            rec.pool = at;
        } else {
            const auto at = static_cast<std::uint32_t>(fresh.size());
            fresh.insert(fresh.end(), area_pool_.begin() + rec.pool, area_pool_.begin() + rec.pool + n);
            rec.pool = at;
        }
    };
    std::vector<CellKey> keys;
    formulas_.for_each([&](const CellKey& k, const FormulaRecord&) { keys.push_back(k); });
    for (const CellKey& k : keys) move_areas(*formulas_.find(k));
    area_pool_ = std::move(fresh);
    odd_pool_ = std::move(fresh_odd);
    pool_garbage_ = 0;
}

void DependencyIndex::rebuild_intervals() {
    std::sort(dirty_columns_.begin(), dirty_columns_.end());
    dirty_columns_.erase(std::unique(dirty_columns_.begin(), dirty_columns_.end()), dirty_columns_.end());
    for (const ColumnKey& key : dirty_columns_) {
        const auto it = column_intervals_.find(key);
        if (it != column_intervals_.end() && it->second.rebuild_if_needed() == IntervalIndex::Upkeep::Drop)
            column_intervals_.erase(it);
    }
    std::sort(dirty_sheets_.begin(), dirty_sheets_.end());
    dirty_sheets_.erase(std::unique(dirty_sheets_.begin(), dirty_sheets_.end()), dirty_sheets_.end());
    for (const std::uint64_t sheet : dirty_sheets_) {
        const auto it = wide_intervals_.find(sheet);
        if (it != wide_intervals_.end() && it->second.rebuild_if_needed() == IntervalIndex::Upkeep::Drop)
            wide_intervals_.erase(it);
    }
    dirty_columns_.clear();
    dirty_sheets_.clear();
}

// The arrays a rebuild lays down keep their room: the next rebuild of a
// workbook of about the same size writes into memory already mapped.
void DependencyIndex::clear() {
    std::vector<std::uint64_t> keys = std::move(base_keys_);
    std::vector<std::uint32_t> shapes = std::move(base_shapes_);
    *this = DependencyIndex();
    keys.clear();
    shapes.clear();
    base_keys_ = std::move(keys);
    base_shapes_ = std::move(shapes);
}

// -- Lookups ---------------------------------------------------------------------

bool DependencyIndex::is_formula(const CellKey& cell) const noexcept {
    return formulas_.find(cell) != nullptr || base_find(cell) != npos;
}

std::vector<CellKey> DependencyIndex::formula_cells() const {
    std::vector<CellKey> out = formulas_.sorted_keys();
    const std::size_t filed = out.size();
    out.reserve(filed + base_live_count_);
    for (std::size_t i = 0; i < base_keys_.size(); ++i)
        if (base_live(i)) out.push_back(base_key(i));
    std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(filed), out.end());
    return out;
}

std::vector<CellKey> DependencyIndex::formula_cells_in(std::uint64_t sheet, const RangeRef& range) const {
    const auto inside = [&](const CellKey& k) { return in_rect(k, sheet, range); };
    std::vector<CellKey> out;
    formulas_.for_each([&](const CellKey& k, const FormulaRecord&) {
        if (inside(k)) out.push_back(k);
    });
    for_each_base_in_rows(sheet, range.start.row, range.end.row, [&](std::size_t, const CellKey& k) {
        if (inside(k)) out.push_back(k);
    });
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Area> DependencyIndex::precedents_of(const CellKey& cell) const {
    std::vector<Area> buf;
    if (const FormulaRecord* rec = formulas_.find(cell)) {
        const std::span<const Area> areas = areas_of(*rec, buf);
        return {areas.begin(), areas.end()};
    }
    const std::size_t i = base_find(cell);
    if (i != npos) base_areas(i, buf);
    return buf;
}

// The arrays are entered at the first row.
template <class F>
void DependencyIndex::for_each_base_in_rows(std::uint64_t sheet, std::uint64_t first_row, std::uint64_t last_row,
                                            F&& fn) const {
    if (base_keys_.empty() || !packs({sheet, 0, 0}) || first_row > last_row) return;
    const std::uint64_t end = packed_row_start(sheet, last_row + 1);
    for (auto it = std::lower_bound(base_keys_.begin(), base_keys_.end(), packed_row_start(sheet, first_row));
         it != base_keys_.end() && *it < end; ++it) {
        const auto i = static_cast<std::size_t>(it - base_keys_.begin());
        if (base_live(i)) fn(i, unpack(*it));
    }
}

template <class F>
void DependencyIndex::for_each_offset_reader(const CellKey& cell, F&& fn) const {
    for_each_offset_reader_at(cell, npos, [&](std::size_t, const CellKey& k) { fn(k); });
}

// The first formula cell at or after `key`, searched outward from position
// `near` when it is one (the readers of a formula cell at an offset lie
// close to it in the arrays: a chain's next formula is the next position).
std::size_t DependencyIndex::base_lower_bound(std::uint64_t key, std::size_t near) const noexcept {
    const auto first = base_keys_.begin();
    const std::size_t n = base_keys_.size();
    if (near >= n) return static_cast<std::size_t>(std::lower_bound(first, base_keys_.end(), key) - first);
    std::size_t lo, hi;  // the answer lies in (lo, hi]
    if (base_keys_[near] < key) {
        std::size_t step = 1;
        lo = near;
        while (near + step < n && base_keys_[near + step] < key) {
            lo = near + step;
            step *= 2;
        }
        hi = std::min(near + step, n);
    } else {
        std::size_t step = 1;
        hi = near;
        while (step <= near && !(base_keys_[near - step] < key)) {
            hi = near - step;
            step *= 2;
        }
        if (step > near) return static_cast<std::size_t>(std::lower_bound(first, first + hi, key) - first);
        lo = near - step;
    }
    return static_cast<std::size_t>(std::lower_bound(first + lo + 1, first + hi, key) - first);
}

// A read cell at an offset packs (a formula whose read cells do not pack is
// filed one by one), so the formula cell is the read cell less the offset,
// worked out without wrapping. The formulas of one row of offsets lie in one
// row, within a span of columns: one search finds them all.
template <class F>
void DependencyIndex::for_each_offset_reader_at(const CellKey& cell, std::size_t near, F&& fn) const {
    if (offset_row_count_ == 0 || !packs(cell)) return;
    for (std::size_t g = 0; g < offset_row_count_; ++g) {
        const OffsetRow& o = offset_rows_[g];
        const std::int64_t row = std::int64_t{cell.row} - static_cast<std::int32_t>(o.row);
        const std::int64_t col_hi = std::int64_t{cell.col} - o.col_lo;
        const std::int64_t col_lo = std::max<std::int64_t>(0, col_hi - (kOffsetSpan - 1));
        if (row < 0 || row > std::int64_t(kPackedRowMask) || col_hi < 0) continue;
        const std::uint64_t row_key = pack({cell.sheet, static_cast<std::uint32_t>(row), 0});
        const std::uint64_t last = row_key + static_cast<std::uint64_t>(std::min<std::int64_t>(col_hi, kPackedColMask));
        for (std::size_t i = base_lower_bound(row_key + std::uint64_t(col_lo), near);
             i < base_keys_.size() && base_keys_[i] <= last; ++i) {
            const std::uint32_t reads = shape_implicit_[base_shapes_[i]] & o.mask;
            if (reads == 0 || !base_live(i)) continue;
            const auto at = static_cast<std::size_t>(col_hi - std::int64_t(base_keys_[i] & kPackedColMask));
            const std::int8_t bit = o.bit[at];
            if (bit >= 0 && ((reads >> bit) & 1)) fn(i, unpack(base_keys_[i]));
        }
    }
}

// The live readers, in the arrays, of the read cell whose first pair is at
// `first`.
template <class F>
void DependencyIndex::for_each_base_reader(std::size_t first, F&& fn) const {
    const std::uint64_t cell = read_cells_[first];
    for (std::size_t j = first; j < read_cells_.size() && read_cells_[j] == cell; ++j) {
        const std::uint32_t reader = read_readers_[j];
        if (base_live(reader)) fn(base_key(reader));
    }
}

// The readers of a cell that are not found at offsets: filed one by one, as
// pairs, and through the interval indexes.
template <class F>
void DependencyIndex::for_each_other_reader(const CellKey& cell, F&& fn) const {
    if (!cell_dependents_.empty()) for_each_reader(cell, fn);
    if (const std::size_t first = first_read(cell); first != npos) for_each_base_reader(first, fn);
    if (!column_intervals_.empty()) {
        const auto it = column_intervals_.find({cell.sheet, cell.col});
        if (it != column_intervals_.end())
            it->second.query(cell.row, cell.row, [&](const IntervalEntry& e) { fn(e.formula); });
    }
    if (!wide_intervals_.empty()) {
        const auto it = wide_intervals_.find(cell.sheet);
        if (it != wide_intervals_.end())
            it->second.query(cell.row, cell.row, [&](const IntervalEntry& e) {
                if (e.start_col <= cell.col && cell.col <= e.end_col) fn(e.formula);
            });
    }
}

void DependencyIndex::dependents_of_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                                         std::vector<CellKey>& out) const {
    const CellKey cell{sheet, row, col};
    const auto emit = [&](const CellKey& k) { out.push_back(k); };
    for_each_other_reader(cell, emit);
    for_each_offset_reader(cell, emit);
}

// Rectangles of more than this many cells find their single-cell readers by
// scanning the read cells instead of looking up every cell.
inline constexpr std::uint64_t kCellLookupLimit = 4096;

void DependencyIndex::dependents_of_range(std::uint64_t sheet, const RangeRef& range,
                                          std::vector<CellKey>& out) const {
    const auto inside = [&](const CellKey& k) { return in_rect(k, sheet, range); };
    const auto emit = [&](const CellKey& f) { out.push_back(f); };
    const std::uint64_t rows = std::uint64_t(range.end.row) - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t(range.end.col) - range.start.col + 1;
    // (Each side is checked first: the product of two sides of the whole
    // 2^32 space wraps.)
    if (rows > kCellLookupLimit || cols > kCellLookupLimit || rows * cols > kCellLookupLimit) {
        std::vector<CellKey> cells;
        cell_dependents_.for_each([&](const CellKey& k, const Readers&) {
            if (inside(k)) cells.push_back(k);
        });
        std::sort(cells.begin(), cells.end());
        for (const CellKey& k : cells) for_each_reader(k, emit);
        // The read cells of the arrays are sorted: only the rectangle's rows
        // are walked, each cell's pairs at once.
        if (packs({sheet, 0, 0})) {
            const std::uint64_t end = packed_row_start(sheet, std::uint64_t(range.end.row) + 1);
            std::size_t j = static_cast<std::size_t>(
                std::lower_bound(read_cells_.begin(), read_cells_.end(), packed_row_start(sheet, range.start.row)) -
                read_cells_.begin());
            while (j < read_cells_.size() && read_cells_[j] < end) {
                const std::uint64_t cell = read_cells_[j];
                if (inside(unpack(cell))) {
                    for_each_base_reader(j, emit);
                }
                while (j < read_cells_.size() && read_cells_[j] == cell) ++j;
            }
        }
        // The formulas reading at an offset lie in the rectangle moved back
        // by it; its rows may wrap around.
        for (std::size_t g = 0; g < offset_row_count_; ++g) {
            const OffsetRow& o = offset_rows_[g];
            const auto reads_inside = [&](std::size_t i, const CellKey& f) {
                for (std::uint32_t reads = shape_implicit_[base_shapes_[i]] & o.mask; reads != 0;
                     reads &= reads - 1) {
                    const Offset at = implicit_[static_cast<std::size_t>(std::countr_zero(reads))];
                    if (in_rect({f.sheet, f.row + at.row, f.col + at.col}, sheet, range)) {
                        out.push_back(f);
                        return;
                    }
                }
            };
            const std::uint32_t lo = range.start.row - o.row, hi = range.end.row - o.row;
            if (lo <= hi) {
                for_each_base_in_rows(sheet, lo, hi, reads_inside);
            } else {
                for_each_base_in_rows(sheet, 0, hi, reads_inside);
                for_each_base_in_rows(sheet, lo, ~std::uint32_t{0}, reads_inside);
            }
        }
    } else {
        for (std::uint32_t r = range.start.row; r <= range.end.row; ++r)
            for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
                const CellKey cell{sheet, r, c};
                if (!cell_dependents_.empty()) for_each_reader(cell, emit);
                if (const std::size_t first = first_read(cell); first != npos) for_each_base_reader(first, emit);
                for_each_offset_reader(cell, emit);
            }
    }
    // The ordered column table is entered at the rectangle's first column,
    // so only the columns that hold entries are visited.
    for (auto it = column_intervals_.lower_bound({sheet, range.start.col});
         it != column_intervals_.end() && it->first.first == sheet && it->first.second <= range.end.col; ++it)
        it->second.query(range.start.row, range.end.row, [&](const IntervalEntry& e) { out.push_back(e.formula); });
    const auto wide = wide_intervals_.find(sheet);
    if (wide != wide_intervals_.end())
        wide->second.query(range.start.row, range.end.row, [&](const IntervalEntry& e) {
            if (e.start_col <= range.end.col && e.end_col >= range.start.col) out.push_back(e.formula);
        });
}

// Visited cells go in a hash set, and once the closure has grown large the
// live formula cells of the arrays go in a bit per position instead (a
// million formulas take 128 KB of bits, not worth clearing for a few cells).
// The readers at offsets of a formula cell of the arrays are searched from
// its own position.
std::vector<CellKey> DependencyIndex::dependency_closure(std::span<const CellKey> seeds) const {
    CellSet visited;
    std::vector<std::uint64_t> seen_base;  // empty until the closure is large
    const std::size_t bits_from = base_keys_.size() / 1024 + 64;
    struct Queued {
        CellKey cell;
        std::size_t base;  // its position in the arrays, or npos
    };
    std::vector<Queued> queue;  // every visited cell, in the order found
    std::vector<CellKey> found;
    const auto visit_base = [&](std::size_t i, const CellKey& k) {
        if (seen_base.empty()) {
            if (!visited.insert(k).second) return;
            queue.push_back({k, i});
            if (queue.size() < bits_from) return;
            seen_base.assign((base_keys_.size() + 63) / 64, 0);
            for (const Queued& q : queue)
                if (q.base != npos) seen_base[q.base >> 6] |= std::uint64_t{1} << (q.base & 63);
            return;
        }
        std::uint64_t& word = seen_base[i >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (i & 63);
        if (word & bit) return;
        word |= bit;
        queue.push_back({k, i});
    };
    const auto visit = [&](const CellKey& k) {
        if (const std::size_t i = base_find(k); i != npos) {
            visit_base(i, k);
        } else if (visited.insert(k).second) {
            queue.push_back({k, npos});
        }
    };
    // (Readers are gathered before they are visited: a visit grows the queue.)
    const auto readers = [&](const CellKey& cell, std::size_t near) {
        found.clear();
        for_each_other_reader(cell, [&](const CellKey& k) { found.push_back(k); });
        for (const CellKey& k : found) visit(k);
        for_each_offset_reader_at(cell, near, visit_base);
    };
    for (const CellKey& seed : seeds) {
        if (is_formula(seed)) visit(seed);
        readers(seed, npos);
    }
    if (!volatile_.empty())
        for (const CellKey& k : volatile_.sorted_keys()) visit(k);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Queued q = queue[head];
        readers(q.cell, q.base);
    }
    std::vector<CellKey> out;
    out.reserve(queue.size());
    for (const Queued& q : queue) out.push_back(q.cell);
    if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
    return out;
}

std::size_t DependencyIndex::bytes() const noexcept {
    std::size_t n = sizeof(*this) + formulas_.bytes() + cell_dependents_.bytes() + volatile_.bytes() +
                    area_pool_.capacity() * sizeof(PackedArea) +
                    odd_pool_.capacity() * sizeof(Area) + reader_lists_.capacity() * sizeof(std::vector<CellKey>) +
                    free_lists_.capacity() * sizeof(std::uint32_t) + dirty_columns_.capacity() * sizeof(ColumnKey) +
                    dirty_sheets_.capacity() * sizeof(std::uint64_t);
    n += (base_keys_.capacity() + base_dead_.capacity() + read_cells_.capacity() + edge_cells_.capacity()) *
             sizeof(std::uint64_t) +
         (base_shapes_.capacity() + read_readers_.capacity() + edge_readers_.capacity()) * sizeof(std::uint32_t) +
         shape_areas_.capacity() * sizeof(ShapeArea) + shapes_.capacity() * sizeof(Shape) +
         shape_hints_.capacity() * sizeof(ShapeHint) + area_tests_.capacity() * sizeof(AreaTest) +
         shape_implicit_.capacity() * sizeof(std::uint32_t) +
         shape_uses_.capacity() * sizeof(std::uint32_t);
    for (const std::vector<CellKey>& l : reader_lists_) n += l.capacity() * sizeof(CellKey);
    // A map node: the value and about four words of links and colour.
    for (const auto& [key, index] : column_intervals_) n += index.bytes() + sizeof(key) + 32;
    for (const auto& [key, index] : wide_intervals_) n += index.bytes() + sizeof(key) + 32;
    return n;
}

const IntervalIndex* DependencyIndex::column_index(std::uint64_t sheet, std::uint32_t col) const noexcept {
    const auto it = column_intervals_.find({sheet, col});
    return it == column_intervals_.end() ? nullptr : &it->second;
}

const IntervalIndex* DependencyIndex::wide_index(std::uint64_t sheet) const noexcept {
    const auto it = wide_intervals_.find(sheet);
    return it == wide_intervals_.end() ? nullptr : &it->second;
}

// -- Rebuilding from a workbook ----------------------------------------------------

namespace {

// Strongly connected components of a graph given as sorted edge lists, by
// Tarjan's algorithm with an explicit stack; component[v] numbers them.
std::vector<std::uint32_t> strong_components(const std::vector<std::vector<std::uint32_t>>& edges) {
    constexpr std::uint32_t kUnseen = ~0u;
    const auto n = static_cast<std::uint32_t>(edges.size());
    std::vector<std::uint32_t> order(n, kUnseen), low(n, 0), component(n, kUnseen);
    std::vector<std::uint32_t> stack;
    struct Frame {
        std::uint32_t v;
        std::uint32_t next_edge;
    };
    std::vector<Frame> calls;
    std::uint32_t counter = 0, components = 0;
    for (std::uint32_t root = 0; root < n; ++root) {
        if (order[root] != kUnseen) continue;
        calls.push_back({root, 0});
        order[root] = low[root] = counter++;
        stack.push_back(root);
        while (!calls.empty()) {
            Frame& f = calls.back();
            const std::uint32_t v = f.v;
            if (f.next_edge < edges[v].size()) {
                const std::uint32_t w = edges[v][f.next_edge++];
                if (order[w] == kUnseen) {
                    order[w] = low[w] = counter++;
                    stack.push_back(w);
                    calls.push_back({w, 0});
                } else if (component[w] == kUnseen) {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            if (low[v] == order[v]) {
                std::uint32_t w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    component[w] = components;
                } while (w != v);
                ++components;
            }
            calls.pop_back();
            if (!calls.empty()) low[calls.back().v] = std::min(low[calls.back().v], low[v]);
        }
    }
    return component;
}

bool shows_circ(const Value& v) noexcept { return v.is_error() && v.as_error() == ErrorKind::Circ; }

// Starts loading a tree's block (its header and first nodes). A tree handle
// is one pointer to its block.
void prefetch_tree(const formula::Expr& tree) noexcept {
    static_assert(sizeof(formula::Expr) == sizeof(void*));
    const char* block = *reinterpret_cast<const char* const*>(&tree);
    __builtin_prefetch(block);
    __builtin_prefetch(block + 64);
}

}  // namespace

void rebuild_dependencies(DependencyIndex& index, std::vector<CellKey>& circular, const model::Workbook& workbook) {
    const SheetList sheets = workbook.sheets;
    index.clear();
    // Formulas go through a pipeline: the walk names a formula's record to
    // the memory system, kTreeAhead formulas later its tree, kWorkAhead
    // formulas later it is collected and filed; so the memory behind one
    // formula loads while others are worked on (a million formulas, each
    // behind two pointers, would otherwise wait on memory one by one).
    struct Pending {
        CellKey key;
        const model::Cell* cell;
    };
    constexpr std::size_t kRing = 64;
    constexpr std::size_t kTreeAhead = 12;
    constexpr std::size_t kWorkAhead = 24;
    static_assert(kTreeAhead < kWorkAhead && kWorkAhead < kRing);
    std::array<Pending, kRing> ring{};
    std::size_t pushed = 0, done = 0;
    RefCollector collector;
    std::vector<CellKey> candidates;
    const auto name_tree = [&](std::size_t i) {
        const model::Formula& f = *ring[i % kRing].cell->formula;
        if (f.parsed_tree) prefetch_tree(*f.parsed_tree);
    };
    const auto file = [&](const Pending& p) {
        const model::Formula& f = *p.cell->formula;
        if (f.parsed_tree)
            if (const auto plain = collector.collect_plain(*f.parsed_tree, p.key.sheet)) {
                if (!index.add_base_by_hint(p.key, *plain)) index.add_base(p.key, *plain, false);
                if (shows_circ(p.cell->value)) candidates.push_back(p.key);
                return;
            }
        const CollectedRefs* refs = nullptr;
        if (f.parsed_tree) {
            refs = &collector.collect(*f.parsed_tree, p.key.sheet, sheets);
        } else if (auto tree = formula::parse_formula(f.text)) {
            refs = &collector.collect(*tree, p.key.sheet, sheets);
        }
        if (refs == nullptr) return;  // a text that does not parse is not filed
        index.add_base(p.key, refs->areas, refs->is_volatile);
        if (shows_circ(p.cell->value)) candidates.push_back(p.key);
    };
    // Room for as many formulas as there are stored cells.
    std::size_t stored = 0;
    for (const model::SheetPtr& sheet : workbook.sheets) stored += sheet->cells.len();
    index.reserve_base(stored);
    // Every stored cell, those a file placed outside the grid included.
    const RangeRef everything{{0, 0}, {~0u, ~0u}};
    for (std::uint64_t s = 0; s < workbook.sheets.size(); ++s) {
        const model::Sheet& sheet = *workbook.sheets[s];
        for (const model::StoredCell& c : sheet.cells.range_iter(everything)) {
            if (!c.cell.has_formula()) continue;
            __builtin_prefetch(&*c.cell.formula);
            ring[pushed % kRing] = {{s, c.row, c.col}, &c.cell};
            if (pushed >= kTreeAhead) name_tree(pushed - kTreeAhead);
            ++pushed;
            if (pushed - done > kWorkAhead) file(ring[done++ % kRing]);
        }
    }
    for (std::size_t i = pushed > kTreeAhead ? pushed - kTreeAhead : 0; i < pushed; ++i) name_tree(i);
    while (done < pushed) file(ring[done++ % kRing]);
    index.finish_base();
    index.rebuild_intervals();

    if (workbook.calc.iterative || candidates.empty()) {
        circular.clear();
        return;
    }
    // The graph among the #CIRC! cells: an edge from each to the candidates
    // that read it.
    CellTable<std::uint32_t> number(candidates.size());
    for (std::uint32_t i = 0; i < candidates.size(); ++i) number.insert(candidates[i], i);
    std::vector<std::vector<std::uint32_t>> edges(candidates.size());
    std::vector<CellKey> found;
    for (std::uint32_t i = 0; i < candidates.size(); ++i) {
        found.clear();
        index.dependents_of_cell(candidates[i].sheet, candidates[i].row, candidates[i].col, found);
        for (const CellKey& k : found)
            if (const std::uint32_t* j = number.find(k)) edges[i].push_back(*j);
        std::sort(edges[i].begin(), edges[i].end());
        edges[i].erase(std::unique(edges[i].begin(), edges[i].end()), edges[i].end());
    }
    const std::vector<std::uint32_t> component = strong_components(edges);
    std::vector<std::uint32_t> members(candidates.size(), 0);
    for (const std::uint32_t c : component) ++members[c];
    const auto cyclic = [&](std::uint32_t i) {
        return members[component[i]] >= 2 || std::binary_search(edges[i].begin(), edges[i].end(), i);
    };
    std::vector<bool> reported(candidates.size(), false);
    std::vector<CellKey> result;
    for (const CellKey& old : circular) {
        const std::uint32_t* i = number.find(old);
        if (i == nullptr || !(cyclic(*i) || index.is_volatile(old))) continue;
        result.push_back(old);
        reported[component[*i]] = true;
    }
    // Candidates were gathered sheet by sheet in row order: CellKey order.
    for (std::uint32_t i = 0; i < candidates.size(); ++i) {
        if (!cyclic(i) || reported[component[i]]) continue;
        result.push_back(candidates[i]);
        reported[component[i]] = true;
    }
    circular = std::move(result);
}

}  // namespace calvix::calc
