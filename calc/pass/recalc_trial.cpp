// calc/pass/recalc_trial.cpp — trial plans: the closure of a trial's written
// cells found once, and each trial's recalculation of it.
#include "calc/pass/recalc_trial.h"

#include "calc/deps/dependency_index.h"
#include "calc/pass/recalc.h"
#include "calc/pass/spill.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

bool has_spills(const model::Workbook& workbook) {
    for (const model::SheetPtr& sheet : workbook.sheets)
        if (!sheet->spill_ranges->empty() || !sheet->spill_values->empty()) return true;
    return false;
}

}  // namespace

std::optional<TrialPlan> TrialPlan::make(const DependencyIndex& shared,
                                         const model::Workbook& workbook,
                                         std::span<const CellKey> cells) {
    // recalc_trial adds to the written cells the spill anchors over them,
    // blocked spills near them, #SPILL! cells a cleared cell may free and
    // the cells of spills withdrawn, and more passes follow a spill: with
    // no spill and no #SPILL!, the closure of the cells is the whole trial.
    if (!shared.covers_workbook() || shared.has_volatile() ||
        shared.spill_errors() != DependencyIndex::SpillErrors::None)
        return std::nullopt;
    if (workbook.calc.iterative || workbook.calc.mode == model::CalcMode::Manual ||
        has_spills(workbook))
        return std::nullopt;
    for (const CellKey& key : cells) {
        if (key.sheet >= workbook.sheets.size()) return std::nullopt;
        const model::Cell* cell = workbook.sheet(key.sheet).cells().get(key.row, key.col);
        if (cell != nullptr && cell->has_formula()) return std::nullopt;
    }
    TrialPlan plan;
    plan.shared_ = &shared;
    plan.cells_.assign(cells.begin(), cells.end());
    plan.closure_ = shared.dependency_closure(cells);
    return plan;
}

bool TrialPlan::run(CalcState& state, model::Workbook& workbook, const Clock& clock) const {
    if (!state.circular.empty()) return false;
    recalc_run_trial(*shared_, state, workbook, closure_, clock);
    if (!state.circular.empty() || has_spills(workbook)) return false;
    // An array that could not spill shows #SPILL!, which the next trial's
    // recalculation would take for a blocked spill near its cells.
    for (const CellKey& key : closure_) {
        const model::Sheet* sheet = workbook.find_sheet(key.sheet);
        const model::Cell* cell = sheet ? sheet->cells().get(key.row, key.col) : nullptr;
        if (cell != nullptr && is_spill_error(cell->value)) return false;
    }
    return true;
}

}  // namespace calvix::calc
