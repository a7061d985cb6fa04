// calc/deps/refused_follow.h — the calculation state's list of the legacy
// array formulas waiting for room kept in step with the workbook version it
// recalculates.
//
// Each sheet holds the formulas waiting in its version (Sheet::refused_arrays),
// so that a version put back brings them back with its cells; the state keeps
// one list of them all, which a run reads and changes. Before a run the list
// is taken again from the sheets whose list is not the one it was last taken
// from or written to (a handle compared, so an edit pays nothing for the
// others); after a run the formulas it changed are written to their sheets.
#pragma once

#include <vector>

#include "calc/base/cell_key.h"
#include "calc/deps/calc_state.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::calc {

// state.refused_arrays becomes what `workbook`'s sheets hold; where it
// changes, the kept array counts go too (their least wanted element count
// bounds the list they were left with).
void follow_refused(CalcState& state, const model::Workbook& workbook);

// Writes the formulas of `keys` (repeats allowed) to their sheets of
// `workbook` as state.refused_arrays holds them, or their absence; a sheet's
// list is copied only when one of them changes it.
void file_refused(CalcState& state, model::Workbook& workbook, std::vector<CellKey> keys);

// No formula waits any more, on any sheet of `workbook` nor in the state.
void clear_refused(CalcState& state, model::Workbook& workbook);

}  // namespace calvix::calc
