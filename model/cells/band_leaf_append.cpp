// model/cells/band_leaf_append.cpp — Band::append_leaf: a leaf built elsewhere
// in row-major order taken in whole.
//
// A reader of a file fills a leaf's slots itself and hands the
// leaf over when it is full (or its band ends): the band then sets the
// leaf's columns and counts and its own row count in one pass over the
// leaf, instead of a search, a summary update and a width division per cell.
#include <cassert>
#include <utility>

#include "model/cells/band.h"

namespace calvix::model {

void Band::append_leaf(Rc<Leaf> leaf) {
    Leaf& own = leaf.make_mut();
    const std::uint32_t n = own.size();
    assert(n <= kLeafCells && "a leaf holds at most kLeafCells cells");
    if (n == 0) return;
    own.recount();
    // The row the last cell held before lies in; none (past any row) yet.
    std::uint32_t prev_row = leaves_.empty() ? kRows : leaves_.items.back()->back_row();
    std::uint32_t new_rows = 0;
    for (const detail::BandSlot& slot : own.slots) {
        const std::uint32_t row = slot.row();
        new_rows += row != prev_row;
        prev_row = row;
    }
    assert((leaves_.empty() ||
            leaves_.items.back()->key(leaves_.items.back()->size() - 1) < own.key(0)) &&
           "a leaf appended lies past every cell of the band");
    const std::uint64_t first = own.key(0);
    leaves_.insert(leaves_.size(), first, std::move(leaf));
    count_ += n;
    row_count_ += new_rows;
    update_width();
}

}  // namespace calvix::model
