// formats/xlsx/write/dynamic_spill_ranges.cpp — spill ranges of dynamic formulas.
#include "formats/xlsx/write/dynamic_spill_ranges.h"

namespace calvix::xlsx {

// Checks recorded spill ranges against the sheet's cells: single-cell ranges are skipped before
// any lookup, and a range whose anchor cell is absent or has no formula drops out.
std::map<CellRef, RangeRef> dynamic_spill_ranges(const model::Sheet& sheet) {
    std::map<CellRef, RangeRef> out;
    for (const auto& [range, anchor] : *sheet.spill_ranges) {
        if (range.start == range.end) continue;
        model::CellPtr cell = sheet.cells().get(anchor.row, anchor.col);
        if (cell && cell->formula && !cell->formula->array()) out[anchor] = range;
    }
    return out;
}

}  // namespace calvix::xlsx
