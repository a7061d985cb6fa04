// calc/pass/recalc_trial.cpp — trial plans: the closure of a trial's written
// cells and its evaluation order found once, and each trial's evaluation of
// it.
#include "calc/pass/recalc_trial.h"

#include <algorithm>
#include <cmath>

#include "calc/base/limits.h"
#include "calc/deps/dependency_index.h"
#include "calc/eval/operators.h"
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

// What the programs of one trial read: the memo of its host and the values
// of the stored cells, read once.
struct TrialReads {
    const CellMemo& memo;
    std::vector<Value> stored;
};

// The shape finish_from_numbers finishes without the evaluation: literals,
// parentheses, one-cell references to the formula's own sheet and + - * /,
// at most kMaxPlainNodes nodes under a binary root; compiled to steps in the
// order the evaluation reads them, left operand first.
bool TrialPlan::compile(const CellKey& key, formula::Node node) {
    using formula::ExprKind;
    switch (node.kind()) {
        case ExprKind::Number: {
            const double x = node.number();
            if (!std::isfinite(x)) return false;
            steps_.push_back({Step::Literal, 0, x == 0.0 ? 0.0 : x});
            return true;
        }
        case ExprKind::Ref: {
            if (node.sheet_kind() != formula::SheetTarget::Current ||
                node.area_kind() != formula::RefArea::Cell)
                return false;
            const CellKey cell{key.sheet, node.cell_row(), node.cell_col()};
            const std::size_t slot = formulas_.map.slot_of(cell);
            if (slot != FormulaMap::npos) {
                steps_.push_back({Step::Slot, static_cast<std::uint32_t>(slot), 0});
                return true;
            }
            auto at = std::find(stored_.begin(), stored_.end(), cell);
            if (at == stored_.end()) at = stored_.insert(stored_.end(), cell);
            steps_.push_back({Step::Stored, static_cast<std::uint32_t>(at - stored_.begin()), 0});
            return true;
        }
        case ExprKind::Paren:
            return compile(key, node.inner());
        case ExprKind::Binary: {
            Step::Kind kind;
            switch (node.binary_op()) {
                case formula::BinaryOp::Add:
                    kind = Step::Add;
                    break;
                case formula::BinaryOp::Sub:
                    kind = Step::Sub;
                    break;
                case formula::BinaryOp::Mul:
                    kind = Step::Mul;
                    break;
                case formula::BinaryOp::Div:
                    kind = Step::Div;
                    break;
                default:
                    return false;
            }
            if (!compile(key, node.left()) || !compile(key, node.right())) return false;
            steps_.push_back({kind, 0, 0});
            return true;
        }
        default:
            return false;
    }
}

bool TrialPlan::run_program(const Program& program, const TrialReads& reads, double& out) const {
    double stack[kMaxPlainNodes + 1];
    std::size_t top = 0;
    for (std::uint32_t i = program.first; i < program.end; ++i) {
        const Step& step = steps_[i];
        switch (step.kind) {
            case Step::Literal:
                stack[top++] = step.number;
                break;
            case Step::Slot: {
                const Value* v = reads.memo.find_slot(step.index);
                if (v == nullptr || !v->is_number()) return false;
                stack[top++] = v->as_number();
                break;
            }
            case Step::Stored: {
                const Value& v = reads.stored[step.index];
                if (!v.is_number()) return false;
                stack[top++] = v.as_number();
                break;
            }
            default: {
                const double y = stack[--top], x = stack[top - 1];
                const Value r = step.kind == Step::Add   ? op_add(x, y)
                                : step.kind == Step::Sub ? op_sub(x, y)
                                : step.kind == Step::Mul ? op_mul(x, y)
                                                         : op_div(x, y);
                if (!r.is_number()) return false;
                stack[top - 1] = r.as_number();
                break;
            }
        }
    }
    out = stack[0];
    return true;
}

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
    const FormulaMap& map = plan.formulas_.map;
    plan.programs_.assign(map.capacity(), Program{});
    for (std::size_t slot = 0; slot < map.capacity(); ++slot) {
        const FormulaEntry& entry = map.value_at(slot);
        if (entry.tree == nullptr || entry.array != nullptr) continue;
        const formula::Node root = entry.tree->root();
        if (!root.is(formula::ExprKind::Binary) || root.id() >= kMaxPlainNodes) continue;
        const auto first = static_cast<std::uint32_t>(plan.steps_.size());
        if (plan.compile(map.key_at(slot), root)) {
            plan.programs_[slot] = {first, static_cast<std::uint32_t>(plan.steps_.size())};
        } else {
            plan.steps_.resize(first);
        }
    }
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
    host.lambda_budget = state.lambda_budget;
    TrialReads reads{host.memo, {}};
    reads.stored.reserve(stored_.size());
    for (const CellKey& key : stored_) {
        const model::Sheet* sheet = workbook.find_sheet(key.sheet);
        reads.stored.push_back(sheet ? sheet->value_at(key.row, key.col) : Value());
    }
    for (const std::size_t slot : order_) {
        if (!host.pending.contains_slot(slot)) continue;
        const Program& program = programs_[slot];
        double x = 0;
        if (program.first != program.end && run_program(program, reads, x)) {
            host.finish_with_number(slot, x);
        } else {
            host.evaluate_if_pending(slot);
        }
    }
    if (!host.pending.empty()) host.evaluate_pending();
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
