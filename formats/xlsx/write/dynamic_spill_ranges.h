// formats/xlsx/write/dynamic_spill_ranges.h — the dynamic-array formulas of a sheet
// whose last results spilled over more than one cell, by anchor.
#pragma once

#include <map>

#include "core/cell_ref.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// Each spill range of more than one cell whose anchor holds a formula
// without an array block (a dynamic-array formula, not a legacy array
// formula), ordered by anchor row, then column.
std::map<CellRef, RangeRef> dynamic_spill_ranges(const model::Sheet& sheet);

}  // namespace calvix::xlsx
