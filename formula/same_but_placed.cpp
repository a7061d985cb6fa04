// formula/same_but_placed.cpp — two trees compared but for their references'
// places.
#include "formula/same_but_placed.h"

#include <cstring>

namespace calvix::formula {

namespace {

// The byte size of a finished tree's block.
std::size_t block_size(const detail::Store& block) noexcept {
    if (block.has_regions()) return block.regions().bytes;
    return sizeof(detail::Store) + std::size_t{block.node_room()} * sizeof(detail::NodeRec);
}

// How far a reference reaches from its first row (or column) to its last.
std::uint32_t reach(std::uint32_t first, std::uint32_t last) noexcept {
    return last - first;
}

// Two views of one block (trees moved from one source): alike unless a
// reference has one end fixed and the other moving along an axis where the
// two moves differ, which stretches it in one and not in the other.
bool same_block_but_placed(const detail::Store& block, bool rows_differ,
                           bool cols_differ) noexcept {
    const detail::NodeRec* nodes = block.nodes();
    for (std::uint32_t i = 0, n = block.node_room(); i < n; ++i) {
        const detail::NodeRec& r = nodes[i];
        if (r.kind != ExprKind::Ref) continue;
        const auto [start_col_abs, start_row_abs, end_col_abs, end_row_abs] = detail::ref_flags(r);
        switch (static_cast<RefArea::Kind>(r.op & 3)) {
            case RefArea::Cell:
                break;
            case RefArea::Area:
                if (rows_differ && start_row_abs != end_row_abs) return false;
                if (cols_differ && start_col_abs != end_col_abs) return false;
                break;
            case RefArea::Rows:
                // Whole rows keep their "$" flags in the column flag bits.
                if (rows_differ && start_col_abs != end_col_abs) return false;
                break;
            case RefArea::Cols:
                if (cols_differ && start_col_abs != end_col_abs) return false;
                break;
        }
    }
    return true;
}

}  // namespace

bool spans_stay_when_moved(const Expr& tree) noexcept {
    if (tree.empty()) return false;
    return same_block_but_placed(*tree.root().store(), true, true);
}

bool same_but_placed(const Expr& a, const Expr& b) noexcept {
    if (a.empty() || b.empty()) return false;
    // Each tree as its root shows it: a moved tree's block holds its source's
    // coordinates, and its references are compared as moved.
    const Node ra = a.root();
    const Node rb = b.root();
    const detail::Store& x = *ra.store();
    const detail::Store& y = *rb.store();
    if (&x == &y)
        return same_block_but_placed(x, ra.row_move() != rb.row_move(),
                                     ra.col_move() != rb.col_move());
    if (x.shape != y.shape) return false;
    const detail::NodeRec* p = x.nodes();
    const detail::NodeRec* q = y.nodes();
    for (std::uint32_t i = 0, n = x.node_room(); i < n; ++i) {
        const detail::NodeRec& r = p[i];
        const detail::NodeRec& t = q[i];
        if (r.kind != t.kind || r.op != t.op || r.small != t.small) return false;
        if (r.kind != ExprKind::Ref) {
            if (r.a != t.a || r.b != t.b || r.c != t.c) return false;
            continue;
        }
        // A one-cell reference holds its row and column alone; the others
        // their two rows (first and last) and their two columns, whose
        // distance a move changes when one end is fixed.
        if ((r.op & 3) == RefArea::Cell) continue;
        const detail::NodeRec u = ra.at(i).ref_record();
        const detail::NodeRec v = rb.at(i).ref_record();
        if (reach(u.a, u.b) != reach(v.a, v.b) ||
            reach(u.c & 0xFFFFu, u.c >> 16) != reach(v.c & 0xFFFFu, v.c >> 16))
            return false;
    }
    if (!x.has_regions()) return true;
    // The rest of the blocks (text literals, child lists, sheets, characters)
    // as bytes: a moved copy's text literals share their characters, so even
    // those compare equal.
    const std::size_t size = block_size(x);
    if (size != block_size(y)) return false;
    const auto* from = reinterpret_cast<const char*>(&x.regions());
    const auto at = static_cast<std::size_t>(from - reinterpret_cast<const char*>(&x));
    return std::memcmp(from, &y.regions(), size - at) == 0;
}

}  // namespace calvix::formula
