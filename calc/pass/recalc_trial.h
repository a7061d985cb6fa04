// calc/pass/recalc_trial.h — TrialPlan: what a series of trials that write
// values into the same cells of a workbook needs worked out only once.
//
// Trials that write the same cells recalculate the same formulas: the
// closure of those cells over the shared index, as recalc_trial finds it.
// A plan finds it once, with the formula cells of that closure and an order
// that puts each of them after the ones it reads, and each trial evaluates
// the closure again on a workbook the caller keeps from one trial to the
// next (every formula the cells reach is evaluated again, so nothing of an
// earlier trial shows in a later one). A trial answers the values of the
// cells asked for and writes nothing back: in the kept workbook only the
// trial's written cells change.
//
// A plan is made only where that closure is all a trial recalculates: no
// spill anywhere in the workbook and no #SPILL! known in it, no volatile
// formula, no iterative calculation, no circular reference, and no formula
// in the written cells. A trial that leaves that ground (a formula gives an
// array, a circular reference is met) says so, and is then to be done again
// through recalc_trial.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/deps/calc_state.h"
#include "calc/pass/pass_formulas.h"
#include "core/clock.h"
#include "core/value.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

class TrialPlan {
  public:
    // The plan for trials writing values into `cells` (no repeats) of copies
    // of `workbook`, whose index `shared` is (read, never written). Both
    // must outlive the plan, the workbook keeping its formulas (the plan
    // borrows their trees). None when a trial could recalculate more than
    // the closure of the cells.
    static std::optional<TrialPlan> make(const DependencyIndex& shared,
                                         const model::Workbook& workbook,
                                         std::span<const CellKey> cells);

    // The cells the plan's trials write, in the order given.
    const std::vector<CellKey>& cells() const noexcept { return cells_; }

    // Evaluates a trial on `workbook` (a copy of the plan's whose plan cells
    // the trial has written with values, perhaps earlier trials too) and
    // puts into `out`, in order, the values of `results` as the general
    // recalculation would leave them; `state` counts the formulas
    // evaluated. False when the trial met an array result or a circular
    // reference: `out` then means nothing, and the trial is to be done the
    // general way.
    bool run(CalcState& state, const model::Workbook& workbook, std::span<const CellKey> results,
             std::vector<Value>& out, const Clock& clock = system_clock()) const;

  private:
    std::vector<CellKey> cells_;
    // The closure's formula cells, and their slots each after the slots of
    // the closure's formulas it reads (those in a cycle last).
    PassFormulas formulas_;
    std::vector<std::size_t> order_;
};

}  // namespace calvix::calc
