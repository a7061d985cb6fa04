// model/sheet_values.cpp — the values of a rectangle.
#include "model/sheet_values.h"

#include <algorithm>
#include <cstdint>

namespace calvix::model {

// Reads what a rectangle of a sheet shows, either as a dense list with one look-up per position or
// by visiting the places where values are kept. The sparse walk takes stored cells first, then
// single spilled values, then whole spilled arrays, and tests the last two against the stored
// cells so that a hidden value is not reported. Whole arrays are reached in two layers: one clips
// each showing array to the rectangle, the other walks the clipped cells, and a false from the
// callback ends both.
std::vector<Value> range_values(const Sheet& sheet, const RangeRef& range) {
    std::vector<Value> out;
    if (range.end.row < range.start.row || range.end.col < range.start.col) return out;
    // Widened before the + 1, so a range spanning all 32-bit rows counts 2^32 instead of wrapping
    // to 0.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    // Reserves at most 1,048,576 entries up front; a larger result grows as it is filled.
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(rows * cols, 1u << 20)));
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < cols; ++c)
            out.push_back(sheet.value_at(static_cast<std::uint32_t>(range.start.row + r),
                                         static_cast<std::uint32_t>(range.start.col + c)));
    return out;
}

void for_each_shown_value(const Sheet& sheet, const RangeRef& range,
                          FunctionRef<void(CellRef, const Value&)> fn) {
    if (range.end.row < range.start.row || range.end.col < range.start.col) return;
    // value_ref_at's rule, worked out from the stored cells: a stored value
    // shows unless it is Empty, and a formula cell hides a spilled value even
    // when its result is Empty.
    sheet.cells().for_each_row_run(range, [&](const CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const CellView cell = run.cell(i);
            if (!cell.value.is_empty()) fn(CellRef{run.row(i), run.col(i)}, cell.value);
        }
    });
    const SpillValues& spilled = *sheet.spill_values;
    for (auto it = spilled.lower_bound(range.start);
         it != spilled.end() && it->first.row <= range.end.row; ++it) {
        const CellRef at = it->first;
        // The map runs row by row, so the walk also passes cells beside the rectangle: for columns
        // 2 to 4, a key in column 7 of a middle row is skipped.
        if (at.col < range.start.col || at.col > range.end.col) continue;
        CellPtr cell = sheet.cells().get(at.row, at.col);
        if (cell && (!cell->value.is_empty() || cell->has_formula())) continue;
        fn(at, it->second);
    }
    // The kept blocks, cell by cell: a rest stands for that many shown values.
    for_each_block_cell(sheet, range, [&](CellRef at, const Value& value) {
        CellPtr cell = sheet.cells().get(at.row, at.col);
        if (!cell || (cell->value.is_empty() && !cell->has_formula())) fn(at, value);
        return true;
    });
}

bool for_each_block_part(
    const Sheet& sheet, const RangeRef& range,
    FunctionRef<bool(const RangeRef&, const SpillBlock&, const RangeRef&)> fn) {
    return sheet.spill_blocks->for_each_meeting(
        range, [&](const RangeRef& spill, const SpillBlock& block) {
            if (!sheet.spill_ranges->contains(spill)) return true;
            // The overlap of both: spill rows 2 to 9 against range rows 5 to 20 gives rows 5 to 9.
            const RangeRef part{
                {std::max(spill.start.row, range.start.row),
                 std::max(spill.start.col, range.start.col)},
                {std::min(spill.end.row, range.end.row), std::min(spill.end.col, range.end.col)}};
            return fn(spill, block, part);
        });
}

bool for_each_block_cell(const Sheet& sheet, const RangeRef& range,
                         FunctionRef<bool(CellRef, const Value&)> fn) {
    return for_each_block_part(
        sheet, range, [&](const RangeRef& spill, const SpillBlock& block, const RangeRef& part) {
            // 64-bit counters can pass an end of 2^32 - 1; 32-bit ones would wrap to 0 and loop
            // forever.
            for (std::uint64_t r = part.start.row; r <= part.end.row; ++r)
                for (std::uint64_t c = part.start.col; c <= part.end.col; ++c) {
                    const CellRef at{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
                    // The anchor is skipped without calling fn, so it cannot stop the walk.
                    if (at != spill.start && !fn(at, block.at(spill, at.row, at.col))) return false;
                }
            return true;
        });
}

}  // namespace calvix::model
