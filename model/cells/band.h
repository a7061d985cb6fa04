// model/cells/band.h — Band: the cells of 64 consecutive rows of a sheet, the unit
// in which the cell store shares cells between workbook versions and copies
// them on first write.
//
// Layout. A band keeps its cells in row-major order (by row, then column) in
// a list of leaves of at most 256 cells each; every leaf is held through its
// own reference-counted handle. A cell's value sits in a leaf slot with its
// row (0 to 63 within the band) and column in the padding after the value,
// and its formula handle and style in arrays that a leaf holds only once it
// has a formula or a styled cell: a plain cell costs 12 bytes (a formula
// adds 8, a style 4), and a band of 64 cells lives in a handful of
// allocations. Readers get a cell as a view of those
// parts (CellView), never as one record.
//
// Sharing. A band held by several stores is never changed. A store that must
// change one makes its own copy first (Rc::make_mut); that copy shares every
// leaf with the original, and the write then copies the one leaf it changes.
// So writing one cell of a wide band copies one leaf of cells, not the band's
// 64 rows (and writing a value copies its slots but shares its formulas), and two versions of a
// band that differ in one cell still share all their other leaves (which the comparisons of store
// versions use).
//
// Rows are numbered within the band here; the cell store adds the band's first
// row. Everything in this header runs on the engine's thread.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/function_ref.h"
#include "core/limits.h"
#include "core/rc.h"
#include "model/cells/cell.h"
#include "model/cells/cell_view.h"
#include "model/cells/leaf_buffers.h"

namespace calvix::model {

namespace detail {

// A cell's value in a leaf, with its place in the band (its row, 0 to 63,
// and its column) in the three bytes of padding after the value's kind: 12
// bytes. The cell's formula and style, when it has them, lie in the leaf's
// formula handles and style indexes beside the slots (BandLeaf::formula,
// BandLeaf::styles), so a plain cell costs its slot and nothing more. A
// slot's copy and assignment take the place along, as moving slots within a
// leaf needs.
//
// The place is the row above the column (row << kColumnBits | column), so
// places ascend in the band's row-major order and one comparison orders two
// cells.
struct BandSlot {
    static constexpr unsigned kColumnBits = 18;
    static constexpr std::uint32_t kColumnLimit = 1u << kColumnBits;
    static constexpr std::uint32_t kColumnMask = kColumnLimit - 1;
    static constexpr unsigned kRowBits = 24 - kColumnBits;

    [[no_unique_address]] Value value;

    BandSlot(Value v, std::uint32_t column, std::uint32_t row) noexcept : value(std::move(v)) {
        set_place(place_of(row, column));
    }
    // A copy of `other` that holds `new_value` instead of its value.
    BandSlot(const BandSlot& other, const Value& new_value) noexcept : value(new_value) {
        std::memcpy(place_bytes, other.place_bytes, sizeof place_bytes);
    }
    BandSlot(const BandSlot& other) noexcept = default;
    BandSlot(BandSlot&& other) noexcept = default;
    BandSlot& operator=(const BandSlot& other) noexcept = default;
    BandSlot& operator=(BandSlot&& other) noexcept = default;
    ~BandSlot() = default;

    // The place of (row within the band, column); the band's writers keep
    // both below their limits.
    static constexpr std::uint32_t place_of(std::uint32_t row, std::uint32_t column) noexcept {
        return (row << kColumnBits) | column;
    }

    // The place is read as one four-byte load of the value's kind and the
    // three bytes after it, shifted past the kind: the stores compare places
    // and columns in their inner loops.
    std::uint32_t place() const noexcept {
        std::uint32_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(this) + kPlaceAt - 1,
                    sizeof word);
        return word >> 8;
    }
    std::uint32_t col() const noexcept { return place() & kColumnMask; }
    std::uint32_t row() const noexcept { return place() >> kColumnBits; }
    // Moves the slot `delta` rows on, to a row that lies in the band (the
    // column stays): the row is the top of the word the place is read
    // from, so one addition to that word moves it, the kind's byte below
    // written back as it was.
    void add_rows(std::int32_t delta) noexcept {
        auto* at = reinterpret_cast<unsigned char*>(this) + kPlaceAt - 1;
        std::uint32_t word;
        std::memcpy(&word, at, sizeof word);
        word += static_cast<std::uint32_t>(delta) << (8 + kColumnBits);
        std::memcpy(at, &word, sizeof word);
    }

    // The place's three bytes, in the value's tail padding.
    std::uint8_t place_bytes[3] = {0, 0, 0};

    static constexpr std::size_t kPlaceAt = sizeof(double) + 1;

  private:
    void set_place(std::uint32_t place) noexcept {
        assert(place < (1u << 24));
        std::memcpy(place_bytes, &place, sizeof place_bytes);
    }
};
static_assert(sizeof(BandSlot) == 12 && offsetof(BandSlot, place_bytes) == BandSlot::kPlaceAt,
              "a slot is its value and its place, just after the value's kind");
static_assert(BandSlot::kColumnLimit > kMaxCols && (1u << BandSlot::kRowBits) == 64,
              "a place holds every column of the grid and every row of a band");
// The place's bytes are read as the high three of a word.
static_assert(std::endian::native == std::endian::little);

// The formula handle of a slot without one.
inline constinit const FormulaPtr kNoFormula{};

// How many cells of a leaf hold what, so that a scan for one kind of cell
// passes a leaf without reading its cells. Every write keeps them exact.
struct LeafCounts {
    std::uint16_t values = 0;    // cells whose value is not Empty
    std::uint16_t formulas = 0;  // cells with a formula
    std::uint16_t texts = 0;     // cells holding a text value and no formula
    std::uint16_t errors = 0;    // cells whose value is an error
    std::uint16_t arrays = 0;    // cells whose value is an array

    // Counts a cell holding `value` (and a formula or not) in (+1) or out
    // (-1).
    void count(const Value& value, bool formula, int sign) noexcept {
        const auto by = static_cast<std::uint16_t>(sign);
        if (!value.is_empty()) values = static_cast<std::uint16_t>(values + by);
        if (formula) {
            formulas = static_cast<std::uint16_t>(formulas + by);
        } else if (value.is_text()) {
            texts = static_cast<std::uint16_t>(texts + by);
        }
        if (value.is_error()) errors = static_cast<std::uint16_t>(errors + by);
        if (value.is_array()) arrays = static_cast<std::uint16_t>(arrays + by);
    }
    void count(const Cell& cell, int sign) noexcept { count(cell.value, cell.has_formula(), sign); }
    // Adds the counts of other cells.
    void add(const LeafCounts& other) noexcept {
        values = static_cast<std::uint16_t>(values + other.values);
        formulas = static_cast<std::uint16_t>(formulas + other.formulas);
        texts = static_cast<std::uint16_t>(texts + other.texts);
        errors = static_cast<std::uint16_t>(errors + other.errors);
        arrays = static_cast<std::uint16_t>(arrays + other.arrays);
    }
    // Takes away the counts of some of the cells counted.
    void remove(const LeafCounts& part) noexcept {
        values = static_cast<std::uint16_t>(values - part.values);
        formulas = static_cast<std::uint16_t>(formulas - part.formulas);
        texts = static_cast<std::uint16_t>(texts - part.texts);
        errors = static_cast<std::uint16_t>(errors - part.errors);
        arrays = static_cast<std::uint16_t>(arrays - part.arrays);
    }
    // True when no cell holds a formula, a text or an array: every cell is
    // its slot alone, with nothing on the heap.
    bool plain() const noexcept { return formulas == 0 && texts == 0 && arrays == 0; }
};

// The formula handles of a leaf's slots, one per slot. Shared by the
// versions of a leaf until one of them changes a formula or the slots: an
// edit of a value copies the leaf's slots but not its formulas, and neither
// the copy nor the old version's going away touches the formulas' counts,
// which lie in records of their own all over the heap.
struct LeafFormulas {
    using List = std::vector<FormulaPtr, LeafBufferAllocator<FormulaPtr>>;

    List list;

    LeafFormulas() = default;
    // Copies the handles, the counts a few handles ahead fetched meanwhile
    // so that their misses overlap (band.cpp).
    LeafFormulas(const LeafFormulas& other);
    LeafFormulas(LeafFormulas&&) noexcept = default;
    LeafFormulas& operator=(const LeafFormulas&) = delete;
    LeafFormulas& operator=(LeafFormulas&&) noexcept = default;
    // Drops the handles the same way.
    ~LeafFormulas();
};

// Up to kLeafCells cells of one band in row-major order.
struct BandLeaf {
    using Slots = std::vector<BandSlot, LeafBufferAllocator<BandSlot>>;
    using Formulas = LeafFormulas::List;
    using Styles = std::vector<std::uint32_t, LeafBufferAllocator<std::uint32_t>>;

    BandLeaf() = default;
    // The copy a write into a shared leaf makes; see band.cpp.
    BandLeaf(const BandLeaf& other);
    BandLeaf(BandLeaf&& other) noexcept { *this = std::move(other); }
    BandLeaf& operator=(const BandLeaf&) = default;
    // The moved-from leaf is left without formulas.
    BandLeaf& operator=(BandLeaf&& other) noexcept {
        if (this == &other) return *this;
        slots = std::move(other.slots);
        styles = std::move(other.styles);
        min_col = other.min_col;
        max_col = other.max_col;
        counts = other.counts;
        formulas_ = std::move(other.formulas_);
        formula_at_ = std::exchange(other.formula_at_, nullptr);
        return *this;
    }
    // Drops the texts' references the way the copy adds them (band.cpp).
    ~BandLeaf();

    Slots slots;
    // The style index of each slot, one per slot; none at all (empty) in a
    // leaf that has never held a styled cell.
    Styles styles;
    // The lowest and highest column among the slots, so that a search for a
    // column (or for the sheet's extent) passes a leaf without reading its
    // cells. Kept by the band's writes that add or take slots; a write
    // through update changes a cell, never its column.
    std::uint32_t min_col = UINT32_MAX;
    std::uint32_t max_col = 0;
    LeafCounts counts;

    // -- A slot's cell ---------------------------------------------------------

    const FormulaPtr& formula(std::size_t i) const noexcept {
        return formula_at_ ? formula_at_[i] : kNoFormula;
    }
    bool has_formula(std::size_t i) const noexcept { return formula_at_ && formula_at_[i]; }
    std::uint32_t style(std::size_t i) const noexcept { return styles.empty() ? 0 : styles[i]; }
    CellView view(std::size_t i) const noexcept {
        return CellView(slots[i].value, formula(i), style(i));
    }
    CellPtr ptr(std::size_t i) const noexcept {
        return CellPtr(&slots[i].value, &formula(i), style(i));
    }
    // The formula handles beside the slots from slot `i` on, or none.
    const FormulaPtr* formulas_from(std::size_t i) const noexcept {
        return formula_at_ ? formula_at_ + i : nullptr;
    }
    // How many formula handles the leaf keeps: none in a leaf that has never
    // held a formula (most leaves of values), else one per slot.
    std::size_t formula_handles() const noexcept { return formulas_ ? formulas_->list.size() : 0; }
    // True when `other` holds the very same formula handles (a version of
    // this leaf that changed no formula and no slot's place).
    bool shares_formulas(const BandLeaf& other) const noexcept {
        return formulas_ && formulas_.same(other.formulas_);
    }
    // The style indexes beside the slots from slot `i` on, or none.
    const std::uint32_t* styles_from(std::size_t i) const noexcept {
        return styles.empty() ? nullptr : styles.data() + i;
    }
    // Counts the cell of slot `i` in (+1) or out (-1).
    void count_slot(std::size_t i, int sign) noexcept {
        counts.count(slots[i].value, has_formula(i), sign);
    }

    // -- Slots coming and going (the slots, the formula handles and the
    // styles together; the columns and counts are the caller's) ------------

    // A cell appended in slot size(), in row `row` and column `col`.
    void push_cell(Cell&& cell, std::uint32_t col, std::uint8_t row);
    void push_cell(CellView cell, std::uint32_t col, std::uint8_t row);
    // A cell inserted at slot `at`.
    void insert_cell(std::uint32_t at, Cell&& cell, std::uint32_t col, std::uint8_t row);
    // The cell of slot `at` moved out; the slot is erased.
    Cell take_cell(std::uint32_t at);
    // The cell of slot `at` moved out; the slot stays, holding an Empty
    // value, its style and its formula handle (a copy of which goes out:
    // the handles may be shared with another version of the leaf).
    Cell release_cell(std::uint32_t at) noexcept;
    // The cell of slot `at` replaced by `cell` (the column stays).
    void assign_cell(std::uint32_t at, Cell&& cell);
    // The formula of slot `at` replaced; the handles are made private only
    // when it differs.
    void set_formula(std::uint32_t at, FormulaPtr formula);
    // Copies of the slots [first, first + n) of `from` appended, with their
    // formulas and styles, in the rows they have there.
    void append_copies(const BandLeaf& from, std::uint32_t first, std::uint32_t n);
    // Moves the slots from `at` on, with their formulas and styles, to the
    // end of `to`.
    void move_tail(std::uint32_t at, BandLeaf& to);
    // Extends the formula handles to the slots after `n` slots were appended
    // to them: copies of the handles of the slots [first, first + n) of
    // `from` (none when it has none). The whole of `from` copied into an
    // empty leaf shares its very list.
    void append_formulas(const BandLeaf& from, std::uint32_t first, std::uint32_t n);
    // The same for the styles.
    void append_styles(const std::uint32_t* from, std::uint32_t n);
    // Room for `n` slots.
    void reserve(std::size_t n) { slots.reserve(n); }

    // Takes in the cell of slot `i`.
    void include(std::uint32_t i) noexcept {
        const std::uint32_t col = slots[i].col();
        min_col = std::min(min_col, col);
        max_col = std::max(max_col, col);
        count_slot(i, 1);
    }
    // Takes in copies of the cells of `from` in slots [first, first + n).
    // The columns and counts of `from` stand in for reading its cells where
    // they can, so they must be exact (as every write keeps them).
    void include_run(const BandLeaf& from, std::uint32_t first, std::uint32_t n) noexcept;
    // Widens the columns to those of the slots [first, end) of `from`.
    void include_columns(const BandLeaf& from, std::uint32_t first, std::uint32_t end) noexcept;
    // Gives up a cell at `col` taken out.
    void exclude(std::uint32_t col, const Cell& cell) noexcept;
    // Sets the columns and the counts from the slots.
    void recount() noexcept;

    std::uint32_t size() const noexcept { return static_cast<std::uint32_t>(slots.size()); }
    // The row within the band of slot `i`, and of the first and last slots.
    std::uint32_t row(std::size_t i) const noexcept { return slots[i].row(); }
    std::uint32_t front_row() const noexcept { return slots.front().row(); }
    std::uint32_t back_row() const noexcept { return slots.back().row(); }
    std::uint64_t key(std::size_t i) const noexcept {
        const std::uint32_t p = slots[i].place();
        return (std::uint64_t(p >> BandSlot::kColumnBits) << 32) | (p & BandSlot::kColumnMask);
    }
    // The first slot whose row is not below `row`.
    std::uint32_t row_start(std::uint32_t row) const noexcept;
    // The first slot whose key is not below `key`.
    std::uint32_t lower_bound(std::uint64_t key) const noexcept;
    // The same, given row_start of the key's row.
    std::uint32_t lower_bound_from(std::uint32_t first, std::uint64_t key) const noexcept;

  private:
    // Makes the array beside the slots (formula handles or styles) hold
    // none (empty handles, style 0) for the first `n` slots, with room for
    // as many as the slots have.
    template <class Side>
    void hold(Side& side, std::size_t n) {
        side.reserve(slots.capacity());
        side.resize(n);
    }
    // The formula handles for writing, made private first; a leaf without
    // any gets a list holding none for its first `n` slots. A write that may
    // move the handles calls formulas_moved after it.
    Formulas& formulas_mut(std::size_t n);
    void formulas_moved() noexcept { formula_at_ = formulas_ ? formulas_->list.data() : nullptr; }
    // The formula, and the style, of a slot just appended.
    void keep_formula(FormulaPtr formula);
    void keep_style(std::uint32_t style);

    // Null in a leaf that has never held a formula; else one handle per slot.
    Rc<LeafFormulas> formulas_;
    // Where those handles lie, kept beside the list's own handle so that a
    // read goes straight to them rather than through the list's box.
    const FormulaPtr* formula_at_ = nullptr;
};

// Where a point read found its cell: the leaf and the slot, or no leaf. Two
// words, so that a read's out-of-line part hands it back in registers and
// the view is made where it is read, loading only what the reader uses.
struct CellPlace {
    const BandLeaf* leaf = nullptr;
    std::uint32_t slot = 0;

    CellPtr ptr() const noexcept { return leaf ? leaf->ptr(slot) : CellPtr(); }
};

// Copying or dropping a node of the store's tree adds or removes one
// reference per child, and the children's counts lie in allocations of
// their own all over the heap; a copy or drop of a whole node happens on
// every write to a shared store (and when an old version goes). The counts a
// few children ahead are fetched while one is updated, so the misses overlap
// instead of following one another.
inline constexpr std::size_t kHandlesAhead = 16;

// Appends copies of the handles of `from` to `to` (empty).
template <class Child>
void copy_handles(const std::vector<Rc<Child>>& from, std::vector<Rc<Child>>& to) {
    const std::size_t n = from.size();
    to.reserve(n);
    for (std::size_t i = 0; i < std::min(kHandlesAhead, n); ++i) from[i].prefetch();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kHandlesAhead < n) from[i + kHandlesAhead].prefetch();
        to.push_back(from[i]);
    }
}

// Empties every handle of `items` (the vector keeps its length).
template <class Child>
void drop_handles(std::vector<Rc<Child>>& items) noexcept {
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < std::min(kHandlesAhead, n); ++i) items[i].prefetch();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kHandlesAhead < n) items[i + kHandlesAhead].prefetch();
        items[i] = Rc<Child>();
    }
}

// The children of one level of the store's tree, sorted by key; each key is
// the least key found under its child. Children are shared handles.
template <class Key, class Child>
struct KeyedChildren {
    std::vector<Key> keys;
    std::vector<Rc<Child>> items;

    KeyedChildren() = default;
    KeyedChildren(const KeyedChildren& other) : keys(other.keys) {
        copy_handles(other.items, items);
    }
    KeyedChildren(KeyedChildren&&) noexcept = default;
    KeyedChildren& operator=(const KeyedChildren& other) {
        if (this != &other) *this = KeyedChildren(other);
        return *this;
    }
    KeyedChildren& operator=(KeyedChildren&&) noexcept = default;
    ~KeyedChildren() { drop_handles(items); }

    std::size_t size() const noexcept { return keys.size(); }
    bool empty() const noexcept { return keys.empty(); }
    // The first child whose key is not below `key`.
    std::size_t lower(Key key) const noexcept {
        return static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), key) -
                                        keys.begin());
    }
    // The last child whose key is not above `key`; 0 when `key` precedes
    // every child. Requires a child.
    std::size_t floor(Key key) const noexcept {
        const std::size_t i = static_cast<std::size_t>(
            std::upper_bound(keys.begin(), keys.end(), key) - keys.begin());
        return i == 0 ? 0 : i - 1;
    }
    void insert(std::size_t at, Key key, Rc<Child> child) {
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
    }
    void erase(std::size_t at) {
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Moves the children from `from` on into `tail` (which must be empty).
    void split_into(std::size_t from, KeyedChildren& tail) {
        const auto at = static_cast<std::ptrdiff_t>(from);
        tail.keys.assign(keys.begin() + at, keys.end());
        tail.items.assign(std::make_move_iterator(items.begin() + at),
                          std::make_move_iterator(items.end()));
        keys.erase(keys.begin() + at, keys.end());
        items.erase(items.begin() + at, items.end());
    }
};

}  // namespace detail

// One value for a bulk write (CellStore::assign_values): the cell's position
// and the value it is to hold.
struct ValueWrite {
    std::uint32_t row;
    std::uint32_t col;
    const Value* value;
};

class Band {
  public:
    static constexpr std::uint32_t kShift = 6;
    static constexpr std::uint32_t kRows = 1u << kShift;
    static constexpr std::uint32_t kRowMask = kRows - 1;
    static constexpr std::uint32_t kLeafCells = 256;
    // Columns from here on lie outside what a band keeps (a slot has 18 bits
    // for its column; the grid ends at kMaxCols): writes there keep nothing,
    // reads there find nothing.
    static constexpr std::uint32_t kColumnLimit = detail::BandSlot::kColumnLimit;

    using Leaf = detail::BandLeaf;

    // The band number of a sheet row, and the first row of a band.
    static constexpr std::uint32_t number_of(std::uint32_t row) noexcept { return row >> kShift; }
    static constexpr std::uint32_t first_row(std::uint32_t number) noexcept {
        return number << kShift;
    }
    // The order of cells inside a band: row within the band, then column.
    static constexpr std::uint64_t key(std::uint32_t row_in_band, std::uint32_t col) noexcept {
        return (std::uint64_t(row_in_band) << 32) | col;
    }

    std::uint32_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // The number of rows holding at least one cell.
    std::uint32_t row_count() const noexcept { return row_count_; }

    // The cell at (row within the band, column), or none. Never copies.
    // Inline, as the store's point reads are: the leaf by the first keys of
    // the leaves, then the slot at the cell's distance from the leaf's first
    // cell in rows of width_ cells (right in a filled table), else a search
    // of the leaf.
    CellPtr find(std::uint32_t row, std::uint32_t col) const noexcept {
        return place(row, col).ptr();
    }
    detail::CellPlace place(std::uint32_t row, std::uint32_t col) const noexcept {
        const std::uint64_t k = key(row, col);
        if (leaves_.size() == 0 || k < leaves_.keys[0]) return {};  // missed without opening a leaf
        const std::size_t li = leaf_for(k);
        const Leaf& leaf = *leaves_.items[li];
        if (const std::uint32_t at = first_look(li, row, col); at != kNotThere) return {&leaf, at};
        return find_in_leaf(leaf, row, col);
    }
    // Hands edit() the existing cell at (row, col) to change in any way but
    // its place, then stores what it leaves (a blank cell stays stored); its
    // leaf is made private first. False (and nothing copied) when no cell is
    // there.
    bool update(std::uint32_t row, std::uint32_t col, FunctionRef<void(Cell&)> edit);
    // Stores the cell, replacing one already there; true when it is new.
    // False, and nothing kept, at a column from kColumnLimit on.
    bool put(std::uint32_t row, std::uint32_t col, Cell&& cell);
    // Takes the cell out; none (and nothing copied) when no cell is there.
    std::optional<Cell> take(std::uint32_t row, std::uint32_t col);
    // Stores a cell past every cell the band holds (its key above theirs),
    // for a band built in order: no search, and full leaves stay full. The
    // cell must not be blank and its value must be finite (finite_value).
    // `expected`, when known, is about how many cells the band will hold:
    // the leaves up to that many cells are then made their size at once
    // instead of growing.
    void append(std::uint32_t row, std::uint32_t col, Cell&& cell, std::uint32_t expected = 0);
    // The same with a copy of `cell` made in its slot (a shift copies every
    // cell it moves; a copy made first and moved in cost as much again).
    void append(std::uint32_t row, std::uint32_t col, CellView cell, std::uint32_t expected = 0);
    // Appends copies of the cells of rows first to last of `from`, each
    // `row_delta` rows further on; they must land inside the band, past every
    // cell it holds. The slots are copied a leaf's run at a time, with no
    // search or step per cell (a shift of whole rows moves every band this
    // way); `expected` as for append.
    void append_rows(const Band& from, std::uint32_t first, std::uint32_t last,
                     std::int32_t row_delta, std::uint32_t expected = 0);
    // Takes in a leaf of cells built whole, none blank and every value
    // finite: its cells ascend in row-major order past every cell the band
    // holds. The leaf's columns and counts are set here in one pass over its
    // cells (band_leaf_append.cpp); a reader of a file fills leaves this way
    // (StoreBuilder) with no step per cell in the band.
    void append_leaf(Rc<Leaf> leaf);
    // The number of cells in rows first to last.
    std::uint32_t count_rows(std::uint32_t first, std::uint32_t last) const noexcept;
    // Asks the processor for one level of what a copy of the band's cells
    // reads first: at `depth` 0 the handles of its leaves, at 1 its first
    // leaf, at 2 that leaf's first slots. A walk over many
    // bands asks for each depth some bands ahead of the band it copies, a
    // level a step nearer, so that each request finds the level above it
    // fetched already and the misses of several bands overlap.
    void prefetch(int depth) const noexcept {
        if (leaves_.empty()) return;
        if (depth == 0) {
            __builtin_prefetch(leaves_.keys.data());
            __builtin_prefetch(leaves_.items.data());
            return;
        }
        const Leaf* first = leaves_.items.front().get();
        if (depth == 1) {
            __builtin_prefetch(first);
            return;
        }
        for (std::size_t line = 0; line < 4; ++line)
            __builtin_prefetch(reinterpret_cast<const char*>(first->slots.data()) + 64 * line);
    }

    // Where a bulk write first changes this band: the index of the first of
    // `writes` whose cell is stored here with a value that differs by
    // Value::eq (NaN always differs), or writes.size(). `writes` all lie in
    // this band (rows taken modulo kRows) in row-major order. Never copies.
    std::size_t first_change(std::span<const ValueWrite> writes) const;
    // Gives each stored cell among `writes` (as for first_change) its value
    // where the two differ; answers the number written. A leaf with nothing
    // to change is not touched; a shared leaf that changes is copied with
    // its new values in one step.
    std::uint64_t assign_values(std::span<const ValueWrite> writes);

    // A position inside the band: a leaf and a slot in it. The end position
    // is (leaf_count(), 0).
    struct Pos {
        std::uint32_t leaf = 0;
        std::uint32_t slot = 0;
    };
    // The first position whose key is not below `key`.
    Pos lower_bound(std::uint64_t key) const noexcept;

    std::uint32_t leaf_count() const noexcept { return static_cast<std::uint32_t>(leaves_.size()); }
    const Leaf& leaf(std::uint32_t i) const noexcept { return *leaves_.items[i]; }
    // True when leaf `i` of this band is the very same leaf as one of
    // `other`'s (so its cells are stored alike in both).
    bool shares_leaf(std::uint32_t i, const Band& other) const noexcept;

    // Calls fn(row within band, column, CellView) for every cell in order.
    template <class F>
    void for_each(F&& fn) const {
        for (const auto& leaf : leaves_.items) {
            for (std::uint32_t i = 0; i < leaf->size(); ++i)
                fn(leaf->row(i), leaf->slots[i].col(), leaf->view(i));
        }
    }

  private:
    // Up to this many leaves, the leaf of a key is found by passing their
    // first keys in order; beyond, by a binary search.
    static constexpr std::uint32_t kLinearLeaves = 8;

    detail::CellPlace find_in_leaf(const Leaf& leaf, std::uint32_t row,
                                   std::uint32_t col) const noexcept;

    // Calls fn(leaf index, index of the run's first write, run) for each run
    // of `writes` up to the last cell of one leaf, in order, until fn
    // answers false.
    template <class F>
    void for_each_leaf_run(std::span<const ValueWrite> writes, F&& fn) const;
    // The leaf that holds (or would hold) `key`, with the key's slot in it.
    Pos locate(std::uint64_t key) const noexcept;
    // The leaf a cell of key `k` lies in if the band holds it: the last whose
    // first key is not above `k` (the first when `k` precedes them all).
    // A band mostly has a few leaves: their first keys are passed in a line
    // (one cache line) rather than searched.
    std::size_t leaf_for(std::uint64_t k) const noexcept {
        const std::size_t leaves = leaves_.size();
        if (leaves > kLinearLeaves) return leaves_.floor(k);
        std::size_t li = 0;
        while (li + 1 < leaves && leaves_.keys[li + 1] <= k) ++li;
        return li;
    }
    // The slot of the cell at (row, col) in leaf `li` when it lies at its
    // distance from the leaf's first cell in rows of width_ cells (right in a
    // filled table); kNotThere when no cell of that place lies there.
    static constexpr std::uint32_t kNotThere = ~0u;
    std::uint32_t first_look(std::size_t li, std::uint32_t row, std::uint32_t col) const noexcept {
        const std::uint64_t leaf_first = leaves_.keys[li];
        const std::uint64_t guess =
            std::uint64_t(row - static_cast<std::uint32_t>(leaf_first >> 32)) * width_ + col -
            static_cast<std::uint32_t>(leaf_first);
        const Leaf& leaf = *leaves_.items[li];
        return guess < leaf.slots.size() &&
                       leaf.slots[guess].place() == detail::BandSlot::place_of(row, col)
                   ? static_cast<std::uint32_t>(guess)
                   : kNotThere;
    }
    bool row_held_besides(Pos at, std::uint8_t row) const noexcept;

    // Sets the width a point read first assumes: the cells per held row.
    void update_width() noexcept { width_ = row_count_ == 0 ? 0 : count_ / row_count_; }
    // Both appends: the cell moved or copied into its slot.
    template <class C>
    void append_with(std::uint32_t row, std::uint32_t col, C&& cell, std::uint32_t expected);
    // The last leaf, for appending a cell of `key`: a new one when there is
    // none or it is full, made the size of the cells still `expected` (up to
    // a full leaf) at once.
    Leaf& leaf_for_append(std::uint64_t key, std::uint32_t expected);

    detail::KeyedChildren<std::uint64_t, Leaf> leaves_;
    std::uint32_t count_ = 0;
    std::uint32_t row_count_ = 0;
    // In a band whose rows all hold the same run of columns (a filled table),
    // a cell lies at its distance from the first cell of its leaf, counted in
    // rows of this many cells; reads try there first.
    std::uint32_t width_ = 0;
};

}  // namespace calvix::model
