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

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/deps/calc_state.h"
#include "calc/pass/pass_formulas.h"
#include "core/clock.h"
#include "core/value.h"
#include "formula/expr.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

struct TrialReads;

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
    // One step of a compiled formula: push a number (a literal, a finished
    // formula cell of the closure, a stored cell of the trial workbook) or
    // apply + - * / to the two numbers on top.
    struct Step {
        enum Kind : std::uint8_t { Literal, Slot, Stored, Add, Sub, Mul, Div } kind;
        std::uint32_t index = 0;  // Slot: the slot; Stored: into stored_
        double number = 0;        // Literal
    };
    // The steps of the formula at a slot, [first, end) of steps_; none
    // (first == end) for a formula not of that shape.
    struct Program {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
    };
    bool compile(const CellKey& key, formula::Node node);
    // The number the program gives, as the evaluation would give it; false
    // where the evaluation must run (a value that is not a number, a result
    // that is not one, a formula cell not yet finished).
    bool run_program(const Program& program, const TrialReads& reads, double& out) const;

    std::vector<CellKey> cells_;
    // The closure's formula cells, and their slots each after the slots of
    // the closure's formulas it reads (those in a cycle last).
    PassFormulas formulas_;
    std::vector<std::size_t> order_;
    // The closure's plain formulas over numbers (+ - * / of literals and
    // cells of their own sheet), compiled once: a trial runs them without
    // walking their trees or looking their cells up again.
    std::vector<Program> programs_;  // by slot
    std::vector<Step> steps_;
    std::vector<CellKey> stored_;  // the cells outside the closure they read
};

}  // namespace calvix::calc
