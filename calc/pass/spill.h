// calc/pass/spill.h — spills, in one place: the rectangle an array result would
// cover from its anchor and the tests of it (does it leave the grid, does a
// merged range overlap it, is any cell in it occupied); placing the arrays of
// a pass into the sheets, keeping those that did not change and withdrawing
// those that are gone; and the cells a change of spills sends back for
// evaluation.
//
// The decisions "may a new array spill?" (spill_blocked, declared in
// calc/pass/calc_host.h) and "which rectangle does an anchor's array cover now?"
// (CalcHost::spill_range, for the spill-reference operator) are defined in
// spill.cpp. They test the sheet as stored: cells, merged ranges, tables and
// the spills kept from earlier recalculations.
//
// Write-back runs after a recalculation pass has written its values back:
// the arrays its formulas produced go into the sheets (the spill ranges, and
// the spilled values a cell, or the array kept whole as one shared block
// when it is large or stands for a larger one), old spills that are gone or
// changed are withdrawn, anchors whose array cannot be placed show #SPILL!,
// and the formula cells that read cells spilled into or freed are handed
// back as the next pass's seeds. An anchor whose array is unchanged (same
// extent, same elements, nothing in the way) touches no map and reports
// nobody, so a pass whose arrays did not change ends the recalculation.
// Sheets and bands are taken for writing only where something changes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/base/cell_keys.h"
#include "calc/base/refused_arrays.h"
#include "calc/pass/calc_host.h"
#include "core/cell_ref.h"
#include "core/value.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::calc {

class DependencyIndex;

// -- The extent and its tests (spill.cpp) -------------------------------------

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

// -- Cells a change of spills sends back (spill.cpp) --------------------------

// True for a #SPILL! value.
bool is_spill_error(const Value& v) noexcept;

// Every formula cell of the index on `sheet` up to (last_row, last_col) whose
// value shows #SPILL!: anchors that a cleared cell may have unblocked.
void spill_errors_up_to(const model::Workbook& workbook, const DependencyIndex& deps,
                        std::uint64_t sheet, std::uint32_t last_row, std::uint32_t last_col,
                        std::vector<CellKey>& out);

// The cells near a changed cell whose spill state it may change: anchors of
// spills covering it, and #SPILL! cells up to 64 rows above and 64 columns
// to its left (which it may have been blocking).
void spill_neighbours(const model::Sheet& sheet, const CellKey& key, std::vector<CellKey>& seeds);
// Its two halves: the anchors of spills covering the cell, and the #SPILL!
// cells above and to the left.
void spill_anchors_over(const model::Sheet& sheet, const CellKey& key, std::vector<CellKey>& seeds);
void blocked_spills_near(const model::Sheet& sheet, const CellKey& key,
                         std::vector<CellKey>& seeds);
// blocked_spills_near for every cell of `range` on sheet `sheet_index`, in
// one walk: the #SPILL! cells of the range widened 64 rows up and 64
// columns left, but its last cell (near no other cell of it).
void blocked_spills_near_rect(const model::Sheet& sheet, std::uint64_t sheet_index,
                              const RangeRef& range, std::vector<CellKey>& seeds);

// -- Placing, keeping and withdrawing (spill_place.cpp) -----------------------

// A rectangle on one sheet that a withdrawn spill left empty.
struct SpillRegion {
    std::uint64_t sheet = 0;
    RangeRef range;

    friend bool operator==(const SpillRegion&, const SpillRegion&) = default;
};

// The cells the sheet keeps for `a` spilled (anchor included): its stored
// block when the sheet keeps its rest as one value, which it does for a rest
// of at least kMinKeptRestCells cells or, with `rest_whole`, of any size;
// else every cell of its extent.
std::uint64_t stored_spill_cells(const Array& a, bool rest_whole = false) noexcept;

// Places, keeps or withdraws the spill of every seed (in the given order, the
// pass's sorted seeds) from the pass's arrays `spills`; appends to
// `next_seeds` the formula cells that must be evaluated again (repeats
// possible) and to `freed` the regions that old spills no longer cover. The
// #NUM! of a `refused` anchor keeps its rest as one value whatever its size:
// a refusal stores one element, however many refused blocks there are.
// Appends to `blocked`, when given, the anchors whose array it could not
// place (now #SPILL!).
void spill_write_back(model::Workbook& workbook, CellKeys seeds, const SpillMap& spills,
                      const DependencyIndex& deps, std::vector<CellKey>& next_seeds,
                      std::vector<SpillRegion>& freed,
                      const RefusedArrays& refused = RefusedArrays(),
                      std::vector<CellKey>* blocked = nullptr);

// True when the stored spill `stored` of the anchor (row, col) already shows
// exactly `array` (kept whole as stored_spill_cells says): same extent, nothing merged over it, the
// anchor in no table, and every covered cell free in the cell store and holding the matching
// element as a spilled value (or, for an array the sheet keeps whole, the kept block holding the
// same elements).
bool spill_unchanged(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                     const RangeRef& stored, const Array& array, bool rest_whole = false);

// Withdraws the stored spill `range` of `anchor`: its kept block, else the
// spilled values of every cell of the range, row by row; and the anchor's
// entry.
void withdraw_spill(model::Sheet& sheet, const RangeRef& range, CellRef anchor);

// True when a cell of `extent` other than the anchor is occupied: it has
// content in the cell store, or holds a spilled value (of any anchor).
bool spill_target_occupied(const model::Sheet& sheet, const RangeRef& extent, CellRef anchor);

}  // namespace calvix::calc
