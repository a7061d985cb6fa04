// engine/tables/table_cell_style.h — the style a cell inside a table shows:
// its own effective style overlaid, by its place in the table, with the
// colours of the table's style.
//
// A table's look is never stored in its cells; the grid, printed pages and
// the conversion of a table to plain cells all ask here, so the three agree.
#pragma once

#include <cstdint>

#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/styles/style.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The style cell (row, col) of sheet `sheet` shows inside `table` (one of
// that sheet's tables, holding the cell). A sheet index past the list starts
// from the default style. Never fails; nothing is changed.
model::Style table_cell_style(const model::Workbook& workbook, std::uint64_t sheet,
                              const model::Table& table, std::uint32_t row, std::uint32_t col);

}  // namespace calvix::engine
