// calc/base/store_walk.h — one walk of the formula cells of every sheet, in
// CellKey order, cut into stretches of about as many of them each so that
// threads can walk them at once.
//
// The walk reads only the leaves of the stores that may hold a formula, by
// the leaves' counts (model/cells/band.h): a leaf whose counts are known and
// say no formula is passed unread, and a band or sheet of such leaves adds
// nothing to the walk. So a sheet of plain values costs one look at each
// leaf's summary, not a read of each cell. The counts are exact wherever they
// are known (every write to a leaf keeps them or forgets them), so no formula
// cell is missed.
#pragma once

#include <algorithm>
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

// Whether a leaf holds a formula, by its counts.
inline bool may_hold_formulas(const model::Band::Leaf& leaf) noexcept {
    return leaf.counts.formulas > 0;
}

// The leaf's formula cells, by its counts.
inline std::uint64_t formula_bound(const model::Band::Leaf& leaf) noexcept {
    return leaf.counts.formulas;
}

// At least as many as the formula cells of every sheet, from the leaves'
// counts alone: what the walk below would call `cells` in all.
std::uint64_t formula_cell_bound(const model::Workbook& workbook);

// Consecutive rows of one sheet, whole bands from first_row on, in which the
// walk reads the leaves that may hold a formula.
struct WalkSpan {
    std::size_t sheet = 0;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
};

struct WalkStretch {
    std::vector<WalkSpan> spans;  // in CellKey order
    // The stored cells of the stretch that may hold a formula: at least as
    // many as its formula cells.
    std::uint64_t cells = 0;
};

// Cuts the walk into at most `parts` stretches (at least one, perhaps
// empty) of about as many cells that may hold a formula each, at band
// starts.
std::vector<WalkStretch> cut_walk(const model::Workbook& workbook, unsigned parts);

// Calls fn(sheet, stored cell) for the stored cells of the stretch in rows
// and columns up to `last` (the grid's last cell, or ~0 for every cell)
// that lie in leaves that may hold a formula: every formula cell among them,
// and some cells without one beside them.
template <class F>
void walk_stretch_cells(const model::Workbook& workbook, const WalkStretch& stretch,
                        const CellRef& last, F&& fn) {
    for (const WalkSpan& span : stretch.spans) {
        if (span.sheet >= workbook.sheets.size() || span.first_row > last.row) continue;
        const std::uint32_t last_row = std::min(span.last_row, last.row);
        // A run of cells at a time: the cursor is asked once a run, not once
        // a cell.
        workbook.sheet(span.sheet)
            .cells()
            .for_each_run(
                RangeRef{{span.first_row, 0}, {last_row, last.col}}, &may_hold_formulas,
                [&](const model::CellRun& run) {
                    for (std::uint32_t k = 0; k < run.size(); ++k)
                        fn(span.sheet, model::StoredCell{run.row(k), run.col(k), run.cell(k)});
                });
    }
}

}  // namespace calvix::calc
