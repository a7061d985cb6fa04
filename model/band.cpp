// model/band.cpp — finding, storing and taking cells in a band's leaves.
#include "model/band.h"

#include <iterator>
#include <utility>

namespace calvix::model {

namespace detail {

BandLeaf::BandLeaf(const BandLeaf& other) : rows(other.rows) {
    // Copying a cell adds a reference to its formula, whose count lies in a
    // record of its own elsewhere on the heap: the counts a few cells ahead
    // are fetched while this one is copied, so the misses overlap.
    constexpr std::size_t kAhead = 32;
    const std::size_t n = other.slots.size();
    slots.reserve(n);
    for (std::size_t i = 0; i < std::min(kAhead, n); ++i) other.slots[i].formula.prefetch();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) other.slots[i + kAhead].formula.prefetch();
        slots.push_back(other.slots[i]);
    }
}

std::uint32_t BandLeaf::lower_bound(std::uint64_t key) const noexcept {
    std::uint32_t lo = 0;
    std::uint32_t hi = size();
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
    if (leaves_.empty()) return {};
    const auto li = static_cast<std::uint32_t>(leaves_.floor(key));
    return {li, leaves_.items[li]->lower_bound(key)};
}

Band::Pos Band::lower_bound(std::uint64_t key) const noexcept {
    Pos at = locate(key);
    if (at.leaf < leaf_count() && at.slot == leaves_.items[at.leaf]->size()) at = {at.leaf + 1, 0};
    return at;
}

const Cell* Band::find(std::uint32_t row, std::uint32_t col) const noexcept {
    const std::uint64_t k = key(row, col);
    const Pos at = locate(k);
    if (at.leaf >= leaf_count()) return nullptr;
    const Leaf& leaf = *leaves_.items[at.leaf];
    if (at.slot == leaf.size() || leaf.key(at.slot) != k) return nullptr;
    return &leaf.slots[at.slot];
}

Cell* Band::find_mut(std::uint32_t row, std::uint32_t col) {
    if (!find(row, col)) return nullptr;
    const Pos at = locate(key(row, col));
    return &leaves_.items[at.leaf].make_mut().slots[at.slot];
}

bool Band::row_held_besides(Pos at, std::uint8_t row) const noexcept {
    // The slot just before `at`, then the slot at `at`.
    if (at.slot > 0) {
        if (leaves_.items[at.leaf]->rows[at.slot - 1] == row) return true;
    } else if (at.leaf > 0 && leaves_.items[at.leaf - 1]->rows.back() == row) {
        return true;
    }
    if (at.leaf < leaf_count() && at.slot < leaves_.items[at.leaf]->size()) {
        return leaves_.items[at.leaf]->rows[at.slot] == row;
    }
    return at.leaf + 1 < leaf_count() && leaves_.items[at.leaf + 1]->rows.front() == row;
}

bool Band::put(std::uint32_t row, std::uint32_t col, Cell&& cell) {
    const std::uint64_t k = key(row, col);
    const auto row8 = static_cast<std::uint8_t>(row);
    if (leaves_.empty()) {
        Rc<Leaf> leaf = Rc<Leaf>::make();
        Leaf& fresh = leaf.make_mut();
        fresh.slots.emplace_back(std::move(cell), col);
        fresh.rows.push_back(row8);
        leaves_.insert(0, k, std::move(leaf));
        count_ = row_count_ = 1;
        return true;
    }
    // Cells mostly arrive in order: a key past the last one needs no search.
    const Leaf& last = *leaves_.items.back();
    Pos at = last.key(last.size() - 1) < k ? Pos{leaf_count() - 1, last.size()} : locate(k);
    {
        const Leaf& leaf = *leaves_.items[at.leaf];
        if (at.slot < leaf.size() && leaf.key(at.slot) == k) {
            static_cast<Cell&>(leaves_.items[at.leaf].make_mut().slots[at.slot]) = std::move(cell);
            return false;
        }
    }
    if (!row_held_besides(at, row8)) ++row_count_;
    ++count_;

    if (leaves_.items[at.leaf]->size() == kLeafCells) {
        if (at.slot == kLeafCells && at.leaf + 1 == leaf_count()) {
            // Appending past a full last leaf (the usual order of a fill):
            // start a new leaf rather than leave two half-full ones behind.
            Rc<Leaf> leaf = Rc<Leaf>::make();
            Leaf& fresh = leaf.make_mut();
            fresh.slots.emplace_back(std::move(cell), col);
            fresh.rows.push_back(row8);
            leaves_.insert(at.leaf + 1, k, std::move(leaf));
            return true;
        }
        Leaf& full = leaves_.items[at.leaf].make_mut();
        const std::uint32_t half = kLeafCells / 2;
        Rc<Leaf> tail = Rc<Leaf>::make();
        Leaf& upper = tail.make_mut();
        upper.slots.assign(std::make_move_iterator(full.slots.begin() + half),
                           std::make_move_iterator(full.slots.end()));
        upper.rows.assign(full.rows.begin() + half, full.rows.end());
        full.slots.erase(full.slots.begin() + half, full.slots.end());
        full.rows.erase(full.rows.begin() + half, full.rows.end());
        const std::uint64_t upper_first = upper.key(0);
        leaves_.insert(at.leaf + 1, upper_first, std::move(tail));
        if (at.slot > half) at = {at.leaf + 1, at.slot - half};
    }
    Leaf& leaf = leaves_.items[at.leaf].make_mut();
    leaf.slots.emplace(leaf.slots.begin() + at.slot, std::move(cell), col);
    leaf.rows.insert(leaf.rows.begin() + at.slot, row8);
    if (at.slot == 0) leaves_.keys[at.leaf] = k;
    return true;
}

std::optional<Cell> Band::take(std::uint32_t row, std::uint32_t col) {
    if (!find(row, col)) return std::nullopt;
    Pos at = locate(key(row, col));
    Leaf& leaf = leaves_.items[at.leaf].make_mut();
    std::optional<Cell> out(std::in_place, std::move(static_cast<Cell&>(leaf.slots[at.slot])));
    leaf.slots.erase(leaf.slots.begin() + at.slot);
    leaf.rows.erase(leaf.rows.begin() + at.slot);
    if (leaf.slots.empty()) {
        leaves_.erase(at.leaf);
        at.slot = 0;
    } else if (at.slot == 0) {
        leaves_.keys[at.leaf] = leaf.key(0);
    }
    if (!row_held_besides(at, static_cast<std::uint8_t>(row))) --row_count_;
    --count_;
    return out;
}

void Band::find_changed(std::span<const ValueWrite> writes, std::vector<SlotWrite>& out) const {
    // One merge of the sorted writes with the band's sorted cells: a leaf
    // whose last cell lies before a write is passed whole, and inside a leaf
    // the next cell is tried before a search (writes mostly follow cells).
    std::uint32_t li = 0;
    std::uint32_t si = 0;
    const std::uint32_t leaves = leaf_count();
    for (const ValueWrite& w : writes) {
        const std::uint64_t k = key(w.row & kRowMask, w.col);
        while (li < leaves && leaves_.items[li]->key(leaves_.items[li]->size() - 1) < k) {
            ++li;
            si = 0;
        }
        if (li == leaves) return;
        const Leaf& leaf = *leaves_.items[li];
        if (leaf.key(si) < k) {
            ++si;
            if (leaf.key(si) < k) si = leaf.lower_bound(k);
        }
        if (leaf.key(si) != k) continue;
        if (differs(leaf.slots[si].value, *w.value)) out.push_back(SlotWrite{li, si, w.value});
    }
}

void Band::write_slots(std::span<const SlotWrite> writes) {
    Leaf* leaf = nullptr;
    std::uint32_t open = UINT32_MAX;
    for (const SlotWrite& w : writes) {
        if (w.leaf != open) {
            open = w.leaf;
            leaf = &leaves_.items[open].make_mut();
        }
        leaf->slots[w.slot].value = *w.value;
    }
}

bool Band::shares_leaf(std::uint32_t i, const Band& other) const noexcept {
    const std::uint64_t first = leaves_.keys[i];
    const std::size_t j = other.leaves_.lower(first);
    return j < other.leaves_.size() && other.leaves_.keys[j] == first && other.leaves_.items[j].same(leaves_.items[i]);
}

}  // namespace calvix::model
