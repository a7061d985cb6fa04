// calc/deps/dependency_follow.cpp — the dependency index follows a restored
// version.
#include "calc/deps/dependency_follow.h"

#include "calc/deps/refused_follow.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// Another sheet list changes what sheet names in formulas resolve to.
bool same_sheet_list(const model::Workbook& a, const model::Workbook& b) {
    if (a.sheets.size() != b.sheets.size()) return false;
    for (std::size_t i = 0; i < a.sheets.size(); ++i)
        if (!a.shares_sheet(i, b) && a.sheet(i).name != b.sheet(i).name) return false;
    return true;
}

bool shows_circ(model::CellPtr cell) {
    return cell && cell->value.is_error() && cell->value.as_error() == ErrorKind::Circ;
}

bool shows_spill_error(model::CellPtr cell) {
    return cell && cell->has_formula() && cell->value.is_error() &&
           cell->value.as_error() == ErrorKind::Spill;
}

}  // namespace

bool file_formula_cell(DependencyIndex& index, RefCollector& collector, const CellKey& key,
                       model::CellPtr cell, SheetList sheets) {
    if (cell == nullptr || !cell->has_formula()) return false;
    const model::Formula& f = *cell->formula;
    std::optional<formula::Expr> tree = f.tree();
    if (!tree) return false;
    const CollectedRefs& refs = collector.collect(*tree, key.sheet, sheets);
    index.index_formula(key, refs.areas, refs.is_volatile);
    return true;
}

void follow_version(CalcState& state, const model::Workbook& from, const model::Workbook& to) {
    // The version put back keeps spills the counts do not follow: the next
    // run counts them again.
    state.array_counts.reset();
    // And the formulas waiting for room in it.
    follow_refused(state, to);
    const auto rebuild = [&] { rebuild_dependencies(state.deps, state.circular, to); };
    if (!state.deps.covers_workbook() || !state.circular.empty() || !same_sheet_list(from, to))
        return rebuild();
    std::vector<std::pair<CellKey, model::CellPtr>> changed;
    for (std::size_t s = 0; s < to.sheets.size(); ++s) {
        if (to.shares_sheet(s, from)) continue;
        const model::CellStore& now = to.sheet(s).cells();
        for (const CellRef& at : model::CellStore::diff(from.sheet(s).cells(), now)) {
            model::CellPtr cell = now.get(at.row, at.col);
            // A cycle on either side: the list of circular references is
            // made by the rebuild.
            if (shows_circ(cell)) return rebuild();
            changed.emplace_back(CellKey{s, at.row, at.col}, cell);
        }
    }
    RefCollector collector;
    bool spill_error = false;
    for (const auto& [key, cell] : changed) {
        spill_error = spill_error || shows_spill_error(cell);
        if (!file_formula_cell(state.deps, collector, key, cell, to.sheets))
            state.deps.unindex_formula(key);
    }
    state.deps.rebuild_intervals();
    // The version put back may show #SPILL! where the one left showed none.
    if (spill_error && state.deps.spill_errors() == DependencyIndex::SpillErrors::None)
        state.deps.set_spill_errors(DependencyIndex::SpillErrors::Some);
}

}  // namespace calvix::calc
