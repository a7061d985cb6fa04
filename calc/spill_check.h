// calc/spill_check.h — the rectangle an array result would cover from its
// anchor, and the questions both spill decisions ask of it: does it leave the
// grid, does a merged range overlap it, is any cell in it occupied.
//
// The decisions themselves are spill_blocked (declared in calc/calc_host.h:
// may a new array spill?) and CalcHost::spill_range (which rectangle an
// anchor's array covers now, for the spill-reference operator); both are
// defined in spill_check.cpp. They test the sheet as stored: cells, merged
// ranges, tables and the spills kept from earlier recalculations.
#pragma once

#include <cstdint>
#include <optional>

#include "core/cell_ref.h"
#include "model/sheet.h"

namespace calvix::calc {

// The cells an array of `rows` × `cols` anchored at `anchor` covers: from the
// anchor to (row + rows − 1, col + cols − 1). A dimension of 0 counts as 1;
// the additions saturate at the largest u32, so a huge array never wraps
// round onto the top of the sheet.
RangeRef spill_extent(CellRef anchor, std::uint64_t rows, std::uint64_t cols) noexcept;

// True when the extent reaches past the grid's last row or last column.
bool extent_off_grid(const RangeRef& extent) noexcept;

// True when any merged range of the sheet overlaps the extent.
bool extent_meets_merge(const model::Sheet& sheet, const RangeRef& extent) noexcept;

// True when a cell of the extent other than the anchor is occupied: stored
// with a value other than Empty or with a formula (a cell carrying only a
// style is free). Walks the stored cells band by band, so a tall empty
// extent costs nothing.
bool extent_occupied(const model::Sheet& sheet, const RangeRef& extent, CellRef anchor) noexcept;

// The spill range stored for the anchor (anchor included), or none.
std::optional<RangeRef> stored_spill_range(const model::Sheet& sheet, CellRef anchor) noexcept;

}  // namespace calvix::calc
