// engine/fill/fill_engine.h — fill_engine: extends a source range over a
// target range that holds it in one of its corners, continuing series and
// copying everything else, formulas with their relative references moved.
//
// The engine writes the working copy of a commit and lists every target
// position it wrote or cleared; it consults nothing but the stored cells and
// the pictures placed in cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/base/cell_key.h"
#include "core/cell_ref.h"
#include "core/expected.h"
#include "engine/fill/fill_mode.h"
#include "engine/limits.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Fills `target` from `source` on sheet `sheet` of `workbook` in `mode`,
// appending each target position to `changed`. A sheet index outside the
// workbook does nothing. Fails with "The fill is too large." (nothing
// written) when more than kFillCellsMax cells would be filled.
[[nodiscard]] calvix::Expected<void, std::string> fill_engine(
    model::Workbook& workbook, std::vector<calc::CellKey>& changed, std::size_t sheet,
    const RangeRef& source, const RangeRef& target, FillMode mode);

// True when the cell stores a number without a formula and its own style's
// number format is a date format (what the date fill modes are offered for).
bool cell_is_date(const model::Workbook& workbook, std::size_t sheet, CellRef cell);

}  // namespace calvix::engine
