// calc/spill_write_back.h — spill write-back: after a recalculation pass has
// written its values back, the arrays its formulas produced are placed into
// the sheets (the spill-anchor and spilled-values maps), old spills that are
// gone or changed are withdrawn, anchors whose array cannot be placed show
// #SPILL!, and the formula cells that read cells spilled into or freed are
// handed back as the next pass's seeds.
//
// An anchor whose array is unchanged (same extent, same elements, nothing in
// the way) touches no map and reports nobody, so a pass whose arrays did not
// change ends the recalculation. Sheets and bands are taken for writing only
// where something changes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calc/calc_host.h"
#include "calc/cell_key.h"
#include "core/cell_ref.h"
#include "core/value.h"

namespace calvix::model {
struct Workbook;
struct Sheet;
}  // namespace calvix::model

namespace calvix::calc {

class DependencyIndex;

// A rectangle on one sheet that a withdrawn spill left empty.
struct SpillRegion {
    std::uint64_t sheet = 0;
    RangeRef range;

    friend bool operator==(const SpillRegion&, const SpillRegion&) = default;
};

// Places, keeps or withdraws the spill of every seed (in the given order, the
// pass's sorted seeds) from the pass's arrays `spills`; appends to
// `next_seeds` the formula cells that must be evaluated again (repeats
// possible) and to `freed` the regions that old spills no longer cover.
void spill_write_back(model::Workbook& workbook, std::span<const CellKey> seeds, const SpillMap& spills,
                      const DependencyIndex& deps, std::vector<CellKey>& next_seeds,
                      std::vector<SpillRegion>& freed);

// True when the stored spill `stored` of the anchor (row, col) already shows
// exactly `array`: same extent, nothing merged over it, the anchor in no
// table, and every covered cell free in the cell store and holding the
// matching element as a spilled value.
bool spill_unchanged(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col, const RangeRef& stored,
                     const Array& array);

// Withdraws the stored spill `range` of `anchor`: the spilled values of every
// cell of the range, row by row, and the anchor's entry.
void withdraw_spill(model::Sheet& sheet, const RangeRef& range, CellRef anchor);

// True when a cell of `extent` other than the anchor is occupied: it has
// content in the cell store, or holds a spilled value (of any anchor).
bool spill_target_occupied(const model::Sheet& sheet, const RangeRef& extent, CellRef anchor);

}  // namespace calvix::calc
