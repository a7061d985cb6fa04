// calc/pass/range_read.h — walks that the range reads of CalcHost share with the
// spill checks: the values a sheet stores as spilled inside a rectangle, the
// arrays this pass has spilled on one sheet, and the shape of an array result.
//
// The range reads themselves are CalcHost's members read_range,
// visit_range_values, visit_range_batches and sheet_used_range
// (calc/pass/calc_host.h), defined in
// range_read.cpp. They see the workbook as the pass sees it: formula cells of
// the pass are evaluated on demand through read_cell, and arrays of this pass
// (`spills`) lie over what is stored. Every walk here goes in row-major (or
// CellKey) order, never in hash order, so which of two overlapping arrays
// wins never depends on a table's layout.
#pragma once

#include <cstdint>
#include <map>
#include <ranges>
#include <utility>

#include "calc/pass/calc_host.h"
#include "core/cell_ref.h"
#include "core/value.h"
#include "model/sheet.h"
#include "model/sheet_values.h"

namespace calvix::calc {

// Calls fn(cell, value) for each entry of the sheet's spilled-values map
// inside `range`, row by row, then for each cell inside it that the rest of
// a spilled array shows; stops early when fn returns false. Costs the
// entries of the rows the rectangle spans, whatever its height, and the
// rest cells it holds.
template <class F>
void for_each_spilled_value(const model::Sheet& sheet, const RangeRef& range, F&& fn) {
    const model::SpillValues& values = *sheet.spill_values;
    for (auto it = values.lower_bound(range.start);
         it != values.end() && it->first.row <= range.end.row; ++it) {
        const CellRef at = it->first;
        if (at.col < range.start.col || at.col > range.end.col) continue;
        if (!fn(at, it->second)) return;
    }
    model::for_each_block_cell(sheet, range, fn);
}

// True when the sheet stores a spilled value inside `range`.
bool has_spilled_value_in(const model::Sheet& sheet, const RangeRef& range);

// The arrays this pass has spilled on one sheet, anchor by anchor in CellKey
// order.
inline auto pass_spills_on(const SpillMap& spills, std::uint64_t sheet) {
    // Most passes spill nothing: no search then.
    if (spills.empty()) return std::ranges::subrange(spills.end(), spills.end());
    return std::ranges::subrange(spills.lower_bound(CellKey{sheet, 0, 0}),
                                 spills.lower_bound(CellKey{sheet + 1, 0, 0}));
}

// Rows and columns of a spilled result: an Array's own, 1 × 1 for anything
// else.
std::pair<std::uint64_t, std::uint64_t> result_shape(const Value& result) noexcept;

}  // namespace calvix::calc
