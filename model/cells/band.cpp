// model/cells/band.cpp — finding, storing and taking cells in a band's leaves.
#include "model/cells/band.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

#include "model/cells/count_touch.h"

namespace calvix::model {

namespace detail {

namespace {

// Copying a handle adds a reference to its formula, whose count lies in a
// record of its own elsewhere on the heap: the counts a few handles ahead
// are fetched while one is copied, so the misses overlap.
constexpr std::size_t kFormulasAhead = 32;

// Appends to `to` copies of the cells of `from` in slots [begin, end), each
// holding the value value_of(slot index, slot) gives.
template <class ValueOf>
void copy_slots(const BandLeaf& from, std::size_t begin, std::size_t end, BandLeaf& to,
                ValueOf&& value_of) {
    to.slots.reserve(to.slots.size() + (end - begin));
    for (std::size_t i = begin; i < end; ++i)
        to.slots.emplace_back(from.slots[i], value_of(i, from.slots[i]));
    to.append_formulas(from, static_cast<std::uint32_t>(begin),
                       static_cast<std::uint32_t>(end - begin));
    to.append_styles(from.styles_from(begin), static_cast<std::uint32_t>(end - begin));
}

// Appends to `to` copies of the `n` handles at `from`, the counts ahead
// fetched meanwhile.
void append_handles(const FormulaPtr* from, std::size_t n, BandLeaf::Formulas& to) {
    for (std::size_t i = 0; i < std::min(kFormulasAhead, n); ++i) from[i].prefetch();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kFormulasAhead < n) from[i + kFormulasAhead].prefetch();
        to.push_back(from[i]);
    }
}

}  // namespace

LeafFormulas::LeafFormulas(const LeafFormulas& other) {
    list.reserve(other.list.capacity());
    append_handles(other.list.data(), other.list.size(), list);
}

LeafFormulas::~LeafFormulas() {
    const std::size_t f = list.size();
    for (std::size_t i = 0; i < std::min(kFormulasAhead, f); ++i) list[i].prefetch();
    for (std::size_t i = 0; i < f; ++i) {
        if (i + kFormulasAhead < f) list[i + kFormulasAhead].prefetch();
        list[i] = FormulaPtr();
    }
}

// The formula handles are shared, not copied: the write that follows most
// often changes a value, and a write that changes a formula or a slot's
// place makes them private then.
BandLeaf::BandLeaf(const BandLeaf& other)
    : slots(other.slots),
      styles(other.styles),
      min_col(other.min_col),
      max_col(other.max_col),
      counts(other.counts),
      formulas_(other.formulas_),
      formula_at_(other.formula_at_) {}

BandLeaf::Formulas& BandLeaf::formulas_mut(std::size_t n) {
    if (!formulas_) {
        Rc<LeafFormulas> fresh = Rc<LeafFormulas>::make();
        hold(fresh.make_mut().list, n);
        formulas_ = std::move(fresh);
    }
    Formulas& list = formulas_.make_mut().list;
    formulas_moved();
    return list;
}

void BandLeaf::append_formulas(const BandLeaf& from, std::uint32_t first, std::uint32_t n) {
    if (!from.formulas_) {
        if (formulas_) formulas_mut(0).resize(slots.size());
    } else if (!formulas_ && first == 0 && n == from.size() && slots.size() == n) {
        formulas_ = from.formulas_;
    } else {
        append_handles(from.formulas_from(first), n, formulas_mut(slots.size() - n));
    }
    formulas_moved();
}

void BandLeaf::append_styles(const std::uint32_t* from, std::uint32_t n) {
    if (from == nullptr) {
        if (!styles.empty()) styles.resize(slots.size());
        return;
    }
    hold(styles, slots.size() - n);
    styles.insert(styles.end(), from, from + n);
}

void BandLeaf::keep_style(std::uint32_t style) {
    if (styles.empty()) {
        if (style == 0) return;
        hold(styles, slots.size() - 1);
    }
    styles.push_back(style);
}

void BandLeaf::keep_formula(FormulaPtr formula) {
    if (!formulas_ && !formula) return;
    formulas_mut(slots.size() - 1).push_back(std::move(formula));
    formulas_moved();
}

void BandLeaf::push_cell(Cell&& cell, std::uint32_t col, std::uint8_t row) {
    slots.emplace_back(std::move(cell.value), col, row);
    keep_formula(std::move(cell.formula));
    keep_style(cell.style);
}

void BandLeaf::push_cell(CellView cell, std::uint32_t col, std::uint8_t row) {
    slots.emplace_back(cell.value, col, row);
    keep_formula(cell.formula);
    keep_style(cell.style);
}

void BandLeaf::insert_cell(std::uint32_t at, Cell&& cell, std::uint32_t col, std::uint8_t row) {
    slots.emplace(slots.begin() + at, std::move(cell.value), col, row);
    if (!styles.empty() || cell.style != 0) {
        if (styles.empty()) hold(styles, slots.size() - 1);
        styles.insert(styles.begin() + at, cell.style);
    }
    if (!formulas_ && !cell.formula) return;
    Formulas& list = formulas_mut(slots.size() - 1);
    list.insert(list.begin() + at, std::move(cell.formula));
    formulas_moved();
}

Cell BandLeaf::take_cell(std::uint32_t at) {
    // The handles made private before anything moves, so that a failure
    // to copy them leaves the leaf as it was.
    Formulas* list = formulas_ ? &formulas_mut(0) : nullptr;
    Cell out = release_cell(at);
    slots.erase(slots.begin() + at);
    if (list) list->erase(list->begin() + at);  // in place: the handles stay where they are
    if (!styles.empty()) styles.erase(styles.begin() + at);
    return out;
}

Cell BandLeaf::release_cell(std::uint32_t at) noexcept {
    return Cell{std::move(slots[at].value), formula(at), style(at)};
}

void BandLeaf::assign_cell(std::uint32_t at, Cell&& cell) {
    slots[at].value = std::move(cell.value);
    if (styles.empty() && cell.style != 0) hold(styles, slots.size());
    if (!styles.empty()) styles[at] = cell.style;
    set_formula(at, std::move(cell.formula));
}

void BandLeaf::set_formula(std::uint32_t at, FormulaPtr formula) {
    if (formulas_ ? formulas_->list[at].same(formula) : !formula) return;
    formulas_mut(slots.size())[at] = std::move(formula);
}

void BandLeaf::append_copies(const BandLeaf& from, std::uint32_t first, std::uint32_t n) {
    slots.insert(slots.end(), from.slots.begin() + first, from.slots.begin() + first + n);
    append_formulas(from, first, n);
    append_styles(from.styles_from(first), n);
}

void BandLeaf::move_tail(std::uint32_t at, BandLeaf& to) {
    const auto from = static_cast<std::ptrdiff_t>(at);
    to.slots.insert(to.slots.end(), std::make_move_iterator(slots.begin() + from),
                    std::make_move_iterator(slots.end()));
    // The formula handles and the styles go along, where either leaf has them.
    const auto move_side = [&](auto& side, auto& to_side) {
        if (!side.empty()) {
            to.hold(to_side, to.slots.size() - (side.size() - at));
            to_side.insert(to_side.end(), std::make_move_iterator(side.begin() + from),
                           std::make_move_iterator(side.end()));
            side.erase(side.begin() + from, side.end());
        } else if (!to_side.empty()) {
            to_side.resize(to.slots.size());
        }
    };
    if (formulas_) {
        const std::size_t moved = formulas_->list.size() - at;
        move_side(formulas_mut(0), to.formulas_mut(to.slots.size() - moved));
    } else if (to.formulas_) {
        to.formulas_mut(0).resize(to.slots.size());
    }
    to.formulas_moved();
    move_side(styles, to.styles);
    slots.erase(slots.begin() + from, slots.end());
}

void BandLeaf::recount() noexcept {
    // Kept in locals while the slots are read: stores into the members
    // might alias the slots for all the compiler knows, and a leaf read
    // whole (one a reader of a file built) paid a reload per cell for them.
    std::uint32_t lo = UINT32_MAX, hi = 0;
    LeafCounts fresh;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const BandSlot& slot = slots[i];
        lo = std::min(lo, slot.col());
        hi = std::max(hi, slot.col());
        fresh.count(slot.value, has_formula(i), 1);
    }
    min_col = lo;
    max_col = hi;
    counts = fresh;
}

namespace {

// The counts of the slots [first, end) of `leaf`, read without a branch per
// cell (a shift counts the cells of most runs it copies).
LeafCounts tally(const BandLeaf& leaf, std::uint32_t first, std::uint32_t end) noexcept {
    std::uint32_t values = 0, formulas = 0, texts = 0, errors = 0, arrays = 0;
    for (std::uint32_t i = first; i < end; ++i) {
        const BandSlot& slot = leaf.slots[i];
        const bool formula = leaf.has_formula(i);
        values += slot.value.is_empty() ? 0 : 1;
        formulas += formula ? 1 : 0;
        texts += !formula && slot.value.is_text() ? 1 : 0;
        errors += slot.value.is_error() ? 1 : 0;
        arrays += slot.value.is_array() ? 1 : 0;
    }
    LeafCounts out;
    out.values = static_cast<std::uint16_t>(values);
    out.formulas = static_cast<std::uint16_t>(formulas);
    out.texts = static_cast<std::uint16_t>(texts);
    out.errors = static_cast<std::uint16_t>(errors);
    out.arrays = static_cast<std::uint16_t>(arrays);
    return out;
}

}  // namespace

void BandLeaf::include_run(const BandLeaf& from, std::uint32_t first, std::uint32_t n) noexcept {
    if (n == 0) return;
    const std::uint32_t end = first + n;
    const std::uint32_t size = from.size();
    // A run that holds a cell at either edge column of `from` spans those
    // columns: a run of whole rows of a table starts at the left edge and
    // ends at the right one, and a leaf of one column has a single edge.
    const std::uint32_t first_col = from.slots[first].col(), last_col = from.slots[end - 1].col();
    bool columns_known = (first_col == from.min_col || last_col == from.min_col) &&
                         (first_col == from.max_col || last_col == from.max_col);
    // Most of a leaf: the cells left out are read instead. The run's counts
    // are the leaf's less theirs, and the run holds both edges unless a cell
    // left out lies on one (each edge is some slot's column).
    const bool by_rest = size - n < n;
    if (!columns_known && by_rest) {
        const auto on_edge = [&](std::uint32_t i) {
            return from.slots[i].col() == from.min_col || from.slots[i].col() == from.max_col;
        };
        bool edges_kept = true;
        for (std::uint32_t i = 0; i < first && edges_kept; ++i) edges_kept = !on_edge(i);
        for (std::uint32_t i = end; i < size && edges_kept; ++i) edges_kept = !on_edge(i);
        columns_known = edges_kept;
    }
    if (columns_known) {
        min_col = std::min(min_col, from.min_col);
        max_col = std::max(max_col, from.max_col);
    } else {
        include_columns(from, first, end);
    }
    // A leaf whose cells all agree on each kind (a column of numbers, a
    // table of formulas) gives any run of it n cells of those kinds.
    const LeafCounts& all = from.counts;
    const auto whole_or_none = [&](std::uint16_t c) { return c == 0 || c == size; };
    if (whole_or_none(all.values) && whole_or_none(all.formulas) && whole_or_none(all.texts) &&
        whole_or_none(all.errors) && whole_or_none(all.arrays)) {
        const auto share = [&](std::uint16_t c) { return static_cast<std::uint16_t>(c ? n : 0); };
        LeafCounts run;
        run.values = share(all.values);
        run.formulas = share(all.formulas);
        run.texts = share(all.texts);
        run.errors = share(all.errors);
        run.arrays = share(all.arrays);
        counts.add(run);
        return;
    }
    if (by_rest) {
        LeafCounts run = from.counts;
        run.remove(tally(from, 0, first));
        run.remove(tally(from, end, size));
        counts.add(run);
    } else {
        counts.add(tally(from, first, end));
    }
}

void BandLeaf::include_columns(const BandLeaf& from, std::uint32_t first,
                               std::uint32_t end) noexcept {
    std::uint32_t lo = min_col, hi = max_col;
    for (std::uint32_t i = first; i < end; ++i) {
        const std::uint32_t col = from.slots[i].col();
        lo = col < lo ? col : lo;
        hi = col > hi ? col : hi;
    }
    min_col = lo;
    max_col = hi;
}

void BandLeaf::exclude(std::uint32_t col, const Cell& cell) noexcept {
    // Only the edge columns can narrow (which costs a read of the slots, as
    // the erase's move of the slots behind does).
    if (col == min_col || col == max_col) {
        recount();
    } else {
        counts.count(cell, -1);
    }
}

BandLeaf::~BandLeaf() {
    // An old version's leaf going away drops a reference to each of its
    // texts (its formulas go with their list, when no other version shares
    // it). The texts' counts are read a block ahead (see count_touch.h), so
    // that their misses overlap.
    const std::size_t n = slots.size();
    const auto touch_block = [&](std::size_t from) {
        for (std::size_t j = from; j < std::min(from + kCountBlock, n); ++j)
            touch_count(slots[j].value);
    };
    touch_block(0);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kCountBlock == 0) touch_block(i + kCountBlock);
        slots[i].value = Value();
    }
}

namespace {

// The number of the `n` slots at `p` whose places are below `place`, which
// are a prefix of them: a branch-free halving, since point reads land
// anywhere in a leaf and a search that branched on the data would
// mispredict half its steps.
inline std::uint32_t places_below(const BandSlot* p, std::uint32_t n,
                                  std::uint32_t place) noexcept {
    if (n == 0) return 0;
    const BandSlot* base = p;
    while (n > 1) {
        const std::uint32_t half = n / 2;
        base += base[half].place() < place ? half : 0;
        n -= half;
    }
    return static_cast<std::uint32_t>(base - p) + (base->place() < place ? 1u : 0u);
}

// Moves the `n` slots at `slots` (n > 0) `delta` rows on, and answers how
// many rows begin among them: where a slot's row differs from the one before
// it (the first slot's from `prev`, the row of the cell before the run).
std::uint32_t move_rows(BandSlot* slots, std::uint32_t n, std::int32_t delta,
                        std::uint32_t prev) noexcept {
    std::uint32_t starts = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        slots[i].add_rows(delta);
        const std::uint32_t row = slots[i].row();
        starts += row != prev ? 1 : 0;
        prev = row;
    }
    return starts;
}

}  // namespace

std::uint32_t BandLeaf::row_start(std::uint32_t row) const noexcept {
    // A row past the band's last (a seek to the row after row 63) is past
    // every slot.
    const std::uint32_t n = size();
    if (row >= Band::kRows || n == 0) return n;
    const std::uint32_t front = slots[0].row();
    const std::uint32_t back = slots[n - 1].row();
    if (row <= front) return 0;
    if (row > back) return n;
    // First where the row would start were the leaf's rows all as long
    // (at least slot 1: slot 0 lies in an earlier row): right in a filled
    // table, whose point reads mostly come here when the band's rows differ
    // in length (a table's first or last rows, a column of one cell a row).
    const std::uint32_t guess = std::max(1u, (row - front) * n / (back - front + 1));
    if (slots[guess].row() >= row && slots[guess - 1].row() < row) return guess;
    return places_below(slots.data(), n, BandSlot::place_of(row, 0));
}

std::uint32_t BandLeaf::lower_bound(std::uint64_t key) const noexcept {
    return lower_bound_from(row_start(static_cast<std::uint32_t>(key >> 32)), key);
}

std::uint32_t BandLeaf::lower_bound_from(std::uint32_t first, std::uint64_t key) const noexcept {
    const auto row = static_cast<std::uint32_t>(key >> 32);
    const auto col = static_cast<std::uint32_t>(key);
    const std::uint32_t n = size();
    if (first == n || slots[first].row() != row) return first;
    const std::uint32_t first_col = slots[first].col();
    if (col <= first_col) return first;
    // Columns rise by at least one from slot to slot within a row, so `col`
    // lies at most (col - first_col) slots on; in a row without gaps exactly
    // there, which a full grid's reads find at the first look.
    const std::uint64_t reach = std::uint64_t(first) + (col - first_col);
    if (reach < n && this->key(reach) == key) return static_cast<std::uint32_t>(reach);
    std::uint32_t lo = first + 1;
    std::uint32_t hi = reach < n ? static_cast<std::uint32_t>(reach) : n;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (this->key(mid) < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

}  // namespace detail

namespace {

// Not Value::eq, with the usual case (two numbers, or two kinds) decided
// inline: a recalculation compares a million results with the values before.
bool differs(const Value& a, const Value& b) noexcept {
    if (a.kind() != b.kind()) return true;
    if (a.is_number()) return !(a.as_number() == b.as_number());
    return !a.eq(b);
}

}  // namespace

Band::Pos Band::locate(std::uint64_t key) const noexcept {
    if (leaf_count() == 0) return {};
    const auto li = static_cast<std::uint32_t>(leaf_for(key));
    return {li, leaves_.items[li]->lower_bound(key)};
}

Band::Pos Band::lower_bound(std::uint64_t key) const noexcept {
    // A cell stored where a point read first looks is its own lower bound: a
    // walk over a filled table starts there without a search.
    if (leaf_count() != 0 && key >= leaves_.keys[0]) {
        const std::size_t li = leaf_for(key);
        if (const std::uint32_t slot = first_look(li, static_cast<std::uint32_t>(key >> 32),
                                                  static_cast<std::uint32_t>(key));
            slot != kNotThere)
            return {static_cast<std::uint32_t>(li), slot};
    }
    Pos at = locate(key);
    if (at.leaf < leaf_count() && at.slot == leaves_.items[at.leaf]->size()) at = {at.leaf + 1, 0};
    return at;
}

// The band's own box holds the width of a point read's first guess in what
// was padding: the hint costs no memory.
static_assert(Rc<Band>::kBoxBytes <= 64, "a band and its count fit in 64 bytes");
static_assert(Rc<detail::BandLeaf>::kBoxBytes <= 128, "a leaf's summary and count fit its box");

detail::CellPlace Band::find_in_leaf(const Leaf& leaf, std::uint32_t row,
                                     std::uint32_t col) const noexcept {
    // The row's first slot, then the column at its distance from the row's
    // first column (right in a row without gaps), else a search of the row.
    const std::uint32_t n = leaf.size();
    const std::uint32_t first = leaf.row_start(row);
    if (first == n || leaf.slots[first].row() != row) return {};
    const std::uint32_t first_col = leaf.slots[first].col();
    if (col < first_col) return {};
    const std::uint64_t reach = std::uint64_t(first) + (col - first_col);
    if (reach < n && leaf.slots[reach].place() == detail::BandSlot::place_of(row, col))
        return {&leaf, static_cast<std::uint32_t>(reach)};
    const std::uint64_t k = key(row, col);
    const std::uint32_t at = leaf.lower_bound_from(first, k);
    return at < n && leaf.key(at) == k ? detail::CellPlace{&leaf, at} : detail::CellPlace{};
}

bool Band::update(std::uint32_t row, std::uint32_t col, FunctionRef<void(Cell&)> edit) {
    if (!find(row, col)) return false;
    const Pos at = locate(key(row, col));
    Leaf& leaf = leaves_.items[at.leaf].make_mut();
    leaf.count_slot(at.slot, -1);
    Cell cell = leaf.release_cell(at.slot);
    edit(cell);
    leaf.assign_cell(at.slot, std::move(cell));
    leaf.count_slot(at.slot, 1);
    return true;
}

bool Band::row_held_besides(Pos at, std::uint8_t row) const noexcept {
    // The slot just before `at`, then the slot at `at`.
    if (at.slot > 0) {
        if (leaves_.items[at.leaf]->row(at.slot - 1) == row) return true;
    } else if (at.leaf > 0 && leaves_.items[at.leaf - 1]->back_row() == row) {
        return true;
    }
    if (at.leaf < leaf_count() && at.slot < leaves_.items[at.leaf]->size()) {
        return leaves_.items[at.leaf]->row(at.slot) == row;
    }
    return at.leaf + 1 < leaf_count() && leaves_.items[at.leaf + 1]->front_row() == row;
}

bool Band::put(std::uint32_t row, std::uint32_t col, Cell&& cell) {
    if (col >= kColumnLimit) return false;
    const std::uint64_t k = key(row, col);
    const auto row8 = static_cast<std::uint8_t>(row);
    if (leaves_.empty()) {
        Rc<Leaf> leaf = Rc<Leaf>::make();
        Leaf& fresh = leaf.make_mut();
        fresh.push_cell(std::move(cell), col, row8);
        fresh.include(0);
        leaves_.insert(0, k, std::move(leaf));
        count_ = row_count_ = 1;
        update_width();
        return true;
    }
    // Cells mostly arrive in order: a key past the last one needs no search.
    const Leaf& last = *leaves_.items.back();
    Pos at = last.key(last.size() - 1) < k ? Pos{leaf_count() - 1, last.size()} : locate(k);
    {
        const Leaf& leaf = *leaves_.items[at.leaf];
        if (at.slot < leaf.size() && leaf.key(at.slot) == k) {
            Leaf& own = leaves_.items[at.leaf].make_mut();
            own.count_slot(at.slot, -1);
            own.assign_cell(at.slot, std::move(cell));
            own.count_slot(at.slot, 1);
            return false;
        }
    }
    if (!row_held_besides(at, row8)) ++row_count_;
    ++count_;
    update_width();

    if (leaves_.items[at.leaf]->size() == kLeafCells) {
        if (at.slot == kLeafCells && at.leaf + 1 == leaf_count()) {
            // Appending past a full last leaf (the usual order of a fill):
            // start a new leaf rather than leave two half-full ones behind.
            Rc<Leaf> leaf = Rc<Leaf>::make();
            Leaf& fresh = leaf.make_mut();
            fresh.push_cell(std::move(cell), col, row8);
            fresh.include(0);
            leaves_.insert(at.leaf + 1, k, std::move(leaf));
            return true;
        }
        Leaf& full = leaves_.items[at.leaf].make_mut();
        const std::uint32_t half = kLeafCells / 2;
        Rc<Leaf> tail = Rc<Leaf>::make();
        Leaf& upper = tail.make_mut();
        full.move_tail(half, upper);
        full.recount();
        upper.recount();
        const std::uint64_t upper_first = upper.key(0);
        leaves_.insert(at.leaf + 1, upper_first, std::move(tail));
        if (at.slot > half) at = {at.leaf + 1, at.slot - half};
    }
    Leaf& leaf = leaves_.items[at.leaf].make_mut();
    leaf.insert_cell(at.slot, std::move(cell), col, row8);
    leaf.include(at.slot);
    if (at.slot == 0) leaves_.keys[at.leaf] = k;
    return true;
}

Band::Leaf& Band::leaf_for_append(std::uint64_t key, std::uint32_t expected) {
    if (leaves_.empty() || leaves_.items.back()->size() == kLeafCells) {
        // The leaves of the cells expected are held in place from the first.
        if (leaves_.empty() && expected > kLeafCells) {
            const std::size_t leaves = (std::size_t(expected) + kLeafCells - 1) / kLeafCells;
            leaves_.keys.reserve(leaves);
            leaves_.items.reserve(leaves);
        }
        Rc<Leaf> leaf = Rc<Leaf>::make();
        // Up to the cells still expected, each leaf is made its size at once
        // (a band's last leaf is mostly part full); past them, after one
        // full leaf more are likely to follow.
        const std::uint32_t room = expected > count_ ? std::min(expected - count_, kLeafCells)
                                   : leaves_.empty() ? 0
                                                     : kLeafCells;
        if (room > 1) leaf.make_mut().reserve(room);
        leaves_.insert(leaves_.size(), key, std::move(leaf));
    }
    return leaves_.items.back().make_mut();
}

template <class C>
void Band::append_with(std::uint32_t row, std::uint32_t col, C&& cell, std::uint32_t expected) {
    if (col >= kColumnLimit) return;
    const auto row8 = static_cast<std::uint8_t>(row);
    const bool new_row = leaves_.empty() || leaves_.items.back()->back_row() != row8;
    Leaf& leaf = leaf_for_append(key(row, col), expected);
    leaf.push_cell(std::forward<C>(cell), col, row8);
    leaf.include(leaf.size() - 1);
    ++count_;
    if (new_row) ++row_count_;
    update_width();
}

void Band::append(std::uint32_t row, std::uint32_t col, Cell&& cell, std::uint32_t expected) {
    append_with(row, col, std::move(cell), expected);
}

void Band::append(std::uint32_t row, std::uint32_t col, CellView cell, std::uint32_t expected) {
    append_with(row, col, cell, expected);
}

void Band::append_rows(const Band& from, std::uint32_t first, std::uint32_t last,
                       std::int32_t row_delta, std::uint32_t expected) {
    if (first > last || from.empty()) return;
    // The row the last cell appended lies in; none (past any row) yet.
    std::uint32_t prev_row = leaves_.empty() ? kRows : leaves_.items.back()->back_row();
    for (std::uint32_t li = 0; li < from.leaf_count(); ++li) {
        const Leaf& src = from.leaf(li);
        if (src.back_row() < first) continue;
        if (src.front_row() > last) break;
        std::uint32_t a = src.front_row() >= first ? 0 : src.row_start(first);
        const std::uint32_t b = src.back_row() <= last ? src.size() : src.row_start(last + 1);
        while (a < b) {
            const auto to_row = static_cast<std::uint32_t>(std::int32_t(src.row(a)) + row_delta);
            Leaf& to = leaf_for_append(key(to_row, src.slots[a].col()), expected);
            const std::uint32_t n = std::min(b - a, kLeafCells - to.size());
            const std::uint32_t at = to.size();
            to.append_copies(src, a, n);
            to.include_run(src, a, n);
            // The copies move by the same number of rows (all landing in
            // 0..63); a held row begins wherever the row changes.
            row_count_ += detail::move_rows(to.slots.data() + at, n, row_delta, prev_row);
            prev_row = to.back_row();
            count_ += n;
            a += n;
        }
    }
    update_width();
}

std::uint32_t Band::count_rows(std::uint32_t first, std::uint32_t last) const noexcept {
    if (first > last) return 0;
    // A leaf wholly inside the rows counts whole; only the leaves at either
    // end are searched.
    std::uint32_t n = 0;
    for (const Rc<Leaf>& item : leaves_.items) {
        const Leaf& leaf = *item;
        if (leaf.back_row() < first) continue;
        if (leaf.front_row() > last) break;
        const std::uint32_t a = leaf.front_row() >= first ? 0 : leaf.row_start(first);
        const std::uint32_t b = leaf.back_row() <= last ? leaf.size() : leaf.row_start(last + 1);
        n += b - a;
    }
    return n;
}

std::optional<Cell> Band::take(std::uint32_t row, std::uint32_t col) {
    if (!find(row, col)) return std::nullopt;
    Pos at = locate(key(row, col));
    Leaf& leaf = leaves_.items[at.leaf].make_mut();
    std::optional<Cell> out(std::in_place, leaf.take_cell(at.slot));
    if (leaf.slots.empty()) {
        leaves_.erase(at.leaf);
        at.slot = 0;
    } else {
        if (at.slot == 0) leaves_.keys[at.leaf] = leaf.key(0);
        leaf.exclude(col, *out);
    }
    if (!row_held_besides(at, static_cast<std::uint8_t>(row))) --row_count_;
    --count_;
    update_width();
    return out;
}

namespace {

std::uint64_t write_key(const ValueWrite& w) noexcept {
    return Band::key(w.row & Band::kRowMask, w.col);
}

// The slot of `leaf` holding `key`, or none; `at` is where the previous
// search ended (writes mostly follow cells, so the next slot is tried first)
// and moves on. `key` must not lie past the leaf's last cell.
const detail::BandSlot* slot_at(const detail::BandLeaf& leaf, std::uint64_t key,
                                std::uint32_t& at) noexcept {
    if (leaf.key(at) < key) {
        ++at;
        if (leaf.key(at) < key) at = leaf.lower_bound(key);
    }
    return leaf.key(at) == key ? &leaf.slots[at] : nullptr;
}

// The index of the first of `writes` (none past the leaf's last cell) that
// changes a cell of `leaf`, or writes.size().
std::size_t first_change_in(const detail::BandLeaf& leaf,
                            std::span<const ValueWrite> writes) noexcept {
    std::uint32_t at = 0;
    for (std::size_t j = 0; j < writes.size(); ++j) {
        const detail::BandSlot* slot = slot_at(leaf, write_key(writes[j]), at);
        if (slot && differs(slot->value, *writes[j].value)) return j;
    }
    return writes.size();
}

}  // namespace

template <class F>
void Band::for_each_leaf_run(std::span<const ValueWrite> writes, F&& fn) const {
    // Writes past a leaf's last cell belong to a later leaf (or to none).
    std::size_t w = 0;
    const std::uint32_t leaves = leaf_count();
    for (std::uint32_t li = 0; li < leaves && w < writes.size(); ++li) {
        const Leaf& leaf = *leaves_.items[li];
        const std::uint64_t last = leaf.key(leaf.size() - 1);
        // Mostly every write left falls in this leaf (a band of one leaf);
        // else the first past it is searched for.
        std::size_t end = writes.size();
        if (write_key(writes.back()) > last) {
            end = static_cast<std::size_t>(
                std::partition_point(writes.begin() + static_cast<std::ptrdiff_t>(w), writes.end(),
                                     [&](const ValueWrite& x) { return write_key(x) <= last; }) -
                writes.begin());
        }
        if (end > w && !fn(li, w, writes.subspan(w, end - w))) return;
        w = end;
    }
}

std::size_t Band::first_change(std::span<const ValueWrite> writes) const {
    std::size_t found = writes.size();
    for_each_leaf_run(writes,
                      [&](std::uint32_t li, std::size_t first, std::span<const ValueWrite> run) {
                          const std::size_t j = first_change_in(*leaves_.items[li], run);
                          if (j == run.size()) return true;
                          found = first + j;
                          return false;
                      });
    return found;
}

std::uint64_t Band::assign_values(std::span<const ValueWrite> writes) {
    std::uint64_t written = 0;
    for_each_leaf_run(writes, [&](std::uint32_t li, std::size_t, std::span<const ValueWrite> run) {
        const Leaf& leaf = *leaves_.items[li];
        const std::size_t from = first_change_in(leaf, run);
        if (from == run.size()) return true;
        run = run.subspan(from);
        if (leaves_.items[li].use_count() == 1) {
            // Alone in holding the leaf: the values are stored in place.
            Leaf& own = leaves_.items[li].make_mut();
            std::uint32_t at = 0;
            for (const ValueWrite& w : run) {
                const detail::BandSlot* slot = slot_at(own, write_key(w), at);
                if (slot && differs(slot->value, *w.value)) {
                    own.count_slot(at, -1);
                    own.slots[at].value = *w.value;
                    own.count_slot(at, 1);
                    ++written;
                }
            }
            return true;
        }
        // A shared leaf is copied with the new values in place of the old
        // ones, rather than copied whole and then written into.
        Rc<Leaf> copy = Rc<Leaf>::make();
        Leaf& fresh = copy.make_mut();
        fresh.min_col = leaf.min_col;
        fresh.max_col = leaf.max_col;
        fresh.counts = leaf.counts;
        std::size_t j = 0;
        const auto key_of = [&](std::size_t at) {
            return at < run.size() ? write_key(run[at]) : UINT64_MAX;
        };
        std::uint64_t next = key_of(0);  // the key of run[j]
        detail::copy_slots(leaf, 0, leaf.size(), fresh,
                           [&](std::size_t i, const detail::BandSlot& slot) -> const Value& {
                               const std::uint64_t k = leaf.key(i);
                               while (next < k) next = key_of(++j);
                               if (next != k) return slot.value;
                               const Value& incoming = *run[j].value;
                               next = key_of(++j);
                               if (!differs(slot.value, incoming)) return slot.value;
                               ++written;
                               const bool formula = leaf.has_formula(i);
                               fresh.counts.count(slot.value, formula, -1);
                               fresh.counts.count(incoming, formula, 1);
                               return incoming;
                           });
        leaves_.items[li] = std::move(copy);
        return true;
    });
    return written;
}

bool Band::shares_leaf(std::uint32_t i, const Band& other) const noexcept {
    const std::uint64_t first = leaves_.keys[i];
    const std::size_t j = other.leaves_.lower(first);
    return j < other.leaves_.size() && other.leaves_.keys[j] == first &&
           other.leaves_.items[j].same(leaves_.items[i]);
}

}  // namespace calvix::model
