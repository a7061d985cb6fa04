// calc/base/store_walk.h — one walk of every sheet's stored cells, in CellKey
// order, cut into stretches of about as many cells each so that threads can
// walk them at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/cell_ref.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::calc {

// A place in the walk: a sheet and a row of it. A stretch of the walk runs
// from one place up to (not including) the next.
struct WalkPoint {
    std::size_t sheet = 0;
    std::uint32_t row = 0;
};

struct WalkStretch {
    WalkPoint from;
    WalkPoint to;
    std::uint64_t cells = 0;  // stored cells in the stretch
};

// Cuts the walk into at most `parts` stretches of about as many stored cells
// each, at band starts; the last runs to the end of the last sheet.
std::vector<WalkStretch> cut_walk(const model::Workbook& workbook, unsigned parts);

// Calls fn(sheet, stored cell) for every stored cell of the stretch in rows
// and columns up to `last` (the grid's last cell, or ~0 for every cell).
template <class F>
void walk_stretch_cells(const model::Workbook& workbook, const WalkStretch& stretch,
                        const CellRef& last, F&& fn) {
    const std::size_t sheets = std::min(stretch.to.sheet + 1, workbook.sheets.size());
    for (std::size_t s = stretch.from.sheet; s < sheets; ++s) {
        const std::uint32_t first = s == stretch.from.sheet ? stretch.from.row : 0;
        std::uint32_t last_row = last.row;
        if (s == stretch.to.sheet) {
            if (stretch.to.row == 0) break;
            last_row = std::min(last_row, stretch.to.row - 1);
        }
        if (first > last_row) continue;
        // A run of cells at a time: the cursor is asked once a run, not once
        // a cell.
        workbook.sheet(s).cells().for_each_run(
            RangeRef{{first, 0}, {last_row, last.col}}, [&](const model::CellRun& run) {
                for (std::uint32_t k = 0; k < run.size(); ++k)
                    fn(s, model::StoredCell{run.row(k), run.col(k), run.cell(k)});
            });
    }
}

}  // namespace calvix::calc
