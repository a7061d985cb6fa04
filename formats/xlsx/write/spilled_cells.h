// formats/xlsx/write/spilled_cells.h — SpilledCells: the cells of a sheet's
// spill ranges that show a spilled value and hold nothing of their own, row
// by row, left to right, each with the value it shows — what a worksheet
// part writes as their cached values, so that a reader that does not
// recalculate sees every element of every spill range.
//
// The cells are met one at a time as the part is written, never gathered:
// a whole-column spill is a million cells, and the rest of an array that
// the sheet keeps whole (Sheet::spill_blocks) is one value for all of them.
// The walk visits at most `budget` cells of the spill ranges (anchors and
// hidden cells count too), so a save costs what it writes; the first cell
// left unvisited is told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "core/value.h"
#include "model/sheet.h"

namespace calvix::xlsx {

struct SpilledCell {
    CellRef at;
    const Value* value;  // never Empty; lives as long as the sheet
};

class SpilledCells {
  public:
    SpilledCells(const model::Sheet& sheet, std::uint64_t budget);

    // The next cell; none past the last, or once `budget` cells were visited.
    std::optional<SpilledCell> next();

    // The cells of the spill ranges visited so far.
    std::uint64_t visited() const noexcept { return visited_; }
    // After the walk ended: the first cell the budget left unvisited, none
    // when every cell was visited.
    std::optional<CellRef> first_unvisited() const noexcept;
    // After the walk ended: the last row with a cell the budget left
    // unvisited (the walk goes row by row, so every row between the first
    // unvisited cell's and this one lacks its cells), none as above.
    std::optional<std::uint32_t> last_unvisited_row() const noexcept;

  private:
    // One spill range walked cell by cell; `at` is its next unvisited cell.
    struct Walk {
        RangeRef range;  // clipped to the grid
        CellRef anchor;
        const model::SpillBlock* block;  // the array kept whole, if any
        CellRef at;
        // The first spilled value at or after the cell the walk looked up
        // last: the next one it needs is mostly the next entry.
        model::SpillValues::const_iterator hint;
    };
    // The value the walk's cell shows, none where the writer has nothing to
    // write (the anchor, a cell with content, an Empty element).
    const Value* shown(Walk& walk) const;
    // Moves the walk past its current cell; false past its last one.
    static bool step(Walk& walk) noexcept;
    // Pushes the walk onto the heap in order of its next cell.
    void push(std::size_t index);

    const model::Sheet& sheet_;
    std::uint64_t budget_;
    std::uint64_t visited_ = 0;
    std::vector<Walk> walks_;
    // Indices of unfinished walks, a min-heap by their next cell: spill
    // ranges side by side in the same rows interleave cell by cell.
    std::vector<std::size_t> heap_;
    std::optional<CellRef> last_;  // the cell `next` gave last
};

}  // namespace calvix::xlsx
