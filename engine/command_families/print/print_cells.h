// engine/command_families/print/print_cells.h — whether the draw record of one cell of a
// printed page is kept: a cell that shows nothing, fills nothing and draws no
// line is dropped before drawing.
#pragma once

#include <span>

#include "core/cell_ref.h"
#include "model/sheet.h"
#include "model/styles/style.h"

namespace calvix::engine {

// What the page drawing knows of one cell it considers drawing.
struct PrintCellMarks {
    CellRef at;
    const model::Style& style;        // the style it prints with (conditional formats applied)
    bool cond_format_result = false;  // at least one conditional-format rule applies
    bool has_fill = false;            // it has a fill colour
};

// The sheet and the merged areas that meet the cell area being drawn.
struct PrintCellArea {
    const model::Sheet& sheet;
    std::span<const RangeRef> merges;
};

// True when the record is kept: a fill colour, a conditional-format result,
// the top-left cell of a merged area, a value (an empty text counts), or a
// border line with a style or a colour.
bool print_cell_needed(const PrintCellArea& page, const PrintCellMarks& cell);

}  // namespace calvix::engine
