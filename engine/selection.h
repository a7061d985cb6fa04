// engine/selection.h — Selection: the ranges a document has selected on its
// active sheet, with the active cell and the anchor of extension.
//
// A value type, copied freely: undo entries, windows and per-sheet lists each
// keep their own copy.
#pragma once

#include <vector>

#include "core/cell_ref.h"

namespace calvix::engine {

struct Selection {
    std::vector<RangeRef> ranges;
    CellRef active;
    CellRef anchor;

    // The single cell `cell`, active and anchor.
    static Selection at(CellRef cell) { return Selection{{RangeRef{cell, cell}}, cell, cell}; }
    // The selection of a sheet never visited: A1.
    static Selection fresh() { return at(CellRef{}); }

    friend bool operator==(const Selection&, const Selection&) = default;
};

}  // namespace calvix::engine
