// engine/command_families/whatif/whatif_context.cpp — the private evaluation copy of a
// document behind goal seek, data tables and the solver.
#include "engine/command_families/whatif/whatif_context.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "calc/pass/recalc.h"
#include "engine/document.h"

namespace calvix::engine {

namespace {

// Everything of a calculation state but its index.
calc::CalcState without_index(const calc::CalcState& from) {
    calc::CalcState s;
    s.fixed_now = from.fixed_now;
    s.file_path = from.file_path;
    s.circular = from.circular;
    s.random_state = from.random_state;
    s.beside_from = from.beside_from;
    s.rebuild_from = from.rebuild_from;
    s.parallel_from = from.parallel_from;
    s.eval_threads = from.eval_threads;
    return s;
}

}  // namespace

WhatIfContext::WhatIfContext(const Document& document)
    : state_(without_index(document.calc)),
      workbook_(document.workbook()),
      shared_(&document.calc.deps) {
    workbook_.calc.mode = model::CalcMode::Automatic;
}

WhatIfContext::WhatIfContext(calc::CalcState state, model::Workbook workbook)
    : state_(std::move(state)), workbook_(std::move(workbook)) {
    workbook_.calc.mode = model::CalcMode::Automatic;
}

bool WhatIfContext::holds_already(const WhatIfInput& input,
                                  const std::vector<calc::CellKey>& changed) const {
    // Writing a number into a plain cell that already holds exactly that
    // number (and no picture) changes nothing, so it is neither written nor
    // recalculated from; an earlier input to the same cell keeps it a write.
    if (input.value.kind() != ValueKind::Number) return false;
    const model::Sheet& base = workbook_.sheet(input.cell.sheet);
    model::CellPtr cell = base.cells().get(input.cell.row, input.cell.col);
    if (!cell || cell->formula || cell->value.kind() != ValueKind::Number) return false;
    if (std::bit_cast<std::uint64_t>(cell->value.as_number()) !=
        std::bit_cast<std::uint64_t>(input.value.as_number()))
        return false;
    if (base.cell_pictures->contains(CellRef{input.cell.row, input.cell.col})) return false;
    for (const calc::CellKey& k : changed)
        if (k.sheet == input.cell.sheet && k.row == input.cell.row && k.col == input.cell.col)
            return false;
    return true;
}

std::vector<calc::CellKey> WhatIfContext::write_inputs(model::Workbook& trial,
                                                       std::span<const WhatIfInput> inputs) const {
    std::vector<calc::CellKey> changed;
    changed.reserve(inputs.size());
    for (const WhatIfInput& input : inputs) {
        if (input.cell.sheet >= trial.sheets.size()) continue;
        if (holds_already(input, changed)) continue;
        model::Sheet& sheet = trial.sheet_mut(input.cell.sheet);
        if (!sheet.set_value(input.cell.row, input.cell.col, input.value)) continue;
        changed.push_back({input.cell.sheet, input.cell.row, input.cell.col});
    }
    return changed;
}

bool WhatIfContext::holds_the_rest(std::span<const WhatIfInput> inputs,
                                   const std::vector<calc::CellKey>& changed) {
    const std::vector<calc::CellKey>& cells = plan_->cells();
    if (plan_places_.empty()) {
        for (std::size_t i = 0; i < cells.size(); ++i) plan_places_.push_back({cells[i], i});
        std::ranges::sort(plan_places_);
    }
    const auto index_of = [&](const calc::CellKey& key) {
        const auto at = std::ranges::lower_bound(plan_places_, key, {},
                                                 &std::pair<calc::CellKey, std::size_t>::first);
        return at != plan_places_.end() && at->first == key ? at->second : cells.size();
    };
    // By plan cell: 1 written by this trial, 2 holding its value already.
    std::vector<std::uint8_t> how(cells.size(), 0);
    for (const calc::CellKey& key : changed) {
        const std::size_t i = index_of(key);
        if (i == cells.size()) return false;
        how[i] = 1;
    }
    for (const WhatIfInput& input : inputs) {
        const std::size_t i = index_of({input.cell.sheet, input.cell.row, input.cell.col});
        // An input elsewhere that wrote nothing changes nothing either way.
        if (i == cells.size() || how[i] == 1) continue;
        if (!holds_already(input, changed)) return false;
        how[i] = 2;
    }
    if (std::ranges::find(how, std::uint8_t{0}) != how.end()) return false;
    // Where the written cells reach a small part of the plan's formulas, the
    // general way recalculates only that part, and costs less.
    std::size_t reach = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (how[i] == 1) reach += plan_->reach(i);
    if (reach * 2 < plan_->formula_count()) return false;
    if (!stored_checked_) {
        stored_checked_ = true;
        stored_agrees_ = plan_->agrees_with_stored(state_, workbook_);
    }
    if (!stored_agrees_) return false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (how[i] != 2) continue;
        // A number the document holds, put back as writing it puts it.
        const calc::CellKey& key = cells[i];
        const Value held = workbook_.sheet(key.sheet).value_at(key.row, key.col);
        const Value now = kept_->sheet(key.sheet).value_at(key.row, key.col);
        if (now.is_number() && std::bit_cast<std::uint64_t>(now.as_number()) ==
                                   std::bit_cast<std::uint64_t>(held.as_number()))
            continue;
        if (!kept_->sheet_mut(key.sheet).set_value(key.row, key.col, held)) return false;
    }
    return true;
}

bool WhatIfContext::evaluate_planned(std::span<const WhatIfInput> inputs,
                                     std::span<const WhatIfCell> results, std::vector<Value>& out) {
    if (!plan_) return false;
    if (!kept_) kept_.emplace(workbook_);
    const std::vector<calc::CellKey> changed = write_inputs(*kept_, inputs);
    if (changed == plan_->cells() || holds_the_rest(inputs, changed)) {
        state_.evaluated = 0;
        result_keys_.clear();
        for (const WhatIfCell& cell : results)
            result_keys_.push_back({cell.sheet, cell.row, cell.col});
        if (plan_->run(state_, *kept_, result_keys_, out)) return true;
        // The trial left the plan's ground: this and every later trial go
        // the general way, from the document's state.
        plan_.reset();
        state_.circular.clear();
    }
    kept_.reset();
    return false;
}

std::vector<Value> WhatIfContext::evaluate(std::span<const WhatIfInput> inputs,
                                           std::span<const WhatIfCell> results) {
    std::vector<Value> out;
    if (!plan_tried_ && shared_ && state_.circular.empty()) {
        // The plan covers every cell the inputs name; a trial whose value
        // for one of them is already there writes fewer, and goes the
        // general way.
        plan_tried_ = true;
        std::vector<calc::CellKey> cells;
        for (const WhatIfInput& input : inputs) {
            const calc::CellKey key{input.cell.sheet, input.cell.row, input.cell.col};
            if (key.sheet < workbook_.sheets.size() && std::ranges::find(cells, key) == cells.end())
                cells.push_back(key);
        }
        plan_ = calc::TrialPlan::make(*shared_, workbook_, cells);
    }
    if (evaluate_planned(inputs, results, out)) return out;

    out.clear();
    out.reserve(results.size());
    model::Workbook trial = workbook_;
    const std::vector<calc::CellKey> changed = write_inputs(trial, inputs);
    state_.evaluated = 0;
    if (!changed.empty()) {
        if (shared_)
            calc::recalc_trial(*shared_, state_, trial, changed);
        else
            calc::recalc_changed(state_, trial, changed);
    }
    for (const WhatIfCell& cell : results) {
        const model::Sheet* sheet = trial.find_sheet(cell.sheet);
        out.push_back(sheet ? sheet->value_at(cell.row, cell.col) : Value::empty());
    }
    return out;
}

Value whatif_number(double x) noexcept {
    if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
    return Value::number(x == 0.0 ? 0.0 : x);
}

}  // namespace calvix::engine
