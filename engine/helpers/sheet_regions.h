// engine/helpers/sheet_regions.h — sheet geometry the selection commands and
// the data commands share: the current region around a cell, the cell a jump
// move (Ctrl+arrow) lands on, ranges grown so they never cut a merged area,
// and the text form of a list of ranges.
//
// All of them read one sheet and change nothing. Lookups go through the cell
// store and the spilled values, never over the whole sheet: the current
// region follows the columns' runs of values a band at a time and looks at a
// whole row or column only at the region's edge.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::engine {

// Every position a stored cell may have, those outside the grid included:
// a walk of the whole cell store over it reads each cell once, where finding
// the cells' extent first would read them all twice.
inline constexpr RangeRef kEveryStoredPosition{{0, 0}, {UINT32_MAX, UINT32_MAX}};

// The block of occupied cells around (row, col), diagonal neighbours
// included; the cell alone when nothing around it is occupied. A stored cell
// with a value or a formula, or a spilled value, occupies its position.
RangeRef current_region(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col);

// Where a jump from (row, col) by (dr, dc), each -1, 0 or 1, lands: the end
// of the run of filled cells it starts in, else the next filled cell in that
// direction, else the sheet's edge.
CellRef jump_target(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col, int dr,
                    int dc);

// Grows every range that is neither whole rows nor whole columns until no
// merged area of the sheet is cut by it; ranges are neither merged nor
// reordered.
void expand_ranges_to_merges(std::vector<RangeRef>& ranges, const model::Sheet& sheet);

// The A1 texts of the ranges joined by commas ("A1:B2,D4", "B:D", "2:5").
std::string selection_text(std::span<const RangeRef> ranges);

// True for a range spanning every row or every column of the grid.
bool whole_lines(const RangeRef& range) noexcept;

}  // namespace calvix::engine
