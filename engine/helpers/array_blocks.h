// engine/helpers/array_blocks.h — the blocks of the array formulas (legacy
// arrays and dynamic spills) of a sheet that meet a rectangle: what an edit
// that would cut one refuses.
#pragma once

#include <vector>

#include "core/cell_ref.h"
#include "model/sheet.h"

namespace calvix::engine {

// The block of every array formula of several cells that meets `area`: those
// placed as spills (anchored anywhere) and those anchored inside `area`,
// and the spill range of every dynamic-array formula that meets `area`
// (its anchor or a spilled cell), each once, in no particular order. Reads
// the spill ranges and the formula cells of `area`, not every stored cell.
std::vector<RangeRef> array_blocks_meeting(const model::Sheet& sheet, const RangeRef& area);

}  // namespace calvix::engine
