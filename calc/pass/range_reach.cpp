// calc/pass/range_reach.cpp — how far into a rectangle a read of it can find
// a value: what lets a read of a whole column far wider than its values keep
// only the cells that hold them, the blank rest standing for the others.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "calc/pass/calc_host.h"
#include "calc/pass/range_read.h"
#include "calc/pass/spill.h"
#include "model/workbook.h"

namespace calvix::calc {

std::optional<RangeRef> CalcHost::reach_within(std::uint64_t sheet, const RangeRef& range,
                                               std::uint64_t max_cells) {
    if (sheet >= workbook_->sheets.size()) return std::nullopt;
    const model::Sheet& s = workbook_->sheet(sheet);
    RangeRef reach{range.start, range.start};
    const auto cells = [&] {
        return std::uint64_t{reach.end.row - range.start.row + 1} *
               std::uint64_t{reach.end.col - range.start.col + 1};
    };
    // Widens the reach to (row, col), kept inside the range; true once it
    // holds more than max_cells.
    const auto widen = [&](std::uint32_t row, std::uint32_t col) {
        reach.end.row = std::clamp(row, reach.end.row, range.end.row);
        reach.end.col = std::clamp(col, reach.end.col, range.end.col);
        return cells() > max_cells;
    };
    const auto widen_by = [&](const RangeRef& extent) {
        return extent.intersects(range) && widen(extent.end.row, extent.end.col);
    };
    for (const auto& [extent, anchor] : *s.spill_ranges) {
        // Ranges come by start row: none further on meets the range.
        if (extent.start.row > range.end.row) break;
        if (widen_by(extent)) return reach;
    }
    for (const auto& [anchor, result] : pass_spills_on(spills, sheet)) {
        if (anchor.row > range.end.row) break;  // anchors come row by row
        const auto [rows, cols] = result_shape(result);
        if (widen_by(spill_extent(CellRef{anchor.row, anchor.col}, rows, cols))) return reach;
    }
    bool over = false;
    s.cells().for_each_run(range, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size() && !over; ++i) {
            const model::CellView cell = run.cell(i);
            // A cell that holds a format alone shows no value.
            if (!cell.has_formula() && cell.value.is_empty()) continue;
            over = widen(run.row(i), run.col(i));
            if (over || !cell.has_formula()) continue;
            // A legacy array not evaluated yet fills its block all the same.
            if (const RangeRef* block = cell.formula->array()) over = widen_by(*block);
        }
        return !over;
    });
    return reach;
}

}  // namespace calvix::calc
