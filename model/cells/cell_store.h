// model/cells/cell_store.h — CellStore: the cells of one sheet, a sparse store in
// row-major order, cut into bands of 64 rows that workbook versions share and
// copy on first write.
//
// Structure. The store holds one handle to an index of its bands: pages of up
// to 64 bands each, sorted by band number, their handles held in groups of
// 16. Index, groups, pages, bands and the leaves inside bands
// (model/cells/band.h) are all shared, reference-counted and never changed
// while shared. So:
//   - copying a store copies one handle (cheaper than one pointer per band);
//   - a write makes private only the path it goes down: the index, one group,
//     one page, the one band it writes into and one leaf of that band; every
//     other band stays the very same object in both versions;
//   - reads, walks and misses (an update or remove where no cell is stored)
//     never copy anything and never touch a reference count.
// Identity is meaning: two versions that hold the same band object hold the
// same cells there, which `diff` and `unshared_bytes` use to skip work.
//
// Invariants: every stored cell lies in the band of its row; no band, page or
// index is kept empty; `set` never stores a blank cell; `len` counts the
// stored cells; no stored value is or holds a NaN or an infinity (`set` and
// `assign_values` store #NUM! instead, core/finite_value.h). Cells outside the
// grid may be stored here (a file may hold them); the shifts and
// `drop_outside_grid` are where they are dropped, and Sheet's writes refuse
// them.
//
// A store is used on the engine's thread; versions sharing bands may live at
// once and may be destroyed anywhere (the counts are atomic). Walks read the
// store lazily: the store must not change while one is in progress.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "core/rc.h"
#include "model/cells/band.h"
#include "model/cells/cell.h"
#include "model/cells/cell_view.h"

namespace calvix::model {

// Stored cells of a rectangle that lie one after the other in memory, in the
// walk's row-major order (`CellStore::for_each_run`).
class CellRun {
  public:
    // The run's slots, formula handles (null in a leaf without formulas)
    // and styles (null in a leaf without styles) side by side.
    CellRun(const detail::BandSlot* slots, const FormulaPtr* formulas, const std::uint32_t* styles,
            std::uint32_t base_row, std::uint32_t size) noexcept
        : slots_(slots), formulas_(formulas), styles_(styles), base_(base_row), size_(size) {}
    // The run of the `size` slots of `leaf` from `at` on.
    CellRun(const detail::BandLeaf& leaf, std::uint32_t at, std::uint32_t base_row,
            std::uint32_t size) noexcept
        : CellRun(leaf.slots.data() + at, leaf.formulas_from(at), leaf.styles_from(at), base_row,
                  size) {}

    std::uint32_t size() const noexcept { return size_; }
    std::uint32_t row(std::uint32_t i) const noexcept { return base_ + slots_[i].row(); }
    std::uint32_t col(std::uint32_t i) const noexcept { return slots_[i].col(); }
    const Value& value(std::uint32_t i) const noexcept { return slots_[i].value; }
    const FormulaPtr& formula(std::uint32_t i) const noexcept {
        return formulas_ ? formulas_[i] : detail::kNoFormula;
    }
    std::uint32_t style(std::uint32_t i) const noexcept { return styles_ ? styles_[i] : 0; }
    CellView cell(std::uint32_t i) const noexcept {
        return CellView(slots_[i].value, formula(i), style(i));
    }
    CellPtr ptr(std::uint32_t i) const noexcept {
        return CellPtr(&slots_[i].value, &formula(i), style(i));
    }
    // The slots, formula handles and styles themselves, for the store's own
    // code.
    const detail::BandSlot* slots() const noexcept { return slots_; }
    const FormulaPtr* formulas() const noexcept { return formulas_; }
    const std::uint32_t* styles() const noexcept { return styles_; }

  private:
    const detail::BandSlot* slots_;
    const FormulaPtr* formulas_;
    const std::uint32_t* styles_;
    std::uint32_t base_;
    std::uint32_t size_;
};

namespace detail {

// Up to kPageBands bands keyed by band number.
using BandPage = KeyedChildren<std::uint32_t, Band>;
inline constexpr std::size_t kPageBands = 64;

// The handles of up to kGroupPages consecutive pages of an index.
struct PageGroup {
    std::vector<Rc<BandPage>> pages;

    PageGroup() = default;
    PageGroup(const PageGroup& other) { copy_handles(other.pages, pages); }
    PageGroup(PageGroup&&) noexcept = default;
    PageGroup& operator=(const PageGroup& other) {
        if (this != &other) *this = PageGroup(other);
        return *this;
    }
    PageGroup& operator=(PageGroup&&) noexcept = default;
    ~PageGroup() { drop_handles(pages); }
};

// The pages of a store keyed by the number of their first band. The keys lie
// in one flat list (searched without leaving it); the page handles lie in
// shared groups of kGroupPages, every group full but the last. A write to a
// shared store copies the index, and the copy adds one reference per group
// rather than one per page (a million rows have 245 pages, 16 groups); the
// write then copies only the group it goes through. Reads reach a page
// through its group, one step more, in a handful of groups that stay in
// cache. The list of keys is shared as well, and copied only by a write that
// changes it (a page that comes, goes or starts at another band): a write
// inside existing bands, an edit's usual kind, copies no list as long as the
// sheet's pages, and an undo step keeps none.
struct BandIndex {
    static constexpr std::size_t kGroupPages = 16;

    std::vector<Rc<PageGroup>> groups;

    // The first band number of each page, ascending.
    const std::vector<std::uint32_t>& keys() const noexcept { return *keys_; }
    // The same for writing: made private first.
    std::vector<std::uint32_t>& keys_mut() { return keys_.make_mut(); }

    std::size_t size() const noexcept { return keys_->size(); }
    bool empty() const noexcept { return keys_->empty(); }
    // The last page whose key is not above `key`; 0 when `key` precedes
    // every page. Requires a page.
    std::size_t floor(std::uint32_t key) const noexcept {
        const std::vector<std::uint32_t>& k = *keys_;
        const std::size_t i =
            static_cast<std::size_t>(std::upper_bound(k.begin(), k.end(), key) - k.begin());
        return i == 0 ? 0 : i - 1;
    }
    const Rc<BandPage>& item(std::size_t i) const noexcept {
        return groups[i / kGroupPages]->pages[i % kGroupPages];
    }
    const BandPage& page(std::size_t i) const noexcept { return *item(i); }
    // The handle of page `i` for writing: its group is made private first.
    Rc<BandPage>& item_mut(std::size_t i) {
        return groups[i / kGroupPages].make_mut().pages[i % kGroupPages];
    }
    // The group that holds page `i`, for comparing versions.
    const Rc<PageGroup>& group_of(std::size_t i) const noexcept { return groups[i / kGroupPages]; }

    void insert(std::size_t at, std::uint32_t key, Rc<BandPage> page);
    void erase(std::size_t at);

  private:
    // Regroups the handles from group `first` on after `edit` changed them.
    template <class Edit>
    void regroup_from(std::size_t first, Edit&& edit);

    Rc<std::vector<std::uint32_t>> keys_ = Rc<std::vector<std::uint32_t>>::make();
};

// Walks the stored cells of a rectangle in row-major order, visiting only the
// bands its rows meet and seeking past the cells left or right of it.
// Answers false for a leaf none of whose cells a walk wants (by its summary).
using LeafFilter = bool (*)(const BandLeaf&) noexcept;

class CellCursor {
  public:
    CellCursor() = default;  // a finished walk
    // A walk that passes the leaves `wanted` (when given) answers false for.
    CellCursor(const BandIndex* index, const RangeRef& range, LeafFilter wanted = nullptr) noexcept;

    bool done() const noexcept { return done_; }
    std::uint32_t row() const noexcept { return base_ + slots_[i_].row(); }
    std::uint32_t col() const noexcept { return slots_[i_].col(); }
    CellView cell() const noexcept {
        return CellView(slots_[i_].value, formulas_ ? formulas_[i_] : kNoFormula,
                        styles_ ? styles_[i_] : 0);
    }

    // How many stored cells from the current one on lie inside the
    // rectangle one after the other in the current leaf (at least 1), and
    // where they are: slots with their formulas and styles, rows counted
    // from base_row(). The walk's order, for callers that take a run at a
    // time.
    std::uint32_t run_length() const noexcept {
        std::uint32_t j = i_ + 1;
        while (j < n_) {
            // Long runs are memory-bound: ask for the slots a little ahead
            // (past a page boundary the hardware does not look).
            __builtin_prefetch(reinterpret_cast<const void*>(
                reinterpret_cast<std::uintptr_t>(slots_ + j) + kPrefetchSlots * sizeof(BandSlot)));
            const std::uint32_t r = base_ + slots_[j].row();
            const std::uint32_t c = slots_[j].col();
            if (r > r1_ || c < c0_ || c > c1_) break;
            ++j;
        }
        return j - i_;
    }
    const BandSlot* run_slots() const noexcept { return slots_ + i_; }
    const FormulaPtr* run_formulas() const noexcept { return formulas_ ? formulas_ + i_ : nullptr; }
    const std::uint32_t* run_styles() const noexcept { return styles_ ? styles_ + i_ : nullptr; }
    std::uint32_t base_row() const noexcept { return base_; }
    // Moves past the `n` cells of a run (n >= 1).
    void skip(std::uint32_t n) noexcept {
        i_ += n - 1;
        next();
    }

    void next() noexcept {
        ++i_;
        if (i_ < n_) {
            const std::uint32_t r = base_ + slots_[i_].row();
            const std::uint32_t c = slots_[i_].col();
            if (r <= r1_ && c >= c0_ && c <= c1_) return;
        }
        settle();
    }

  private:
    void settle() noexcept;
    // Moves to the first slot of the current row at or past column `col`, or
    // to the next row's first slot, when that is at most kStepSlots ahead in
    // the leaf; false (nothing moved) when it is not.
    bool step_within_row(std::uint32_t col) noexcept;
    // Moves to the first slot past the current row the same way.
    bool step_past_row() noexcept;
    bool open_band() noexcept;
    void seek(std::uint64_t key) noexcept;
    void load_leaf(std::uint32_t leaf, std::uint32_t slot) noexcept;

    static constexpr std::size_t kPrefetchSlots = 64;
    static constexpr std::uint32_t kStepSlots = 8;

    const BandIndex* index_ = nullptr;
    LeafFilter wanted_ = nullptr;
    std::size_t page_ = 0;
    std::size_t band_ = 0;
    const Band* band_ptr_ = nullptr;
    std::uint32_t base_ = 0;
    std::uint32_t leaf_ = 0;
    const BandSlot* slots_ = nullptr;
    const FormulaPtr* formulas_ = nullptr;
    const std::uint32_t* styles_ = nullptr;
    std::uint32_t n_ = 0;
    std::uint32_t i_ = 0;
    std::uint32_t r0_ = 0, c0_ = 0, r1_ = 0, c1_ = 0;
    bool done_ = true;
};

// The leaves of the bands that rows r0 to r1 meet, in row-major order, each
// with the first row of its band. A leaf of such a band may still hold none
// of those rows: its first and last slots say so at once.
class LeafWalk {
  public:
    LeafWalk(const BandIndex* index, std::uint32_t r0, std::uint32_t r1) noexcept;

    bool done() const noexcept { return band_ptr_ == nullptr; }
    const BandLeaf& leaf() const noexcept { return band_ptr_->leaf(leaf_); }
    std::uint32_t base_row() const noexcept { return base_; }
    void next() noexcept;

  private:
    // Points at the first leaf of the band at (page_, band_) or a later one
    // with a leaf; none past the last band of the rows.
    void open_band() noexcept;

    const BandIndex* index_ = nullptr;
    std::size_t page_ = 0;
    std::size_t band_ = 0;
    const Band* band_ptr_ = nullptr;
    std::uint32_t base_ = 0;
    std::uint32_t leaf_ = 0;
    std::uint32_t last_band_ = 0;
};

// The first slot from `from` on whose key is not below `key` (the key of
// slot `from` is below it): a few slots are stepped over one by one, which
// beats a search when only a few columns lie beside the rectangle.
std::uint32_t seek_in_leaf(const BandLeaf& leaf, std::uint32_t from, std::uint64_t key) noexcept;

// Hands `run` to fn: false when fn answers bool and stops the walk.
template <class F>
bool hand_run(F& fn, const CellRun& run) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&, const CellRun&>, bool>) {
        return fn(run);
    } else {
        fn(run);
        return true;
    }
}

// Hands fn(const CellRun&) the cells of `leaf` (in the band from row `base`)
// inside `range`, a row's run at a time, in order; false when fn stopped the
// walk (see hand_run). A leaf whose cells fill
// every position from its first to its last in rows of its column span (a
// filled table) has each run's slots worked out from the row alone; any
// other leaf is walked slot by slot, seeking past the cells beside the
// rectangle.
template <class F>
bool leaf_row_runs(const BandLeaf& leaf, std::uint32_t base, const RangeRef& range, F& fn) {
    const std::uint32_t n = leaf.size();
    if (n == 0 || leaf.max_col < range.start.col || leaf.min_col > range.end.col) return true;
    const BandSlot* slots = leaf.slots.data();
    const auto rows = [slots](std::uint32_t i) { return slots[i].row(); };
    // The rectangle's rows as rows of this band (the walk visits only the
    // bands they meet, so base <= range.end.row).
    const std::uint32_t lo = range.start.row > base ? range.start.row - base : 0;
    const std::uint32_t hi = std::min(range.end.row - base, Band::kRowMask);
    if (rows(0) > hi || rows(n - 1) < lo) return true;
    const std::uint32_t cl = std::max(range.start.col, leaf.min_col);
    const std::uint32_t ch = std::min(range.end.col, leaf.max_col);

    // Places in the leaf's box (its rows by its column span), counted from
    // the box's first position; the slots of a dense leaf take consecutive
    // places, the keys ascending.
    const std::uint64_t width = std::uint64_t{leaf.max_col} - leaf.min_col + 1;
    const std::uint64_t first = slots[0].col() - leaf.min_col;
    const std::uint64_t last =
        (rows(n - 1) - rows(0)) * width + (slots[n - 1].col() - leaf.min_col);
    if (last - first == n - 1) {
        // Row by row, the run's first place steps by the width; only the
        // leaf's first and last rows may be cut short by its ends.
        const std::uint32_t r_begin = std::max<std::uint32_t>(lo, rows(0));
        const std::uint32_t r_end = std::min<std::uint32_t>(hi, rows(n - 1));
        const std::uint64_t span = ch - cl;
        std::uint64_t place = (r_begin - rows(0)) * width + (cl - leaf.min_col);
        for (std::uint32_t r = r_begin; r <= r_end; ++r, place += width) {
            const std::uint64_t a = std::max(first, place);
            const std::uint64_t b = std::min(last, place + span);
            if (a > b) continue;  // the leaf's first or last row misses the columns
            const auto at = static_cast<std::uint32_t>(a - first);
            if (!hand_run(fn, CellRun(leaf, at, base, static_cast<std::uint32_t>(b - a + 1))))
                return false;
        }
        return true;
    }
    std::uint32_t j =
        rows(0) >= lo && slots[0].col() >= cl ? 0 : leaf.lower_bound(Band::key(lo, cl));
    while (j < n) {
        const std::uint32_t r = rows(j);
        if (r > hi) return true;
        const std::uint32_t c = slots[j].col();
        if (c < cl) {
            j = seek_in_leaf(leaf, j, Band::key(r, cl));
            continue;
        }
        if (c > ch) {
            j = seek_in_leaf(leaf, j, Band::key(r + 1, cl));
            continue;
        }
        std::uint32_t k = j + 1;
        while (k < n && rows(k) == r && slots[k].col() <= ch) ++k;
        if (!hand_run(fn, CellRun(leaf, j, base, k - j))) return false;
        j = k;
    }
    return true;
}

}  // namespace detail

// One cell met by a walk over a rectangle.
struct StoredCell {
    std::uint32_t row;
    std::uint32_t col;
    CellView cell;
};

// One cell met by a walk along a row.
struct RowCell {
    std::uint32_t col;
    CellView cell;
};

// A lazy walk over stored cells (use in a range-based for loop).
template <class Item>
class CellWalk {
  public:
    class iterator {
      public:
        using value_type = Item;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(detail::CellCursor cursor) noexcept : cursor_(cursor) {}
        Item operator*() const noexcept {
            if constexpr (std::is_same_v<Item, StoredCell>) {
                return Item{cursor_.row(), cursor_.col(), cursor_.cell()};
            } else {
                return Item{cursor_.col(), cursor_.cell()};
            }
        }
        iterator& operator++() noexcept {
            cursor_.next();
            return *this;
        }
        void operator++(int) noexcept { cursor_.next(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept {
            return it.cursor_.done();
        }

      private:
        detail::CellCursor cursor_;
    };

    CellWalk(const detail::BandIndex* index, const RangeRef& range) noexcept
        : index_(index), range_(range) {}
    iterator begin() const noexcept { return iterator(detail::CellCursor(index_, range_)); }
    std::default_sentinel_t end() const noexcept { return {}; }

  private:
    const detail::BandIndex* index_;
    RangeRef range_;
};

// The end of a run of filled cells down one column (`column_run_end`).
struct ColumnRun {
    bool found = false;
    std::uint32_t last_row = 0;  // meaningful only when found

    friend bool operator==(const ColumnRun&, const ColumnRun&) = default;
};

class CellStore {
  public:
    // A new, empty store. Copies share every band (see the file comment).
    CellStore() = default;

    // The number of stored cells.
    std::uint64_t len() const noexcept { return len_; }
    bool empty() const noexcept { return len_ == 0; }

    // -- Reading (never copies, never touches a reference count) -----------

    // The cell at (row, col), or none. The view is made here, inline, from
    // where the search found it.
    CellPtr get(std::uint32_t row, std::uint32_t col) const noexcept {
        return place(row, col).ptr();
    }
    // The leaf and slot of the cell at (row, col), or no leaf.
    detail::CellPlace place(std::uint32_t row, std::uint32_t col) const noexcept;
    // True when a cell is stored there and it has a value or a formula (a
    // cell holding only a style answers false).
    bool has_content(std::uint32_t row, std::uint32_t col) const noexcept;
    // The stored cells inside `range` (normalized: start <= end), row-major.
    CellWalk<StoredCell> range_iter(const RangeRef& range) const noexcept {
        return CellWalk<StoredCell>(index_.get(), range);
    }
    // The stored cells inside `range` as range_iter meets them, handed to
    // fn(const CellRun&) a run at a time: a tight loop over each run spares
    // the walk's per-cell steps. A fn that answers bool stops the walk by
    // answering false.
    template <class F>
    void for_each_run(const RangeRef& range, F&& fn) const {
        for_each_run(range, nullptr, std::forward<F>(fn));
    }
    // The same, passing unread the leaves `wanted` answers false for (a
    // filter on their summaries, Band::Leaf's counts): none of their cells
    // is handed to fn.
    template <class F>
    void for_each_run(const RangeRef& range, detail::LeafFilter wanted, F&& fn) const {
        for (detail::CellCursor cursor(index_.get(), range, wanted); !cursor.done();) {
            const std::uint32_t n = cursor.run_length();
            const CellRun run(cursor.run_slots(), cursor.run_formulas(), cursor.run_styles(),
                              cursor.base_row(), n);
            if (!detail::hand_run(fn, run)) return;
            cursor.skip(n);
        }
    }
    // The stored cells inside `range` in range_iter's order, handed to
    // fn(const CellRun&) in runs that each lie in one row: a reader that
    // places cells by position works a run out from its first cell. Goes a
    // leaf at a time, finding a filled table's runs without a step per cell.
    // A fn that answers bool stops the walk by answering false.
    template <class F>
    void for_each_row_run(const RangeRef& range, F&& fn) const {
        if (range.start.row > range.end.row || range.start.col > range.end.col) return;
        for (detail::LeafWalk walk(index_.get(), range.start.row, range.end.row); !walk.done();
             walk.next())
            if (!detail::leaf_row_runs(walk.leaf(), walk.base_row(), range, fn)) return;
    }
    // The cells of `row` with first_col <= column <= last_col, ascending.
    CellWalk<RowCell> row_range(std::uint32_t row, std::uint32_t first_col,
                                std::uint32_t last_col) const noexcept {
        return CellWalk<RowCell>(index_.get(), RangeRef{{row, first_col}, {row, last_col}});
    }
    // Calls fn(first row of the band, const Band::Leaf&) for every leaf of
    // every band in order: a scan that wants only the leaves' summaries
    // (their columns and counts) reads no cell.
    template <class F>
    void for_each_leaf(F&& fn) const {
        if (!index_) return;
        for (std::size_t p = 0; p < index_->size(); ++p) {
            const detail::BandPage& page = index_->page(p);
            for (std::size_t b = 0; b < page.size(); ++b) {
                const Band& band = *page.items[b];
                const std::uint32_t base = Band::first_row(page.keys[b]);
                for (std::uint32_t l = 0; l < band.leaf_count(); ++l) fn(base, band.leaf(l));
            }
        }
    }
    // The smallest range holding every stored cell, or none when empty.
    std::optional<RangeRef> extent() const noexcept;
    // How far an unbroken run of cells with a non-Empty value goes down
    // column `col` from `start_row`, looking no further than `end_row`; not
    // found when the cell at `start_row` is absent or Empty (or start_row >
    // end_row). Goes a band at a time.
    ColumnRun column_run_end(std::uint32_t start_row, std::uint32_t col,
                             std::uint32_t end_row) const noexcept;

    // -- Writing (makes private only what it writes into) ------------------

    // Hands edit() the existing cell at (row, col) to change in any way but
    // its place, and keeps what it leaves; false (and nothing copied) when no
    // cell is there. The edit may leave the cell blank (use `set` to have a
    // blank cell removed); a value it writes must be finite (finite_value).
    bool update(std::uint32_t row, std::uint32_t col, FunctionRef<void(Cell&)> edit);
    // Stores the cell, replacing any there; a blank cell removes the position
    // instead (and creates nothing). A value that is or holds a NaN or an
    // infinity is stored as finite_value makes it (#NUM! in its place).
    // Nothing is kept at a column from Band::kColumnLimit on.
    void set(std::uint32_t row, std::uint32_t col, Cell cell);
    // Takes the cell out; an emptied band is removed. None (and nothing
    // copied) when no cell is there.
    std::optional<Cell> remove(std::uint32_t row, std::uint32_t col);
    // Gives each stored cell among `writes` (row-major, no position twice)
    // its value where the two differ by Value::eq (NaN always differs);
    // positions without a cell are skipped, no cell is created, formulas and
    // styles stay. A value holding a NaN or an infinity counts and is stored
    // as finite_value makes it. Each band is looked up once and copied (when shared) at
    // most once; a band with nothing to change is neither copied nor touched,
    // and no write at all leaves the store's index as it was. Answers the
    // number of values written.
    std::uint64_t assign_values(std::span<const ValueWrite> writes);
    // Where assign_values would first change something: the index of the
    // first of `writes` in the first band that holds a differing value, or
    // writes.size() when none does. Lets a caller take a shared record for
    // writing only when a value really changes. Never copies.
    std::size_t first_change(std::span<const ValueWrite> writes) const;
    // The band of `number` made private for writing, as a write into it
    // makes it; none when no band of that number is stored. Lets the values
    // of several bands be written at once, one thread per band
    // (Band::assign_values, finite values only): the bands so taken stay
    // where they are until the store next changes by other means.
    Band* band_for_writing(std::uint32_t number);
    // Takes out every cell inside `range`, returned with its position in
    // row-major order.
    std::vector<std::pair<CellRef, Cell>> take_range(const RangeRef& range);
    // Marks a row of `gather_rows` that takes no cells.
    static constexpr std::uint32_t kNoSourceRow = 0xFFFF'FFFF;
    // Rebuilds rows `first` to first + source.size() - 1 in columns c0..c1:
    // row first + i takes copies of the cells that row source[i] held there
    // before the call (none for kNoSourceRow), each handed to
    // placed(cell, from row, to row, column) before it is stored (a cell it
    // leaves blank is not stored). The cells of those rows in other columns
    // and of every other row stay. The bands the rows meet are built anew
    // and put in place together: a reordering of many rows reads each
    // source row once, with no removal or insertion per cell.
    void gather_rows(std::uint32_t first, std::uint32_t c0, std::uint32_t c1,
                     std::span<const std::uint32_t> source,
                     FunctionRef<void(Cell&, std::uint32_t, std::uint32_t, std::uint32_t)> placed);
    // Puts `band` (its cells in the rows of band `number`, none blank, every
    // value finite) in place of the band of that number; an empty band
    // removes it.
    void replace_band(std::uint32_t number, Band&& band);
    // Moves every band of `other` into this store, each replacing the band of
    // its number here if there is one; `other` is left empty. Lets stores
    // built apart (on worker threads, say) be joined a band at a time instead
    // of a cell at a time.
    void adopt_bands(CellStore&& other);
    // Rebuilds the store without the cells whose row is past the grid's last
    // row or whose column is past its last column (and without blank cells);
    // answers how many were dropped.
    std::uint64_t drop_outside_grid();

    // -- Shifting (inserted and deleted rows, columns and cells) -----------
    // Every cell that moves is first taken out, then put back at its
    // coordinate plus `delta`; a cell whose new coordinate falls outside the
    // grid is dropped, and one landing on a cell that did not move replaces
    // it. Bands without a moving cell are not copied.

    // Cells with row >= at_row move down (delta > 0) or up.
    void shift_rows(std::uint32_t at_row, std::int64_t delta);
    // Cells with column >= at_col move right (delta > 0) or left.
    void shift_columns(std::uint32_t at_col, std::int64_t delta);
    // The cells of the block from (at_row, first column) to (last grid row,
    // last column) move down or up; the two columns may come in either order.
    void shift_rows_in_columns(std::uint32_t col_a, std::uint32_t col_b, std::uint32_t at_row,
                               std::int64_t delta);
    // The cells of the block from (first row, at_col) to (last row, last grid
    // column) move right or left; the two rows may come in either order.
    void shift_columns_in_rows(std::uint32_t row_a, std::uint32_t row_b, std::uint32_t at_col,
                               std::int64_t delta);

    // The cells of columns first to first + count - 1 move so that the first
    // lands on column `to`, and the columns between their old and new places
    // close up behind them (moved the other way by `count`); other columns
    // stay. Nothing is dropped. Requires first + count and to + count to be
    // at most kMaxCols (else nothing moves). Bands holding no cell of the
    // columns that move stay shared.
    void move_columns(std::uint32_t first, std::uint32_t count, std::uint32_t to);

    // -- Comparing versions -------------------------------------------------

    // The positions whose cells differ between `a` and `b` (value, formula
    // and style; see Cell::eq), band by band in ascending order; inside a
    // band first a's changed or vanished cells, then the cells only b holds,
    // each row-major. Shared bands (and shared leaves) are skipped unread.
    static std::vector<CellRef> diff(const CellStore& a, const CellStore& b);
    // True when `a` and `b` hold equal cells (Cell::eq) at the same
    // positions, that is when `diff` would find none; false also, without
    // comparing, when more than `unshared_bands_max` bands are not the very
    // same object in both. Costs the subtrees the versions do not share:
    // shared groups, pages and bands are passed by their handles.
    static bool same_cells(const CellStore& a, const CellStore& b, std::size_t unshared_bands_max);
    // An estimate of the bytes this store keeps alive that `other` does not
    // share: per band not shared with `other`, 24, plus 28 per row and 68 per
    // cell, plus each formula, text and array that `other` does not hold as
    // the very same shared record at the same position. Saturates.
    std::uint64_t unshared_bytes(const CellStore& other) const;

    // -- Sharing, for tests and accounting ----------------------------------

    // The band object under `number` (identity shows sharing), or none.
    const Band* band(std::uint32_t number) const noexcept;
    // The numbers of the stored bands, ascending.
    std::vector<std::uint32_t> band_numbers() const;

  private:
    Band& own_band(std::uint32_t number);
    void erase_band(std::uint32_t number);
    void move_block(const RangeRef& block, bool move_rows, std::int64_t delta);
    // Puts `bands` (ascending, none empty) in place of every band numbered
    // lo to hi; pages wholly outside that span stay shared.
    void replace_bands(std::uint32_t lo, std::uint32_t hi,
                       std::vector<std::pair<std::uint32_t, Rc<Band>>> bands);

    Rc<detail::BandIndex> index_;
    std::uint64_t len_ = 0;
    // Where own_band last found its band (page, band within page); checked
    // against the band numbers before use, so it is never wrong, only stale.
    std::size_t hint_page_ = 0;
    std::size_t hint_band_ = 0;
};

}  // namespace calvix::model
