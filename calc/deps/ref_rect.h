// calc/deps/ref_rect.h — the rectangle a reference node covers, read from
// its record (the layout formula/expr.h documents for Ref) with the tree's
// move written in: the collection's hot loops take a reference's bounds
// without building its written form.
#pragma once

#include <algorithm>
#include <cstdint>

#include "calc/base/operand.h"
#include "core/cell_ref.h"
#include "core/limits.h"
#include "formula/expr.h"

namespace calvix::calc {

[[gnu::always_inline]] inline RangeRef ref_rect(const formula::detail::NodeRec& r) noexcept {
    const std::uint32_t c0 = r.c & 0xFFFFu;
    const std::uint32_t c1 = r.c >> 16;
    switch (static_cast<formula::RefArea::Kind>(r.op & 3)) {
        case formula::RefArea::Cell:
            return {{r.a, c0}, {r.a, c0}};
        case formula::RefArea::Area:
            return {{std::min(r.a, r.b), std::min(c0, c1)}, {std::max(r.a, r.b), std::max(c0, c1)}};
        case formula::RefArea::Rows:
            return {{std::min(r.a, r.b), 0}, {std::max(r.a, r.b), kLastCol}};
        case formula::RefArea::Cols:
            return {{0, std::min(c0, c1)}, {kLastRow, std::max(c0, c1)}};
    }
    return {};
}

// The area of sheet `sheet` a reference node of a tree moved by (dr, dc)
// reads (`moved`: whether the tree is moved at all).
[[gnu::always_inline]] inline Area moved_ref_area(const formula::detail::NodeRec& stored,
                                                  bool moved, std::int32_t dr, std::int32_t dc,
                                                  std::uint64_t sheet) noexcept {
    if ((stored.op & 3) == formula::RefArea::Cell) {
        const std::uint32_t row = formula::detail::moved_cell_row(stored, dr);
        const std::uint32_t col = formula::detail::moved_cell_col(stored, dc);
        return {row, col, row, col, sheet};
    }
    return Area::of_range(sheet,
                          ref_rect(moved ? formula::detail::moved_ref(stored, dr, dc) : stored));
}

// The same for a node of the tree whose root is `root`.
[[gnu::always_inline]] inline Area moved_ref_area(const formula::detail::NodeRec& stored,
                                                  formula::Node root,
                                                  std::uint64_t sheet) noexcept {
    return moved_ref_area(stored, root.moved(), root.row_move(), root.col_move(), sheet);
}

}  // namespace calvix::calc
