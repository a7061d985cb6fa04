// model/sheet_values.h — range_values: the values shown in a rectangle of a
// sheet, row by row, for whoever needs a block of them at once (the command
// families, the chart caches of the file writers); for_each_shown_value: the
// same found where they are stored, for a reader that places them itself.
#pragma once

#include <vector>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "core/value.h"
#include "model/sheet.h"

namespace calvix::model {

// One value per position of the rectangle, row by row (stored, else spilled,
// else Empty): rows × columns entries; none for a rectangle whose corners are
// out of order.
std::vector<Value> range_values(const Sheet& sheet, const RangeRef& range);

// Calls fn(cell, value) for each cell of the rectangle where value_at shows
// a value that is stored or spilled there: the stored cells row by row, then
// the spilled values that no stored value or formula hides, then the cells
// of the rectangle that the spilled arrays kept whole show. Each cell comes
// at most once; the cells not met show Empty. Costs the stored cells of the
// rectangle, the spilled values of its rows and the block cells it holds,
// not a look-up per cell.
void for_each_shown_value(const Sheet& sheet, const RangeRef& range,
                          FunctionRef<void(CellRef, const Value&)> fn);

// Calls fn(cell, value) for each cell inside `range` that a spilled array
// the sheet keeps whole shows (Sheet::spill_blocks: its stored block and
// its rest, never its anchor), whatever is stored there, block by block and
// row by row; stops as soon as fn returns false and then answers false.
// Costs the block cells the rectangle holds.
bool for_each_block_cell(const Sheet& sheet, const RangeRef& range,
                         FunctionRef<bool(CellRef, const Value&)> fn);

// Calls fn(spill range, block, part) for each spilled array the sheet keeps
// whole that shows inside `range`, with `part` the cells of the range it
// covers (its anchor among them when the range holds it: the caller leaves
// it out), block by block; stops as soon as fn returns false and then
// answers false. Costs the blocks that may reach the range (found by
// SpillBlocks::for_each_meeting), not their cells.
bool for_each_block_part(const Sheet& sheet, const RangeRef& range,
                         FunctionRef<bool(const RangeRef&, const SpillBlock&, const RangeRef&)> fn);

}  // namespace calvix::model
