// ui/editor/key_pointing.h — pointing with the arrow keys while a formula
// is typed into a cell: each arrow moves (or, with Shift, stretches) the
// reference written at the caret, from the cell pointed last.
#pragma once

#include <cstdint>

namespace calvix::ui {

struct CellEditor;

// Moves the pointed cell by (row step, column step), clamped to the grid;
// with `extend` the reference becomes the range from the fixed corner to
// the new cell. `active_sheet` is the workbook's active sheet (the sheet
// pointed at). Writes the reference through CellEditor::point_reference.
void point_with_arrow_keys(CellEditor& editor, std::int64_t row_step, std::int64_t col_step,
                           bool extend, std::uint64_t active_sheet);

}  // namespace calvix::ui
