// calc/pass/recalc.h — the recalculation driver: every edit of a workbook ends
// here, with a full recalculation (recalc_all) or one from the cells the
// edit changed (recalc_changed).
//
// How the engine calls it, on the copy of the workbook a command is about to
// publish and the document's CalcState:
//   - a new document, Calculate Now, and every structural edit (rows,
//     columns, cells or sheets inserted or deleted …): recalc_all;
//   - any other edit that changed at least one cell: recalc_changed with the
//     changed cells, in the order the command recorded them (repeats are
//     fine); nothing when no cell changed;
//   - a workbook put back by undo, redo or a rollback: no recalculation, but
//     rebuild_dependencies (calc/deps/dependency_index.h).
// On return every formula value, spill and #SPILL! of the workbook is up to
// date, within the pass limit.
//
// Both entry points end in passes: each pass evaluates its formula cells
// through one CalcHost (each formula once, on demand, in dependency order),
// runs the iteration passes when circular references meet iterative
// calculation, writes changed values back, places or withdraws spills, and
// seeds the next pass with the formulas that read cells spills changed. At
// most kMaxPasses passes run; a workbook that has not settled by then keeps
// the values written so far.
//
// With CALVIX_PROFILE set in the environment (core/profile_switch.h), timing
// lines go to standard error. Everything runs on the caller's thread, the
// engine's.
#pragma once

#include <span>

#include "calc/base/cell_key.h"
#include "calc/deps/calc_state.h"
#include "core/clock.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

// Full recalculation: the index is rebuilt from every formula, every spill is
// forgotten, and every formula cell whose text parses is evaluated.
void recalc_all(CalcState& state, model::Workbook& workbook, const Clock& clock = system_clock());

// Recalculation after an edit that changed `changed`: changed formulas are
// filed again, cells near spills added, and the closure of those cells over
// the index evaluated (in Manual mode only the changed formula cells). A
// large block of changed keys listed row by row or column by column, holding
// no formula on a sheet without spills, is taken whole: its readers are found
// for the block, not with a lookup for each of its cells.
// On a state whose index does not cover the workbook (no recalc_all or
// rebuild_dependencies yet), this is recalc_all: the index could not tell
// which formulas read the changed cells.
void recalc_changed(CalcState& state, model::Workbook& workbook, std::span<const CellKey> changed,
                    const Clock& clock = system_clock());

// recalc_changed for a trial copy of a workbook whose cells of `changed`
// were given values: the closure comes from `shared`, the index of the
// workbook the copy was taken from, which is read and never written, so
// the trial costs what the changed cells reach and nothing in the size of
// the index. `state` keeps the trial's own circular list, random state and
// count; its own index is used only when `shared` does not cover the
// workbook (then this is recalc_all on `state`).
void recalc_trial(const DependencyIndex& shared, CalcState& state, model::Workbook& workbook,
                  std::span<const CellKey> changed, const Clock& clock = system_clock());

// The passes over `seeds` (taken over; any order, repeats allowed).
void recalc_run(CalcState& state, model::Workbook& workbook, std::vector<CellKey> seeds,
                const Clock& clock = system_clock());

}  // namespace calvix::calc
