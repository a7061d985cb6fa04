// calc/pass/recalc_trial.cpp — trial plans: the closure of a trial's written
// cells and its evaluation order found once, and each trial's evaluation of
// it.
#include "calc/pass/recalc_trial.h"

#include <algorithm>

#include "calc/deps/dependency_index.h"
#include "calc/pass/calc_host.h"
#include "calc/pass/spill.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

bool has_spills(const model::Workbook& workbook) {
    for (const model::SheetPtr& sheet : workbook.sheets)
        if (!sheet->spill_ranges->empty() || !sheet->spill_values->empty()) return true;
    return false;
}

// The slots of `map` with every formula after the formulas of the map it
// reads, as the index files them (a formula reading a range reads each of
// its cells); slots in order where that leaves a choice, and the members of
// a cycle, with what reads them, last in slot order.
std::vector<std::size_t> reading_order(const DependencyIndex& index, const FormulaMap& map) {
    const std::size_t n = map.capacity();
    // Edges from each slot to the slots that read it, kept flat.
    std::vector<std::size_t> first(n + 1, 0);
    std::vector<std::size_t> readers;
    std::vector<std::size_t> waiting_for(n, 0);
    std::vector<CellKey> found;
    for (std::size_t s = 0; s < n; ++s) {
        first[s] = readers.size();
        const CellKey& key = map.key_at(s);
        found.clear();
        index.dependents_of_cell(key.sheet, key.row, key.col, found);
        const std::size_t from = readers.size();
        for (const CellKey& k : found) {
            const std::size_t t = map.slot_of(k);
            if (t != FormulaMap::npos && t != s) readers.push_back(t);
        }
        std::sort(readers.begin() + static_cast<std::ptrdiff_t>(from), readers.end());
        readers.erase(
            std::unique(readers.begin() + static_cast<std::ptrdiff_t>(from), readers.end()),
            readers.end());
        for (std::size_t i = from; i < readers.size(); ++i) ++waiting_for[readers[i]];
    }
    first[n] = readers.size();
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t s = 0; s < n; ++s)
        if (waiting_for[s] == 0) order.push_back(s);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t e = first[order[i]]; e < first[order[i] + 1]; ++e)
            if (--waiting_for[readers[e]] == 0) order.push_back(readers[e]);
    if (order.size() < n)
        for (std::size_t s = 0; s < n; ++s)
            if (waiting_for[s] != 0) order.push_back(s);
    return order;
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
    plan.cells_.assign(cells.begin(), cells.end());
    // The closure comes sorted, as a pass takes its seeds; its formula cells
    // hold the same formulas in every trial workbook, which only the
    // trials' cells (none of them a formula) tell apart.
    const std::vector<CellKey> closure = shared.dependency_closure(cells);
    plan.formulas_ = pass_formulas(workbook, closure);
    plan.order_ = reading_order(shared, plan.formulas_.map);
    return plan;
}

bool TrialPlan::run(CalcState& state, const model::Workbook& workbook,
                    std::span<const CellKey> results, std::vector<Value>& out,
                    const Clock& clock) const {
    if (!state.circular.empty()) return false;
    const FormulaMap& map = formulas_.map;
    CalcHost host(workbook, map, state.random_state, clock);
    if (state.fixed_now) host.now_ = *state.fixed_now;
    host.file_path_ = state.file_path;
    host.evaluate_pending_in(order_);
    state.evaluated = host.memo.size();
    // An array result spills or shows #SPILL!, which the next trial's
    // recalculation would take for a spill near its cells; a circular
    // reference is listed by the general recalculation.
    if (host.saw_array || !host.spills.empty() || !host.circular_cells.empty()) return false;
    for (std::size_t slot = 0; slot < map.capacity(); ++slot) {
        const Value* v = host.memo.find_slot(slot);
        if (v != nullptr && is_spill_error(*v)) return false;
    }
    // A formula cell of the closure shows its trial value; every other cell
    // (a formula left out of the pass for a text that does not parse keeps
    // its value too) what the workbook holds.
    out.clear();
    out.reserve(results.size());
    for (const CellKey& key : results) {
        const std::size_t slot = map.slot_of(key);
        const Value* v = slot != FormulaMap::npos ? host.memo.find_slot(slot) : nullptr;
        if (v != nullptr) {
            out.push_back(*v);
        } else {
            const model::Sheet* sheet = workbook.find_sheet(key.sheet);
            out.push_back(sheet ? sheet->value_at(key.row, key.col) : Value::empty());
        }
    }
    return true;
}

}  // namespace calvix::calc
