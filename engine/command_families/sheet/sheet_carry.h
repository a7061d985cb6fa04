// engine/command_families/sheet/sheet_carry.h — what the edited sheet keeps by cell or
// range (merges, rules, tables, the filter, pictures in cells, comments,
// links, sparklines, the print area, pivot tables, drawn objects and the row
// and column records) carried through a structural edit of its cells.
#pragma once

#include <cstdint>

#include "formula/rewrite.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::engine {

// Through a cell shift or a block move on the sheet (InsertCells,
// DeleteCells, MoveBlock), after the cells moved. Drawn objects, pivot
// tables and line records stay where they are.
void adjust_sheet_for_edit(model::Sheet& sheet, const formula::SheetEdit& edit);

// Through `count` whole rows (columns when `columns`) inserted before line
// `at` (`insert`) or deleted from it, after the cells moved.
void adjust_sheet_for_line_edit(model::Sheet& sheet, bool columns, std::uint32_t at,
                                std::uint32_t count, bool insert);

}  // namespace calvix::engine
