// engine/command_families/whatif/whatif_context.h — WhatIfContext: a private copy of a
// document's workbook, calculated from the document's own dependency index,
// that answers "what would these cells show if those cells held these
// values", as often as asked, without touching the document.
//
// The index is shared, not copied: making a context costs nothing in the
// size of the workbook, and each evaluation costs what its inputs reach. A
// context made from a document must not outlive that document's index as it
// stood (a command makes it, searches, and drops it before its commit).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/deps/calc_state.h"
#include "calc/pass/recalc_trial.h"
#include "core/value.h"
#include "model/workbook.h"

namespace calvix::engine {

class Document;

// A cell of a workbook: sheet index, row and column, all 0-based.
struct WhatIfCell {
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

struct WhatIfInput {
    WhatIfCell cell;
    Value value;
};

class WhatIfContext {
  public:
    // Shares the document's index and copies its current workbook (sheets
    // shared until a trial writes one) and the small rest of its state; the
    // copy calculates automatically whatever the document's mode.
    explicit WhatIfContext(const Document& document);
    // A context that owns `state`, index included.
    WhatIfContext(calc::CalcState state, model::Workbook workbook);
    WhatIfContext(WhatIfContext&&) = default;
    WhatIfContext& operator=(WhatIfContext&&) = default;
    // A copy would copy an owned index: never wanted.
    WhatIfContext(const WhatIfContext&) = delete;
    WhatIfContext& operator=(const WhatIfContext&) = delete;

    // The values of `results` after writing `inputs` (in order; a later input
    // to the same cell wins; inputs on sheets past the end are skipped) into
    // a fresh copy of the context's workbook and recalculating from them.
    // Every call starts from the same workbook: nothing carries over.
    std::vector<Value> evaluate(std::span<const WhatIfInput> inputs,
                                std::span<const WhatIfCell> results);

    const model::Workbook& workbook() const noexcept { return workbook_; }
    // Formula cells the last evaluation calculated.
    std::uint64_t last_evaluated() const noexcept { return state_.evaluated; }

  private:
    bool holds_already(const WhatIfInput& input, const std::vector<calc::CellKey>& changed) const;
    // Writes the inputs into `trial` as evaluate does; the cells written.
    std::vector<calc::CellKey> write_inputs(model::Workbook& trial,
                                            std::span<const WhatIfInput> inputs) const;
    // The evaluation on the kept trial workbook under the plan, when the
    // inputs write the plan's cells and the trial stays within it, the
    // values of `results` in `out`; false otherwise, with the kept workbook
    // dropped.
    bool evaluate_planned(std::span<const WhatIfInput> inputs, std::span<const WhatIfCell> results,
                          std::vector<Value>& out);
    // Whether a trial that wrote `changed` into the kept workbook, not every
    // cell of the plan, still answers under it: it wrote only plan cells,
    // an input found every other plan cell's value there already, and the
    // document holds what the plan's formulas give. Those cells then get
    // their values back in the kept workbook, where earlier trials wrote
    // others.
    bool holds_the_rest(std::span<const WhatIfInput> inputs,
                        const std::vector<calc::CellKey>& changed);

    calc::CalcState state_;
    model::Workbook workbook_;
    // The document's index; null: state_'s own.
    const calc::DependencyIndex* shared_ = nullptr;
    // Trials that write the cells the first trial wrote (or enough of them,
    // the others holding their values already) share a plan and one trial
    // workbook, kept from one to the next (see TrialPlan).
    bool plan_tried_ = false;
    std::optional<calc::TrialPlan> plan_;
    std::optional<model::Workbook> kept_;
    std::vector<calc::CellKey> result_keys_;
    // Whether the document's values were checked against the plan's
    // formulas, and found to agree.
    bool stored_checked_ = false;
    bool stored_agrees_ = false;
    // The plan's cells in CellKey order with their places among them.
    std::vector<std::pair<calc::CellKey, std::size_t>> plan_places_;
};

// The input value callers write for a number: a Number (-0 as 0) when
// finite, #NUM! otherwise.
Value whatif_number(double x) noexcept;

}  // namespace calvix::engine
