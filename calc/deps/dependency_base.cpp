// calc/deps/dependency_base.cpp — the dependency index's packed base: the formulas of
// a full rebuild filed as shapes with offsets, their read cells laid down in
// packed order, and their ranges filed by runs of copied-down formulas.
#include "calc/deps/dependency_base.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>

#include "calc/base/eval_thread.h"
#include "calc/deps/dependency_index.h"
#include "calc/deps/reference_collection.h"
#include "calc/deps/sorted_keys.h"
#include "formula/parser.h"
#include "model/objects/shape.h"
#include "model/objects/table.h"

namespace calvix::calc {

using namespace packing;

namespace {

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

}  // namespace

// The formulas of a column mostly repeat the shape of the one above: that
// shape (the hint of the column) is tried first, then the last shape laid
// down. A new shape takes each coordinate relative when it moves with the
// formula from the hint's formula to this one, as it is when it stays.
std::uint32_t DependencyIndex::shape_for(const CellKey& cell, std::span<const Area> areas,
                                         bool is_volatile) {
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
        const auto relative = [&](std::uint32_t v, std::uint32_t p, std::uint32_t origin,
                                  std::uint32_t p_origin) {
            return !(same_sheet && v == p && origin != p_origin);
        };
        ranges = ranges || !a.is_cell();
        ShapeArea s;
        if (a.sheet == cell.sheet)
            s.relative = kRelSheet;
        else
            s.sheet = static_cast<std::uint32_t>(a.sheet);
        s.start_row = a.start_row;
        s.end_row = a.end_row;
        s.start_col = a.start_col;
        s.end_col = a.end_col;
        // A relative coordinate is kept as its offset from the formula's cell.
        const auto offset = [&](std::uint32_t& field, std::uint32_t p, std::uint32_t origin,
                                std::uint32_t p_origin, std::uint32_t bit) {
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
        test.moves =
            Coords{moves(kRelStartRow), moves(kRelStartCol), moves(kRelEndRow), moves(kRelEndCol)};
        test.sheet = (s.relative & kRelSheet) ? 0 : s.sheet;
        test.sheet_moves = (s.relative & kRelSheet) ? ~std::uint64_t{0} : 0;
        area_tests_.push_back(test);
    }
    shapes_.push_back({first, static_cast<std::uint32_t>(areas.size()) |
                                  (is_volatile ? kVolatileBit : 0) | (ranges ? kRangesBit : 0)});
    shape_uses_.push_back(0);
    hint = {static_cast<std::uint32_t>(shapes_.size() - 1), cell};
    return hint.shape;
}

std::span<const Area> DependencyIndex::base_areas(std::size_t i, std::vector<Area>& buf) const {
    const Shape& s = shapes_[base_shapes_[i]];
    const CellKey cell = base_key(i);
    buf.clear();
    for (std::uint32_t k = 0; k < (s.count & kShapeCountMask); ++k)
        buf.push_back(apply(shape_areas_[s.first + k], cell));
    return buf;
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
                              return a.sheet <= 0xFFFF'FFFFu &&
                                     (!a.is_cell() || packs({a.sheet, a.start_row, a.start_col}));
                          });
        if (!fits) {
            file_new(cell, areas, is_volatile);
            return;
        }
        shape = shape_for(cell, areas, is_volatile);
    }
    ++shape_uses_[shape];
    // Single cells are laid down at the end, from the shapes; ranges by runs.
    if (shapes_[shape].count & kRangesBit) file_in_run(cell, shape, areas);
    base_keys_.push_back(pack(cell));
    base_shapes_.push_back(shape);
    if (is_volatile) volatile_.insert(cell);
}

// A formula joins the run of its column when it is the next row of the
// run's sheet and shares its shape, unless a moving row coordinate wraps
// from the formula before (it reads row 0, so the one before read row
// 2^32 - 1): a run's moving rows grow by one a formula. The cell
// packs (add_base files nothing else in the arrays), so its column is small.
void DependencyIndex::file_in_run(const CellKey& cell, std::uint32_t shape,
                                  std::span<const Area> areas) {
    if (open_runs_.size() <= cell.col) open_runs_.resize(std::size_t{cell.col} + 1);
    OpenRun& run = open_runs_[cell.col];
    if (run.count != 0 && run.sheet == cell.sheet && run.shape == shape &&
        run.first_row + run.count == cell.row) {
        const Shape& s = shapes_[shape];
        bool wraps = false;
        for (std::size_t k = 0; k < areas.size(); ++k) {
            const std::uint32_t moves = shape_areas_[s.first + k].relative;
            wraps = wraps || ((moves & kRelStartRow) && areas[k].start_row == 0) ||
                    ((moves & kRelEndRow) && areas[k].end_row == 0);
        }
        if (!wraps) {
            ++run.count;
            return;
        }
    }
    close_run(cell.col);
    run = {static_cast<std::uint32_t>(cell.sheet), shape, cell.row, 1};
}

// Each range of the shape is filed as the rows the run's first formula reads
// and which of them move. An area that is a single cell for every formula
// of the run (both rows move or neither) was laid down as read cells; one
// with a single moving row is a range for all but at most one formula, and
// the run files it whole: that formula is then found both as a reader of
// the cell and through the run, which lookups allow.
void DependencyIndex::close_run(std::uint32_t col) {
    OpenRun& run = open_runs_[col];
    if (run.count == 0) return;
    const CellKey first{run.sheet, run.first_row, col};
    const Shape& shape = shapes_[run.shape];
    for (std::uint32_t k = 0; k < (shape.count & kShapeCountMask); ++k) {
        const ShapeArea& s = shape_areas_[shape.first + k];
        const Area a = apply(s, first);
        const bool start_moves = (s.relative & kRelStartRow) != 0;
        const bool end_moves = (s.relative & kRelEndRow) != 0;
        if (a.is_cell() && start_moves == end_moves) continue;
        const ColumnRun rows{a.start_row, a.end_row, pack(first),
                             run.count | (start_moves ? ColumnRun::kMovesStart : 0) |
                                 (end_moves ? ColumnRun::kMovesEnd : 0)};
        if (is_wide(a)) {
            base_wide_runs_.push_back({a.sheet, {rows, a.start_col, a.end_col}});
        } else {
            for (std::uint32_t c = a.start_col; c <= a.end_col; ++c)
                base_column_runs_.push_back({{a.sheet, c}, rows});
        }
    }
    run.count = 0;
}

void DependencyIndex::close_runs() {
    for (std::size_t col = 0; col < open_runs_.size(); ++col)
        close_run(static_cast<std::uint32_t>(col));
    std::vector<OpenRun>().swap(open_runs_);
}

// Offsets read by at least one in kOffsetShare of all (formula, single
// cell) reads, most read first, go without pairs as long as they fit
// kMaxImplicit offsets in kMaxOffsetRows rows of offsets; every other read
// cell becomes a (cell, reader) pair, each formula's read cells once.
void DependencyIndex::choose_offsets(std::vector<std::pair<std::uint64_t, Offset>>& candidates) {
    // Most read first; equal counts by offset, whatever the table's order.
    std::sort(candidates.begin(), candidates.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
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
                std::find(edge_cells_.begin() + static_cast<std::ptrdiff_t>(first_edge),
                          edge_cells_.end(), packed) != edge_cells_.end())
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

// A rebuild's runs are dealt out on several threads only from this many:
// below it the threads cost more than they save.
constexpr std::size_t kDealOnThreadsFrom = 65'536;

// One key's runs (sorted, repeats allowed) laid down as its run index; a
// rebuild meets each key once, after clear.
template <class Entry>
void hand_over(RunIndex<Entry>& index, std::vector<Entry> list) {
    list.erase(std::unique(list.begin(), list.end()), list.end());
    index.assign_sorted(std::move(list));
}

template <class Key, class Entry, class Table>
void hand_over(const Key& key, std::vector<Entry> list, Table& table) {
    hand_over(table[key], std::move(list));
}

template <class Key, class Entry>
using RangeEntries = std::vector<std::pair<Key, Entry>>;

// The runs collected while laying down, in pieces: the index's own,
// then those of each part appended after it. Read in turn they are the
// entries of one array, which they are not copied into unless a sort of
// them all is needed.
template <class Key, class Entry>
class EntryPieces {
  public:
    EntryPieces(RangeEntries<Key, Entry>& first, std::vector<RangeEntries<Key, Entry>>& more)
        : first_(first), more_(more) {}

    std::size_t size() const noexcept {
        std::size_t n = first_.size();
        for (const RangeEntries<Key, Entry>& piece : more_) n += piece.size();
        return n;
    }
    // fn(i, entry) for every entry in turn, i counting from 0.
    template <class F>
    void for_each(F&& fn) const {
        for_each_in(0, size(), fn);
    }
    // fn(i, entry) for the entries from the lo-th to before the hi-th.
    template <class F>
    void for_each_in(std::size_t lo, std::size_t hi, F&& fn) const {
        std::size_t at = 0;  // the number of the piece's first entry
        const auto piece_part = [&](const RangeEntries<Key, Entry>& piece) {
            const std::size_t from = std::max(lo, at);
            const std::size_t to = std::min(hi, at + piece.size());
            for (std::size_t i = from; i < to; ++i) fn(i, piece[i - at]);
            at += piece.size();
        };
        piece_part(first_);
        for (const RangeEntries<Key, Entry>& piece : more_) {
            if (at >= hi) break;
            piece_part(piece);
        }
    }
    // Whether the entries read in turn are sorted.
    bool sorted() const {
        const std::pair<Key, Entry>* last = nullptr;
        const auto piece_sorted = [&](const RangeEntries<Key, Entry>& piece) {
            if (piece.empty()) return true;
            if (last && piece.front() < *last) return false;
            last = &piece.back();
            return std::is_sorted(piece.begin(), piece.end());
        };
        if (!piece_sorted(first_)) return false;
        for (const RangeEntries<Key, Entry>& piece : more_)
            if (!piece_sorted(piece)) return false;
        return true;
    }
    // The entries as the one array `first`, the others let go.
    RangeEntries<Key, Entry>& joined() {
        if (!more_.empty()) {
            first_.reserve(size());
            for (RangeEntries<Key, Entry>& piece : more_) {
                first_.insert(first_.end(), piece.begin(), piece.end());
                RangeEntries<Key, Entry>().swap(piece);
            }
            more_.clear();
        }
        return first_;
    }
    void release() {
        RangeEntries<Key, Entry>().swap(first_);
        std::vector<RangeEntries<Key, Entry>>().swap(more_);
    }

  private:
    RangeEntries<Key, Entry>& first_;
    std::vector<RangeEntries<Key, Entry>>& more_;
};

// Lays down the runs as one sort by key and run would, in the common case of
// few keys without sorting them all: the runs come in about the order of
// their formulas, which leaves each key's own runs sorted or nearly so, and
// a workbook's ranges lie in a few columns. So the runs are dealt into their
// keys' lists, each keeping the order met, and only a list found out of
// order is sorted. False, with nothing done, for more keys than that. With
// several threads the runs are cut in as many stretches: each thread copies
// its stretch's runs into the lists, from where the stretches before it end
// in each list (counted as the keys are found), so every run is read once;
// then each thread sorts and hands over every threads-th key.
// The keys' indexes are all made first, so a thread fills only indexes of
// its own.
template <class Key, class Entry, class Table>
bool lay_down_by_key(const EntryPieces<Key, Entry>& collected, Table& table, unsigned threads) {
    constexpr std::size_t kMaxKeys = 64;
    const std::size_t count = collected.size();
    const std::size_t stretches = count < kDealOnThreadsFrom ? 1 : std::max(threads, 1u);
    // Where each stretch begins, and how many runs of each key it holds.
    std::vector<std::size_t> bounds(stretches + 1);
    for (std::size_t t = 0; t <= stretches; ++t) bounds[t] = count * t / stretches;
    std::vector<std::size_t> held(stretches * kMaxKeys, 0);
    std::vector<Key> keys;
    std::vector<std::uint8_t> group(count);
    static_assert(kMaxKeys <= 256, "a key's number fits a byte");
    std::size_t last = 0;
    std::size_t stretch = 0;
    bool too_many = false;
    collected.for_each([&](std::size_t i, const std::pair<Key, Entry>& entry) {
        if (too_many) return;
        const Key& key = entry.first;
        if (keys.empty() || keys[last] != key) {
            last =
                static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
            if (last == keys.size()) {
                if (keys.size() == kMaxKeys) {
                    too_many = true;
                    return;
                }
                keys.push_back(key);
            }
        }
        while (i >= bounds[stretch + 1]) ++stretch;
        group[i] = static_cast<std::uint8_t>(last);
        ++held[stretch * kMaxKeys + last];
    });
    if (too_many) return false;
    // Each stretch's first place in each list: the stretches before it fill
    // the places before.
    std::vector<std::size_t> sizes(keys.size(), 0);
    for (std::size_t t = 0; t < stretches; ++t)
        for (std::size_t k = 0; k < keys.size(); ++k)
            sizes[k] += std::exchange(held[t * kMaxKeys + k], sizes[k]);
    std::vector<std::size_t> by_key(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) by_key[k] = k;
    std::sort(by_key.begin(), by_key.end(),
              [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<RunIndex<Entry>*> targets(keys.size());
    for (const std::size_t k : by_key) targets[k] = &table[keys[k]];
    const std::size_t workers = std::clamp<std::size_t>(stretches, 1, keys.size());
    const auto by_workers = [&](const std::function<void(std::size_t)>& work) {
        if (workers == 1) {
            work(0);
        } else {
            run_on_eval_stacks(workers, work);
        }
    };
    std::vector<std::vector<Entry>> lists(keys.size());
    by_workers([&](std::size_t t) {
        for (std::size_t k = t; k < keys.size(); k += workers) lists[k].resize(sizes[k]);
    });
    const auto copy = [&](std::size_t t) {
        std::size_t* next = &held[t * kMaxKeys];
        collected.for_each_in(bounds[t], bounds[t + 1],
                              [&](std::size_t i, const std::pair<Key, Entry>& entry) {
                                  lists[group[i]][next[group[i]]++] = entry.second;
                              });
    };
    if (stretches == 1) {
        copy(0);
    } else {
        run_on_eval_stacks(stretches, copy);
    }
    by_workers([&](std::size_t t) {
        for (std::size_t k = t; k < keys.size(); k += workers) {
            if (!std::is_sorted(lists[k].begin(), lists[k].end()))
                std::sort(lists[k].begin(), lists[k].end());
            hand_over(*targets[k], std::move(lists[k]));
        }
    });
    return true;
}

// Sorts the runs collected while laying down (`first`, then the pieces of
// `more`, as one array) by key and run and hands each key's list to its run
// index; lets the collected runs go.
template <class Key, class Entry, class Table>
void lay_down(RangeEntries<Key, Entry>& first, std::vector<RangeEntries<Key, Entry>>& more,
              Table& table, unsigned threads) {
    EntryPieces<Key, Entry> pieces(first, more);
    const bool sorted = pieces.sorted();
    if (sorted || !lay_down_by_key(pieces, table, threads)) {
        RangeEntries<Key, Entry>& collected = pieces.joined();
        if (!sorted) std::sort(collected.begin(), collected.end());
        for (std::size_t i = 0; i < collected.size();) {
            std::size_t j = i;
            std::vector<Entry> list;
            for (; j < collected.size() && collected[j].first == collected[i].first; ++j)
                list.push_back(collected[j].second);
            hand_over(collected[i].first, std::move(list), table);
            i = j;
        }
    }
    pieces.release();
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
void DependencyIndex::finish_base(unsigned threads) {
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
        for (std::size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = {edge_cells_[i], edge_readers_[i]};
        std::sort(pairs.begin(), pairs.end());
        read_cells_.resize(pairs.size());
        read_readers_.resize(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i)
            std::tie(read_cells_[i], read_readers_[i]) = pairs[i];
    }
    shrink_if_loose(read_cells_);
    shrink_if_loose(read_readers_);
    std::vector<std::uint64_t>().swap(edge_cells_);
    std::vector<std::uint32_t>().swap(edge_readers_);
    close_runs();
    lay_down(base_column_runs_, part_column_runs_, column_runs_, threads);
    lay_down(base_wide_runs_, part_wide_runs_, wide_runs_, threads);
    shrink_if_loose(base_keys_);
    shrink_if_loose(base_shapes_);
    base_sample_.clear();
    for (std::size_t i = 0; i < base_keys_.size(); i += std::size_t{1} << kSampleShift)
        base_sample_.push_back(base_keys_[i]);
    shrink_if_loose(base_sample_);
    base_sampled_ = base_keys_.size();
    shape_areas_.shrink_to_fit();
    std::vector<AreaTest>().swap(area_tests_);
    shapes_.shrink_to_fit();
    std::vector<ShapeHint>().swap(shape_hints_);
}

void DependencyIndex::append_bases(std::span<DependencyIndex> parts) {
    std::size_t shapes = shapes_.size(), areas = shape_areas_.size(), keys = base_keys_.size();
    for (const DependencyIndex& part : parts) {
        shapes += part.shapes_.size();
        areas += part.shape_areas_.size();
        keys += part.base_keys_.size();
    }
    shapes_.reserve(shapes);
    shape_uses_.reserve(shapes);
    shape_areas_.reserve(areas);
    area_tests_.reserve(areas);
    base_keys_.reserve(keys);
    base_shapes_.reserve(keys);
    for (DependencyIndex& part : parts) {
        assert(part.formulas_.empty());
        assert(base_keys_.empty() || part.base_keys_.empty() ||
               base_keys_.back() < part.base_keys_.front());
        // The part's shapes follow this index's own, so its shape numbers and
        // its shapes' places among the shape areas move up by as many.
        const auto shape_at = static_cast<std::uint32_t>(shapes_.size());
        const auto area_at = static_cast<std::uint32_t>(shape_areas_.size());
        for (Shape shape : part.shapes_) {
            shape.first += area_at;
            shapes_.push_back(shape);
        }
        shape_areas_.insert(shape_areas_.end(), part.shape_areas_.begin(), part.shape_areas_.end());
        area_tests_.insert(area_tests_.end(), part.area_tests_.begin(), part.area_tests_.end());
        shape_uses_.insert(shape_uses_.end(), part.shape_uses_.begin(), part.shape_uses_.end());
        base_keys_.insert(base_keys_.end(), part.base_keys_.begin(), part.base_keys_.end());
        for (const std::uint32_t shape : part.base_shapes_)
            base_shapes_.push_back(shape + shape_at);
        // The runs stay in the part's arrays, taken over as they are:
        // finish_base reads them after this index's own, in order. (A run
        // cut where the parts meet stays two runs.)
        part.close_runs();
        if (!part.base_column_runs_.empty())
            part_column_runs_.push_back(std::move(part.base_column_runs_));
        if (!part.base_wide_runs_.empty())
            part_wide_runs_.push_back(std::move(part.base_wide_runs_));
        part.base_column_runs_.clear();
        part.base_wide_runs_.clear();
        part.volatile_.for_each(
            [this](const CellKey& cell, const NoValue&) { volatile_.insert(cell); });
    }
}

// No room is set aside for ranges: they are filed by runs, and copied-down
// formulas make few of them.
void DependencyIndex::reserve_base(std::size_t formulas) {
    base_keys_.reserve(formulas);
    base_shapes_.reserve(formulas);
}

std::size_t DependencyIndex::base_position(std::uint64_t key) const noexcept {
    const std::uint64_t* keys = base_keys_.data();
    if (base_sampled_ != base_keys_.size() || base_sample_.empty())
        return keys_below(keys, base_keys_.size(), key);
    // Sample j is key j << kSampleShift: the answer lies after the last
    // sample not above `key` and at or before the first one above it.
    const std::size_t j = keys_not_above(base_sample_.data(), base_sample_.size(), key);
    const std::size_t lo = j == 0 ? 0 : (j - 1) << kSampleShift;
    const std::size_t hi = std::min(j << kSampleShift, base_keys_.size());
    return lo + keys_below(keys + lo, hi - lo, key);
}

std::size_t DependencyIndex::base_find(const CellKey& cell) const noexcept {
    if (base_keys_.empty() || !packs(cell)) return npos;
    const std::uint64_t key = pack(cell);
    const std::size_t i = base_position(key);
    if (i == base_keys_.size() || base_keys_[i] != key) return npos;
    return base_live(i) ? i : npos;
}

std::size_t DependencyIndex::first_read(const CellKey& cell) const noexcept {
    if (read_cells_.empty() || !packs(cell)) return npos;
    const std::uint64_t key = pack(cell);
    const std::size_t at = keys_below(read_cells_.data(), read_cells_.size(), key);
    if (at == read_cells_.size() || read_cells_[at] != key) return npos;
    return at;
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
            if (pool_garbage_ > 4096 && pool_garbage_ * 2 > area_pool_.size() + odd_pool_.size())
                compact_pool();
        }
        return;
    }
    const std::size_t base = base_find(cell);
    if (base == npos) return;
    // A formula of the arrays keeps its read-cell pairs and its place in
    // its runs; they are skipped once it is marked dead.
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
            fresh_odd.insert(fresh_odd.end(), odd_pool_.begin() + rec.pool,
                             odd_pool_.begin() + rec.pool + n);
            rec.pool = at;
        } else {
            const auto at = static_cast<std::uint32_t>(fresh.size());
            fresh.insert(fresh.end(), area_pool_.begin() + rec.pool,
                         area_pool_.begin() + rec.pool + n);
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
    dirty_columns_.erase(std::unique(dirty_columns_.begin(), dirty_columns_.end()),
                         dirty_columns_.end());
    for (const ColumnKey& key : dirty_columns_) {
        const auto it = column_intervals_.find(key);
        if (it != column_intervals_.end() &&
            it->second.rebuild_if_needed() == IntervalIndex::Upkeep::Drop)
            column_intervals_.erase(it);
    }
    std::sort(dirty_sheets_.begin(), dirty_sheets_.end());
    dirty_sheets_.erase(std::unique(dirty_sheets_.begin(), dirty_sheets_.end()),
                        dirty_sheets_.end());
    for (const std::uint64_t sheet : dirty_sheets_) {
        const auto it = wide_intervals_.find(sheet);
        if (it != wide_intervals_.end() &&
            it->second.rebuild_if_needed() == IntervalIndex::Upkeep::Drop)
            wide_intervals_.erase(it);
    }
    dirty_columns_.clear();
    dirty_sheets_.clear();
}

// The arrays a rebuild lays down keep their room: the next rebuild of a
// workbook of about the same size writes into memory already mapped.
std::uint64_t DependencyIndex::next_generation() noexcept {
    static std::atomic<std::uint64_t> taken{0};
    return taken.fetch_add(1, std::memory_order_relaxed) + 1;
}

void DependencyIndex::clear() {
    std::vector<std::uint64_t> keys = std::move(base_keys_);
    std::vector<std::uint32_t> shapes = std::move(base_shapes_);
    *this = DependencyIndex();
    keys.clear();
    shapes.clear();
    base_keys_ = std::move(keys);
    base_shapes_ = std::move(shapes);
}

}  // namespace calvix::calc
