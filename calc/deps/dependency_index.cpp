// calc/deps/dependency_index.cpp — DependencyIndex: filing formulas under what they
// read, and the lookups (formula cells, precedents, dependents of a cell or a
// range, the closure of a set of changed cells). The packed base lives in
// dependency_base.cpp, the rebuild from a workbook in dependency_rebuild.cpp.
#include "calc/deps/dependency_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <utility>

#include "calc/deps/dependency_base.h"
#include "calc/deps/reference_collection.h"
#include "formula/parser.h"
#include "model/objects/shape.h"

namespace calvix::calc {

using namespace packing;

namespace {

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
        return std::tie(x.sheet, x.area.start_row, x.area.start_col, x.area.end_row,
                        x.area.end_col) < std::tie(y.sheet, y.area.start_row, y.area.start_col,
                                                   y.area.end_row, y.area.end_col);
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

std::span<const Area> DependencyIndex::areas_of(const FormulaRecord& rec,
                                                std::vector<Area>& buf) const {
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

void DependencyIndex::index_formula(const CellKey& cell, std::span<const Area> areas,
                                    bool is_volatile) {
    unindex_formula(cell);
    file_new(cell, areas, is_volatile);
}

DependencyIndex::FormulaRecord DependencyIndex::make_record(const CellKey& cell,
                                                            std::span<const Area> areas,
                                                            bool is_volatile) {
    FormulaRecord rec;
    rec.count = static_cast<std::uint32_t>(areas.size()) | (is_volatile ? kVolatileBit : 0);
    const bool fit =
        std::all_of(areas.begin(), areas.end(), [](const Area& a) { return PackedArea::fits(a); });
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
            if (apply(wide_intervals_, a.sheet,
                      {a.start_row, a.end_row, a.start_col, a.end_col, cell}) &&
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

std::vector<CellKey> DependencyIndex::formula_cells_in(std::uint64_t sheet,
                                                       const RangeRef& range) const {
    const auto inside = [&](const CellKey& k) { return in_rect(k, sheet, range); };
    std::vector<CellKey> out;
    formulas_.for_each([&](const CellKey& k, const FormulaRecord&) {
        if (inside(k)) out.push_back(k);
    });
    for_each_base_in_rows(sheet, range.start.row, range.end.row,
                          [&](std::size_t, const CellKey& k) {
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
void DependencyIndex::for_each_base_in_rows(std::uint64_t sheet, std::uint64_t first_row,
                                            std::uint64_t last_row, F&& fn) const {
    if (base_keys_.empty() || !packs({sheet, 0, 0}) || first_row > last_row) return;
    const std::uint64_t end = packed_row_start(sheet, last_row + 1);
    for (auto it = base_keys_.begin() +
                   static_cast<std::ptrdiff_t>(base_position(packed_row_start(sheet, first_row)));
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
    if (near >= n) return base_position(key);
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
        if (step > near)
            return static_cast<std::size_t>(std::lower_bound(first, first + hi, key) - first);
        lo = near - step;
    }
    return static_cast<std::size_t>(std::lower_bound(first + lo + 1, first + hi, key) - first);
}

// A read cell at an offset packs (a formula whose read cells do not pack is
// filed one by one), so the formula cell is the read cell less the offset,
// worked out without wrapping. The formulas of one row of offsets lie in one
// row, within a span of columns: one search finds them all.
template <class F>
void DependencyIndex::for_each_offset_reader_at(const CellKey& cell, std::size_t near,
                                                F&& fn) const {
    if (offset_row_count_ == 0 || !packs(cell)) return;
    for (std::size_t g = 0; g < offset_row_count_; ++g) {
        const OffsetRow& o = offset_rows_[g];
        const std::int64_t row = std::int64_t{cell.row} - static_cast<std::int32_t>(o.row);
        const std::int64_t col_hi = std::int64_t{cell.col} - o.col_lo;
        const std::int64_t col_lo = std::max<std::int64_t>(0, col_hi - (kOffsetSpan - 1));
        if (row < 0 || row > std::int64_t(kPackedRowMask) || col_hi < 0) continue;
        const std::uint64_t row_key = pack({cell.sheet, static_cast<std::uint32_t>(row), 0});
        const std::uint64_t last =
            row_key + static_cast<std::uint64_t>(std::min<std::int64_t>(col_hi, kPackedColMask));
        for (std::size_t i = base_lower_bound(row_key + std::uint64_t(col_lo), near);
             i < base_keys_.size() && base_keys_[i] <= last; ++i) {
            const std::uint32_t reads = shape_implicit_[base_shapes_[i]] & o.mask;
            if (reads == 0 || !base_live(i)) continue;
            const auto at =
                static_cast<std::size_t>(col_hi - std::int64_t(base_keys_[i] & kPackedColMask));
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

// The formulas of a run are all in the arrays, a row apart in one column:
// with none withdrawn they are the run's cells, else each is looked up from
// where the one before was found.
template <class F>
void DependencyIndex::for_each_run_reader(const ColumnRun& run, std::uint32_t a, std::uint32_t b,
                                          F&& fn, RunsPassed* passed) const {
    const auto [from, to] = run.readers_of(a, b);
    if (!passed) {
        for_each_run_formula(run, from, to, fn);
        return;
    }
    passed->take(run, from, to,
                 [&](std::int64_t lo, std::int64_t hi) { for_each_run_formula(run, lo, hi, fn); });
}

template <class F>
void DependencyIndex::for_each_run_formula(const ColumnRun& run, std::int64_t from, std::int64_t to,
                                           F&& fn) const {
    if (from > to) return;
    const CellKey first = unpack(run.first);
    const bool all_live = base_live_count_ == base_keys_.size();
    std::size_t at = npos;
    for (std::int64_t k = from; k <= to; ++k) {
        const CellKey f{first.sheet, first.row + static_cast<std::uint32_t>(k), first.col};
        if (!all_live) {
            at = base_lower_bound(pack(f), at);
            assert(at < base_keys_.size() && base_keys_[at] == pack(f) &&
                   "a formula of a run is in the arrays");
            if (!base_live(at)) continue;
        }
        fn(f);
    }
}

// The readers of a cell that are not found at offsets: filed one by one, as
// pairs, through the interval indexes and through the runs.
template <class F>
void DependencyIndex::for_each_other_reader(const CellKey& cell, F&& fn, RunsPassed* passed) const {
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
    if (!column_runs_.empty()) {
        const auto it = column_runs_.find({cell.sheet, cell.col});
        if (it != column_runs_.end())
            it->second.query(cell.row, cell.row, [&](const ColumnRun& run) {
                for_each_run_reader(run, cell.row, cell.row, fn, passed);
            });
    }
    if (!wide_runs_.empty()) {
        const auto it = wide_runs_.find(cell.sheet);
        if (it != wide_runs_.end())
            it->second.query(cell.row, cell.row, [&](const WideRun& run) {
                if (run.start_col <= cell.col && cell.col <= run.end_col)
                    for_each_run_reader(run.rows, cell.row, cell.row, fn, passed);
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
                std::lower_bound(read_cells_.begin(), read_cells_.end(),
                                 packed_row_start(sheet, range.start.row)) -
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
        // 64-bit counters: a rectangle ending on the last row or column of
        // the 2^32 space would wrap a 32-bit one back to 0 and never end.
        for (std::uint64_t r = range.start.row; r <= range.end.row; ++r)
            for (std::uint64_t c = range.start.col; c <= range.end.col; ++c) {
                const CellKey cell{sheet, static_cast<std::uint32_t>(r),
                                   static_cast<std::uint32_t>(c)};
                if (!cell_dependents_.empty()) for_each_reader(cell, emit);
                if (const std::size_t first = first_read(cell); first != npos)
                    for_each_base_reader(first, emit);
                for_each_offset_reader(cell, emit);
            }
    }
    // The ordered column table is entered at the rectangle's first column,
    // so only the columns that hold entries are visited.
    for (auto it = column_intervals_.lower_bound({sheet, range.start.col});
         it != column_intervals_.end() && it->first.first == sheet &&
         it->first.second <= range.end.col;
         ++it)
        it->second.query(range.start.row, range.end.row,
                         [&](const IntervalEntry& e) { out.push_back(e.formula); });
    const auto wide = wide_intervals_.find(sheet);
    if (wide != wide_intervals_.end())
        wide->second.query(range.start.row, range.end.row, [&](const IntervalEntry& e) {
            if (e.start_col <= range.end.col && e.end_col >= range.start.col)
                out.push_back(e.formula);
        });
    const std::uint32_t a = range.start.row, b = range.end.row;
    for (auto it = column_runs_.lower_bound({sheet, range.start.col});
         it != column_runs_.end() && it->first.first == sheet && it->first.second <= range.end.col;
         ++it)
        it->second.query(a, b, [&](const ColumnRun& run) { for_each_run_reader(run, a, b, emit); });
    const auto wide_run = wide_runs_.find(sheet);
    if (wide_run != wide_runs_.end())
        wide_run->second.query(a, b, [&](const WideRun& run) {
            if (run.start_col <= range.end.col && run.end_col >= range.start.col)
                for_each_run_reader(run.rows, a, b, emit);
        });
}

// Visited cells go in a hash set, and once the closure has grown large the
// live formula cells of the arrays go in a bit per position instead (a
// million formulas take 128 KB of bits, not worth clearing for a few cells).
// The readers at offsets of a formula cell of the arrays are searched from
// its own position.
std::vector<CellKey> DependencyIndex::dependency_closure(std::span<const CellKey> seeds) const {
    return dependency_closure(seeds, {});
}

std::vector<CellKey> DependencyIndex::dependency_closure(std::span<const CellKey> seeds,
                                                         std::span<const SheetRect> rects) const {
    CellSet visited;
    std::vector<std::uint64_t> seen_base;  // empty until the closure is large
    const std::size_t bits_from = base_keys_.size() / 1024 + 64;
    struct Queued {
        CellKey cell;
        std::size_t base;  // its position in the arrays, or npos
    };
    std::vector<Queued> queue;  // every visited cell, in the order found
    std::vector<CellKey> found;
    RunsPassed passed;  // what the runs gave already is visited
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
    // Readers come mostly in key order (a run's formulas row by row): each
    // is looked for in the arrays from where the one before was found.
    std::size_t near = npos;
    const auto visit = [&](const CellKey& k) {
        std::size_t i = npos;
        if (!base_keys_.empty() && packs(k)) {
            const std::uint64_t key = pack(k);
            const std::size_t at = base_lower_bound(key, near);
            if (at < base_keys_.size()) {
                near = at;
                if (base_keys_[at] == key && base_live(at)) i = at;
            }
        }
        if (i != npos) {
            visit_base(i, k);
        } else if (visited.insert(k).second) {
            queue.push_back({k, npos});
        }
    };
    // (Readers are gathered before they are visited: a visit grows the queue.)
    const auto readers = [&](const CellKey& cell, std::size_t near) {
        found.clear();
        for_each_other_reader(
            cell, [&](const CellKey& k) { found.push_back(k); }, &passed);
        for (const CellKey& k : found) visit(k);
        for_each_offset_reader_at(cell, near, visit_base);
    };
    const auto seed = [&](const CellKey& cell) {
        if (is_formula(cell)) visit(cell);
        readers(cell, npos);
    };
    for (const SheetRect& rect : rects) {
        const RangeRef& r = rect.range;
        const std::uint64_t rows = std::uint64_t(r.end.row) - r.start.row + 1;
        const std::uint64_t cols = std::uint64_t(r.end.col) - r.start.col + 1;
        if (rows <= kCellLookupLimit && cols <= kCellLookupLimit &&
            rows * cols <= kCellLookupLimit) {
            for (std::uint64_t row = r.start.row; row <= r.end.row; ++row)
                for (std::uint64_t col = r.start.col; col <= r.end.col; ++col)
                    seed(CellKey{rect.sheet, static_cast<std::uint32_t>(row),
                                 static_cast<std::uint32_t>(col)});
            continue;
        }
        for (const CellKey& k : formula_cells_in(rect.sheet, r)) visit(k);
        std::vector<CellKey> inside;
        dependents_of_range(rect.sheet, r, inside);
        for (const CellKey& k : inside) visit(k);
    }
    for (const CellKey& cell : seeds) seed(cell);
    if (!volatile_.empty())
        for (const CellKey& k : volatile_.sorted_keys()) visit(k);
    // Every queued cell is a filed formula, each once: once all of them are
    // queued nothing is left to find, and the readers of the rest are not
    // looked up (an edit that every formula reads, such as one in a column a
    // whole-column range of each formula reads, stops after the first few).
    const std::size_t all_formulas = formula_count();
    for (std::size_t head = 0; head < queue.size() && queue.size() != all_formulas; ++head) {
        const Queued q = queue[head];
        readers(q.cell, q.base);
    }
    std::vector<CellKey> out;
    out.reserve(queue.size());
    if (seen_base.empty()) {
        for (const Queued& q : queue) out.push_back(q.cell);
        if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
        return out;
    }
    // A large closure: its cells of the arrays come in key order from their
    // bits (the arrays are sorted by key), merged with the others, sorted
    // apart, instead of sorting them all.
    std::vector<CellKey> others;
    for (const Queued& q : queue)
        if (q.base == npos) others.push_back(q.cell);
    if (!std::is_sorted(others.begin(), others.end())) std::sort(others.begin(), others.end());
    auto other = others.begin();
    for (std::size_t w = 0; w < seen_base.size(); ++w) {
        for (std::uint64_t bits = seen_base[w]; bits != 0; bits &= bits - 1) {
            const CellKey k = base_key(w * 64 + std::size_t(std::countr_zero(bits)));
            for (; other != others.end() && *other < k; ++other) out.push_back(*other);
            out.push_back(k);
        }
    }
    out.insert(out.end(), other, others.end());
    return out;
}

std::size_t DependencyIndex::bytes() const noexcept {
    std::size_t n = sizeof(*this) + formulas_.bytes() + cell_dependents_.bytes() +
                    volatile_.bytes() + area_pool_.capacity() * sizeof(PackedArea) +
                    odd_pool_.capacity() * sizeof(Area) +
                    reader_lists_.capacity() * sizeof(std::vector<CellKey>) +
                    free_lists_.capacity() * sizeof(std::uint32_t) +
                    dirty_columns_.capacity() * sizeof(ColumnKey) +
                    dirty_sheets_.capacity() * sizeof(std::uint64_t);
    n += (base_keys_.capacity() + base_dead_.capacity() + base_sample_.capacity() +
          read_cells_.capacity() + edge_cells_.capacity()) *
             sizeof(std::uint64_t) +
         (base_shapes_.capacity() + read_readers_.capacity() + edge_readers_.capacity()) *
             sizeof(std::uint32_t) +
         shape_areas_.capacity() * sizeof(ShapeArea) + shapes_.capacity() * sizeof(Shape) +
         shape_hints_.capacity() * sizeof(ShapeHint) + area_tests_.capacity() * sizeof(AreaTest) +
         shape_implicit_.capacity() * sizeof(std::uint32_t) +
         shape_uses_.capacity() * sizeof(std::uint32_t);
    for (const std::vector<CellKey>& l : reader_lists_) n += l.capacity() * sizeof(CellKey);
    // A map node: the value and about four words of links and colour.
    for (const auto& [key, index] : column_intervals_) n += index.bytes() + sizeof(key) + 32;
    for (const auto& [key, index] : wide_intervals_) n += index.bytes() + sizeof(key) + 32;
    for (const auto& [key, index] : column_runs_) n += index.bytes() + sizeof(key) + 32;
    for (const auto& [key, index] : wide_runs_) n += index.bytes() + sizeof(key) + 32;
    n += open_runs_.capacity() * sizeof(OpenRun) +
         base_column_runs_.capacity() * sizeof(base_column_runs_[0]) +
         base_wide_runs_.capacity() * sizeof(base_wide_runs_[0]);
    return n;
}

const IntervalIndex* DependencyIndex::column_index(std::uint64_t sheet,
                                                   std::uint32_t col) const noexcept {
    const auto it = column_intervals_.find({sheet, col});
    return it == column_intervals_.end() ? nullptr : &it->second;
}

const IntervalIndex* DependencyIndex::wide_index(std::uint64_t sheet) const noexcept {
    const auto it = wide_intervals_.find(sheet);
    return it == wide_intervals_.end() ? nullptr : &it->second;
}

}  // namespace calvix::calc
