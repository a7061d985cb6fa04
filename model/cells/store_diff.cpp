// model/cells/store_diff.cpp — comparing two versions of a cell store: the
// positions that differ, and the bytes one version holds beyond the other.
//
// Both spend their effort only where the versions differ: an index, page,
// band or leaf that both versions hold as the very same object holds the same
// cells in both and is skipped without being read. After an edit of one cell
// in a large sheet, that leaves one leaf of one band to look into.
#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "formula/walk.h"
#include "model/cells/cell_store.h"
#include "model/cells/count_touch.h"
#include "model/saturating.h"

namespace calvix::model {

namespace {

using detail::BandIndex;
using detail::BandPage;

// Calls fn(number, band of a or null, band of b or null) for every band
// number either index holds, ascending, except where both hold the very same
// band; pages both hold as the same object are skipped whole. A fn that
// answers bool stops the walk by answering false.
template <class F>
void for_each_unshared_band(const BandIndex* a, const BandIndex* b, F&& user_fn) {
    if (a == b) return;
    const auto fn = [&user_fn](std::uint32_t number, const Band* in_a, const Band* in_b) {
        if constexpr (std::is_same_v<
                          std::invoke_result_t<F&, std::uint32_t, const Band*, const Band*>,
                          bool>) {
            return user_fn(number, in_a, in_b);
        } else {
            user_fn(number, in_a, in_b);
            return true;
        }
    };
    const std::size_t pages_a = a ? a->size() : 0;
    const std::size_t pages_b = b ? b->size() : 0;
    std::size_t pa = 0, ia = 0, pb = 0, ib = 0;
    for (;;) {
        // Shared pages are passed by their handles alone (a large store has
        // hundreds, and reading each would cost a miss apiece); no page is
        // empty, so a walk at a page's start is never at its end.
        // Groups of page handles both share at the same place go whole.
        if (ia == 0 && ib == 0 && pa < pages_a && pb < pages_b) {
            constexpr std::size_t kGroup = BandIndex::kGroupPages;
            if (pa % kGroup == 0 && pb % kGroup == 0 && a->group_of(pa).same(b->group_of(pb))) {
                const std::size_t n = a->group_of(pa)->pages.size();
                pa += n;
                pb += n;
                continue;
            }
            if (a->item(pa).same(b->item(pb))) {
                ++pa;
                ++pb;
                continue;
            }
        }
        // Two versions of a page that hold the same band numbers (an edit
        // inside existing bands) pair their bands up slot by slot.
        if (ia == 0 && ib == 0 && pa < pages_a && pb < pages_b) {
            const BandPage& page_a = a->page(pa);
            const BandPage& page_b = b->page(pb);
            if (page_a.keys == page_b.keys) {
                for (std::size_t i = 0; i < page_a.size(); ++i) {
                    if (!page_a.items[i].same(page_b.items[i]) &&
                        !fn(page_a.keys[i], page_a.items[i].get(), page_b.items[i].get()))
                        return;
                }
                ++pa;
                ++pb;
                continue;
            }
        }
        if (ia != 0 && ia == a->page(pa).size()) {
            ++pa;
            ia = 0;
            continue;
        }
        if (ib != 0 && ib == b->page(pb).size()) {
            ++pb;
            ib = 0;
            continue;
        }
        const bool end_a = pa == pages_a;
        const bool end_b = pb == pages_b;
        if (end_a && end_b) return;
        const BandPage* page_a = end_a ? nullptr : &a->page(pa);
        const BandPage* page_b = end_b ? nullptr : &b->page(pb);
        if (!end_a && (end_b || page_a->keys[ia] < page_b->keys[ib])) {
            if (!fn(page_a->keys[ia], page_a->items[ia].get(), nullptr)) return;
            ++ia;
        } else if (end_a || page_b->keys[ib] < page_a->keys[ia]) {
            if (!fn(page_b->keys[ib], nullptr, page_b->items[ib].get())) return;
            ++ib;
        } else {
            if (!page_a->items[ia].same(page_b->items[ib]) &&
                !fn(page_a->keys[ia], page_a->items[ia].get(), page_b->items[ib].get()))
                return;
            ++ia;
            ++ib;
        }
    }
}

// Calls fn(row within band, column, cell) for the cells of `band` that are
// not in a leaf `other` holds too.
template <class F>
void for_each_unshared_cell(const Band& band, const Band* other, F&& fn) {
    for (std::uint32_t l = 0; l < band.leaf_count(); ++l) {
        if (other && band.shares_leaf(l, *other)) continue;
        const Band::Leaf& leaf = band.leaf(l);
        for (std::uint32_t i = 0; i < leaf.size(); ++i)
            fn(leaf.row(i), leaf.slots[i].col(), leaf.view(i));
    }
}

// True when two versions of a band hold equal cells (Cell::eq) at the same
// positions. Equal counts, and every cell of `a` outside the leaves both
// share found equal in `b`, leave `b` no cell of its own. A leaf of `b` that
// starts where a leaf of `a` does and holds as many cells (as an edit in
// place leaves it) is read beside it slot by slot, in one pass that stops at
// the first difference; a cell whose slot there is at another position is
// looked up instead.
bool same_band_cells(const Band& a, const Band& b) {
    if (a.size() != b.size()) return false;
    for (std::uint32_t l = 0; l < a.leaf_count(); ++l) {
        if (a.shares_leaf(l, b)) continue;
        const Band::Leaf& leaf = a.leaf(l);
        const Band::Pos at = b.lower_bound(leaf.key(0));
        const Band::Leaf* twin =
            at.slot == 0 && at.leaf < b.leaf_count() && b.leaf(at.leaf).size() == leaf.size()
                ? &b.leaf(at.leaf)
                : nullptr;
        // Twins that share their formula handles hold the same formula in
        // every slot: the handles, which an edit of a value does not read
        // otherwise, are left unread.
        const bool same_formulas = twin && leaf.shares_formulas(*twin);
        for (std::uint32_t i = 0; i < leaf.size(); ++i) {
            if (twin && twin->slots[i].place() == leaf.slots[i].place()) {
                // A slot copied unchanged holds the very bytes (a number's
                // bits, a text's or an array's handle) beside the same
                // formula handle and style: equal without a comparison.
                if (std::memcmp(static_cast<const void*>(&leaf.slots[i]),
                                static_cast<const void*>(&twin->slots[i]),
                                sizeof(detail::BandSlot)) == 0 &&
                    leaf.style(i) == twin->style(i) &&
                    (same_formulas || leaf.formula(i).same(twin->formula(i))))
                    continue;
                if (!leaf.view(i).eq(twin->view(i))) return false;
                continue;
            }
            const CellPtr other = b.find(leaf.row(i), leaf.slots[i].col());
            if (!other || !leaf.view(i).eq(*other)) return false;
        }
    }
    return true;
}

// The leaf of `other` that starts at the first key of `band`'s leaf `l` and
// holds as many cells in the very positions, or none, as a one-cell edit
// leaves the two versions of a leaf: their cells pair up slot by slot.
const Band::Leaf* twin_candidate(const Band& band, std::uint32_t l, const Band& other) {
    const Band::Leaf& leaf = band.leaf(l);
    const Band::Pos at = other.lower_bound(leaf.key(0));
    if (at.slot != 0 || at.leaf >= other.leaf_count()) return nullptr;
    const Band::Leaf& twin = other.leaf(at.leaf);
    if (twin.size() != leaf.size()) return nullptr;
    for (std::uint32_t i = 0; i < leaf.size(); ++i)
        if (twin.slots[i].place() != leaf.slots[i].place()) return nullptr;
    return &twin;
}

// The nodes a visit of the tree meets, as formula::visit counts them, with
// one stack kept for the thread instead of one made for every tree (a
// structural edit costs a million rewritten formulas).
std::uint64_t visited_nodes(const formula::Expr& tree) {
    if (tree.empty()) return 0;
    thread_local std::vector<formula::Node> pending;
    pending.clear();
    pending.push_back(tree.root());
    std::uint64_t nodes = 0;
    while (!pending.empty()) {
        const formula::Node n = pending.back();
        pending.pop_back();
        ++nodes;
        for (std::uint32_t i = n.child_count(); i-- > 0;) pending.push_back(n.child(i));
    }
    return nodes;
}

// The bytes a formula record holds: a text it keeps as given (a tree's text
// is printed when asked, not kept), a fixed 56, and 96 per node of its tree,
// every node counted once per visit.
std::uint64_t formula_bytes(const Formula& formula) {
    const std::uint64_t nodes = formula.parsed_tree() ? visited_nodes(*formula.parsed_tree()) : 0;
    const std::uint64_t kept = formula.kept_text() ? formula.kept_text()->size() : 0;
    return saturating_add(kept + 56, saturating_mul(96, nodes));
}

// The bytes of `cell` that `other` (the cell at the same position in the
// other version, if any) does not hold as the same shared records.
std::uint64_t payload_bytes(CellView cell, CellPtr other) {
    std::uint64_t bytes = 0;
    if (cell.formula && !(other && other->formula.same(cell.formula)))
        bytes = formula_bytes(*cell.formula);
    const bool same_payload = other && other->value.same_storage(cell.value);
    if (cell.value.is_text() && !same_payload)
        bytes = saturating_add(bytes, cell.value.as_text().size());
    if (cell.value.is_array() && !same_payload) {
        bytes = saturating_add(
            bytes, saturating_add(saturating_mul(24, cell.value.as_array().data.size()), 40));
    }
    return bytes;
}

}  // namespace

std::vector<CellRef> CellStore::diff(const CellStore& a, const CellStore& b) {
    std::vector<CellRef> changed;
    for_each_unshared_band(
        a.index_.get(), b.index_.get(),
        [&](std::uint32_t number, const Band* in_a, const Band* in_b) {
            const std::uint32_t base = Band::first_row(number);
            if (in_a) {
                for_each_unshared_cell(
                    *in_a, in_b, [&](std::uint32_t row, std::uint32_t col, CellView cell) {
                        const CellPtr other = in_b ? in_b->find(row, col) : nullptr;
                        if (!other || !cell.eq(*other)) changed.push_back({base + row, col});
                    });
            }
            if (in_b) {
                for_each_unshared_cell(*in_b, in_a,
                                       [&](std::uint32_t row, std::uint32_t col, CellView) {
                                           if (!in_a || !in_a->find(row, col))
                                               changed.push_back({base + row, col});
                                       });
            }
        });
    return changed;
}

bool CellStore::same_cells(const CellStore& a, const CellStore& b, std::size_t unshared_bands_max) {
    if (a.len_ != b.len_) return false;
    bool same = true;
    std::size_t unshared = 0;
    for_each_unshared_band(
        a.index_.get(), b.index_.get(), [&](std::uint32_t, const Band* in_a, const Band* in_b) {
            // A band only one version holds holds cells the
            // other lacks (no band is kept empty).
            same =
                in_a && in_b && ++unshared <= unshared_bands_max && same_band_cells(*in_a, *in_b);
            return same;
        });
    return same;
}

std::uint64_t CellStore::unshared_bytes(const CellStore& other) const {
    std::uint64_t total = 0;
    // Per slot of a block of a leaf, the cell of the other version at its
    // position. Kept on the stack: a one-cell edit measures its undo entry
    // once, and a heap buffer this size took the C allocator's slow path
    // (which first merges every small free chunk) at every edit.
    constexpr std::uint32_t kBlock = 64;
    std::array<CellPtr, kBlock> others;
    for_each_unshared_band(
        index_.get(), other.index_.get(), [&](std::uint32_t, const Band* mine, const Band* theirs) {
            if (!mine) return;
            total = saturating_add(total, 24 + 28 * std::uint64_t(mine->row_count()) +
                                              68 * std::uint64_t(mine->size()));
            // Cells in leaves both bands share hold the same records: they add
            // nothing beyond the fixed amounts above.
            for (std::uint32_t l = 0; l < mine->leaf_count(); ++l) {
                const Band::Leaf& leaf = mine->leaf(l);
                // A leaf of plain values (no formula, text or array) holds
                // nothing more: the other version need not be read at all.
                // Its counts tell so without reading its cells or the other
                // band (a structural edit of a large sheet leaves every
                // leaf unshared).
                if (leaf.counts.plain()) continue;
                if (theirs && mine->shares_leaf(l, *theirs)) continue;
                // A twin pairs up slot by slot; else each cell's position
                // is looked up.
                const Band::Leaf* twin = theirs ? twin_candidate(*mine, l, *theirs) : nullptr;
                // A twin that shares the formula handles holds the same
                // formula in every slot, so only a text or an array can add
                // bytes: the handles are read for those cells alone.
                const bool same_formulas = twin && leaf.shares_formulas(*twin);
                // A block at a time, the other cells first, then the sizes:
                // a text the other version does not share is read from its
                // storage, a miss of its own after an edit that moved it,
                // and read together the misses overlap instead of coming
                // one by one.
                for (std::uint32_t from = 0; from < leaf.size(); from += kBlock) {
                    const std::uint32_t to = std::min(leaf.size(), from + kBlock);
                    for (std::uint32_t i = from; i < to; ++i) {
                        CellPtr& theirs_at = others[i - from];
                        theirs_at = nullptr;
                        const Value& value = leaf.slots[i].value;
                        if (same_formulas && !value.is_text() && !value.is_array()) continue;
                        const CellView cell = leaf.view(i);
                        // A cell without a formula, text or array holds
                        // nothing of its own to look up.
                        if (!cell.formula && !cell.value.is_text() && !cell.value.is_array())
                            continue;
                        theirs_at = twin     ? twin->ptr(i)
                                    : theirs ? theirs->find(leaf.row(i), leaf.slots[i].col())
                                             : nullptr;
                        if (!(theirs_at && theirs_at->value.same_storage(cell.value)))
                            detail::touch_count(cell.value);
                    }
                    for (std::uint32_t i = from; i < to; ++i) {
                        const Value& value = leaf.slots[i].value;
                        if (same_formulas && !value.is_text() && !value.is_array()) continue;
                        const CellView cell = leaf.view(i);
                        const CellPtr theirs_at = others[i - from];
                        // Cells with the very same formula record as the
                        // other and no text or array of their own pass by a
                        // compare.
                        if (!cell.value.is_text() && !cell.value.is_array() &&
                            (!cell.formula || (theirs_at && cell.formula.same(theirs_at->formula))))
                            continue;
                        total = saturating_add(total, payload_bytes(cell, theirs_at));
                    }
                }
            }
        });
    return total;
}

}  // namespace calvix::model
