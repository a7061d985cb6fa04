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
// trial's written cells change, so every other cell a formula of the
// closure reads is read once, when the plan is made.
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
#include "calc/base/cell_keys.h"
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
    // The formulas a trial evaluates, and about how many of them the cell
    // at `i` of cells() reaches: about what a trial writing only some cells
    // recalculates the general way.
    std::size_t formula_count() const noexcept { return order_.size(); }
    std::size_t reach(std::size_t i) const noexcept { return reach_[i]; }

    // Evaluates a trial on `workbook` (a copy of the plan's whose plan cells
    // the trial has written with values, perhaps earlier trials too) and
    // puts into `out`, in order, the values of `results` as the general
    // recalculation would leave them; `state` counts the formulas
    // evaluated. False when the trial met an array result or a circular
    // reference: `out` then means nothing, and the trial is to be done the
    // general way.
    bool run(CalcState& state, const model::Workbook& workbook, CellKeys results,
             std::vector<Value>& out, const Clock& clock = system_clock()) const;

    // Whether a trial on `workbook` as it is (a copy of the plan's, its plan
    // cells holding what the plan's workbook holds) gives every formula of
    // the closure the value the workbook stores. Then a trial that writes
    // only some of the plan's cells, the others holding their stored values,
    // answers what the general recalculation from the cells it writes
    // answers: the closure's other formulas read only cells that hold what
    // they held, and give what they stored.
    bool agrees_with_stored(CalcState& state, const model::Workbook& workbook,
                            const Clock& clock = system_clock()) const;

  private:
    // One step of a compiled formula: push a number (a literal, a finished
    // formula cell of the closure, a plan cell of the trial workbook, a
    // number stored outside the closure) or apply + - * / to the two
    // numbers on top.
    struct Step {
        enum Kind : std::uint8_t { Literal, Slot, Stored, Constant, Add, Sub, Mul, Div } kind;
        std::uint32_t index = 0;  // Slot: the slot; Stored: into cells_
        double number = 0;        // Literal, Constant
    };
    // One factor of a SUMPRODUCT over areas, for one cell of one area: a
    // number stored outside the closure, any other value stored there (the
    // product is 0), a plan cell or a formula cell of the closure.
    struct Factor {
        enum Kind : std::uint8_t { Number, Zero, Stored, Slot } kind;
        std::uint32_t index = 0;  // Stored: into cells_; Slot: the slot
        double number = 0;        // Number
    };
    // The steps of the formula at a slot, [first, end) of steps_, or with
    // `factors` set its sum of products, [first, end) of factors_ cell by
    // cell, `factors` of them for each cell; none (first == end) for a
    // formula of neither shape.
    struct Program {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        std::uint32_t factors = 0;
        bool numbers_only = false;  // factors all Number or Stored
    };
    bool compile(const CellKey& key, formula::Node node, const model::Workbook& workbook);
    bool compile_sumproduct(const CellKey& key, formula::Node call,
                            const model::Workbook& workbook);
    // What a compiled formula reads at `cell`, outside the closure's
    // formulas: a plan cell (its index), else what the workbook stores.
    std::optional<std::uint32_t> plan_cell(const CellKey& cell) const;
    // The number the program gives, as the evaluation would give it; false
    // where the evaluation must run (a value that is not a number, a result
    // that is not one, a formula cell not yet finished).
    bool run_program(const Program& program, const TrialReads& reads, double& out) const;
    bool run_sumproduct(const Program& program, const TrialReads& reads, double& out) const;

    std::vector<CellKey> cells_;
    // cells_ in CellKey order with their indices, while compiling.
    std::vector<std::pair<CellKey, std::uint32_t>> sorted_cells_;
    // The closure's formula cells, and their slots each after the slots of
    // the closure's formulas it reads (those in a cycle last).
    PassFormulas formulas_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> reach_;  // by plan cell
    // The closure's plain formulas over numbers (+ - * / of literals and
    // cells of their own sheet) and its SUMPRODUCTs of areas of their own
    // sheet, compiled once: a trial runs them without walking their trees,
    // reading their areas or looking their cells up again.
    std::vector<Program> programs_;  // by slot
    std::vector<Step> steps_;
    std::vector<Factor> factors_;
};

}  // namespace calvix::calc
