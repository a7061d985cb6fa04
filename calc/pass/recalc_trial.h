// calc/pass/recalc_trial.h — TrialPlan: what a series of trials that write
// values into the same cells of a workbook needs worked out only once.
//
// Trials that write the same cells recalculate the same formulas: the
// closure of those cells over the shared index, as recalc_trial finds it.
// A plan finds it once, and each trial recalculates it on a workbook the
// caller keeps from one trial to the next (every formula the cells reach is
// evaluated again, so nothing of an earlier trial shows in a later one).
//
// A plan is made only where that closure is all a trial recalculates: no
// spill anywhere in the workbook and no #SPILL! known in it, no volatile
// formula, no iterative calculation, no circular reference, and no formula
// in the written cells. A trial that leaves that ground (a formula gives an
// array, a circular reference is met) says so, and its workbook is then to
// be dropped, with the trial done again through recalc_trial.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/deps/calc_state.h"
#include "core/clock.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

class TrialPlan {
  public:
    // The plan for trials writing values into `cells` (no repeats) of copies
    // of `workbook`, whose index `shared` is (read, never written; it must
    // outlive the plan); none when a trial could recalculate more than the
    // closure of the cells.
    static std::optional<TrialPlan> make(const DependencyIndex& shared,
                                         const model::Workbook& workbook,
                                         std::span<const CellKey> cells);

    // The cells the plan's trials write, in the order given.
    const std::vector<CellKey>& cells() const noexcept { return cells_; }

    // Recalculates `workbook` (a copy of the plan's, its plan cells written
    // with values, perhaps by earlier trials too) after a trial wrote its
    // cells; `state` counts the formulas evaluated. False when the trial met
    // an array result or a circular reference: `workbook` then holds what
    // the general recalculation would not have left, and is to be dropped.
    bool run(CalcState& state, model::Workbook& workbook,
             const Clock& clock = system_clock()) const;

  private:
    const DependencyIndex* shared_ = nullptr;
    std::vector<CellKey> cells_;
    std::vector<CellKey> closure_;
};

}  // namespace calvix::calc
