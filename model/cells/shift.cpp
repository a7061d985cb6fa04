// model/cells/shift.cpp — moving the stored cells behind inserted and deleted rows,
// columns and cells.
//
// Every shift takes all moving cells out before putting any back, so moving
// cells never overwrite one another in either direction. New coordinates are
// the old ones plus a signed 64-bit delta, checked so that they never wrap; a
// cell pushed off either edge of the grid is dropped.
#include <algorithm>
#include <limits>

#include "core/limits.h"
#include "model/cells/cell_store.h"

namespace calvix::model {

namespace {

constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();

}  // namespace

void CellStore::move_block(const RangeRef& block, bool move_rows, std::int64_t delta) {
    const std::int64_t limit = move_rows ? kLastRow : kLastCol;
    for (auto& [at, cell] : take_range(block)) {
        // Compared before adding, so that even the extreme deltas cannot
        // overflow the sum.
        const std::int64_t from = move_rows ? at.row : at.col;
        if (delta < -from || delta > limit - from) continue;
        const std::int64_t moved = from + delta;
        if (move_rows) {
            set(static_cast<std::uint32_t>(moved), at.col, std::move(cell));
        } else {
            set(at.row, static_cast<std::uint32_t>(moved), std::move(cell));
        }
    }
}

void CellStore::shift_rows(std::uint32_t at_row, std::int64_t delta) {
    move_block({{at_row, 0}, {kNoLimit, kNoLimit}}, true, delta);
}

void CellStore::shift_columns(std::uint32_t at_col, std::int64_t delta) {
    move_block({{0, at_col}, {kNoLimit, kNoLimit}}, false, delta);
}

void CellStore::shift_rows_in_columns(std::uint32_t col_a, std::uint32_t col_b,
                                      std::uint32_t at_row, std::int64_t delta) {
    const RangeRef block{{std::min(at_row, kLastRow), std::min(col_a, col_b)},
                         {std::max(at_row, kLastRow), std::max(col_a, col_b)}};
    move_block(block, true, delta);
}

void CellStore::shift_columns_in_rows(std::uint32_t row_a, std::uint32_t row_b,
                                      std::uint32_t at_col, std::int64_t delta) {
    const RangeRef block{{std::min(row_a, row_b), std::min(at_col, kLastCol)},
                         {std::max(row_a, row_b), std::max(at_col, kLastCol)}};
    move_block(block, false, delta);
}

}  // namespace calvix::model
