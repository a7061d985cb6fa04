// calc/pass/recalc_trial.cpp — trial plans: the closure of a trial's written
// cells and its evaluation order found once, and each trial's evaluation of
// it.
#include "calc/pass/recalc_trial.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "calc/base/limits.h"
#include "calc/deps/dependency_index.h"
#include "calc/eval/operators.h"
#include "calc/pass/calc_host.h"
#include "calc/pass/spill.h"
#include "core/plain_evaluation.h"
#include "formula/walk.h"
#include "functions/catalogue.h"
#include "functions/math/sumproduct.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

bool has_spills(const model::Workbook& workbook) {
    for (const model::SheetPtr& sheet : workbook.sheets)
        if (!sheet->spill_ranges->empty() || !sheet->spill_values->empty() ||
            !sheet->spill_blocks->empty())
            return true;
    return false;
}

// Edges from each slot of `map` to the slots that read it, as the index
// files them (a formula reading a range reads each of its cells), kept flat:
// the readers of slot s are readers[first[s]] to readers[first[s + 1]].
struct SlotReaders {
    std::vector<std::size_t> first;
    std::vector<std::size_t> readers;
};

SlotReaders slot_readers(const DependencyIndex& index, const FormulaMap& map) {
    const std::size_t n = map.capacity();
    SlotReaders g;
    g.first.assign(n + 1, 0);
    std::vector<CellKey> found;
    for (std::size_t s = 0; s < n; ++s) {
        g.first[s] = g.readers.size();
        const CellKey& key = map.key_at(s);
        found.clear();
        index.dependents_of_cell(key.sheet, key.row, key.col, found);
        const std::size_t from = g.readers.size();
        for (const CellKey& k : found) {
            const std::size_t t = map.slot_of(k);
            if (t != FormulaMap::npos && t != s) g.readers.push_back(t);
        }
        std::sort(g.readers.begin() + static_cast<std::ptrdiff_t>(from), g.readers.end());
        g.readers.erase(
            std::unique(g.readers.begin() + static_cast<std::ptrdiff_t>(from), g.readers.end()),
            g.readers.end());
    }
    g.first[n] = g.readers.size();
    return g;
}

// The slots with every formula after the formulas of the map it reads;
// slots in order where that leaves a choice, and the members of a cycle,
// with what reads them, last in slot order.
std::vector<std::size_t> reading_order(const SlotReaders& g) {
    const std::size_t n = g.first.size() - 1;
    std::vector<std::size_t> waiting_for(n, 0);
    for (const std::size_t t : g.readers) ++waiting_for[t];
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t s = 0; s < n; ++s)
        if (waiting_for[s] == 0) order.push_back(s);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t e = g.first[order[i]]; e < g.first[order[i] + 1]; ++e)
            if (--waiting_for[g.readers[e]] == 0) order.push_back(g.readers[e]);
    if (order.size() < n)
        for (std::size_t s = 0; s < n; ++s)
            if (waiting_for[s] != 0) order.push_back(s);
    return order;
}

// How many formulas of the map each of `cells` reaches over the edges, at
// most kMaxTrialReachVisits visits in all; the cells past that count as
// reaching every formula.
std::vector<std::size_t> reach_counts(const DependencyIndex& index, const FormulaMap& map,
                                      const SlotReaders& g, std::span<const CellKey> cells) {
    const std::size_t n = map.capacity();
    std::vector<std::size_t> counts(cells.size(), n);
    std::vector<std::uint32_t> seen(n, 0);
    std::vector<std::size_t> queue;
    std::vector<CellKey> found;
    std::size_t visits = 0;
    for (std::size_t i = 0; i < cells.size() && visits <= kMaxTrialReachVisits; ++i) {
        const auto stamp = static_cast<std::uint32_t>(i + 1);
        queue.clear();
        found.clear();
        index.dependents_of_cell(cells[i].sheet, cells[i].row, cells[i].col, found);
        for (const CellKey& k : found) {
            const std::size_t t = map.slot_of(k);
            if (t == FormulaMap::npos || seen[t] == stamp) continue;
            seen[t] = stamp;
            queue.push_back(t);
        }
        for (std::size_t q = 0; q < queue.size(); ++q)
            for (std::size_t e = g.first[queue[q]]; e < g.first[queue[q] + 1]; ++e)
                if (const std::size_t t = g.readers[e]; seen[t] != stamp) {
                    seen[t] = stamp;
                    queue.push_back(t);
                }
        visits += queue.size() + found.size();
        if (visits <= kMaxTrialReachVisits) counts[i] = queue.size();
    }
    return counts;
}

}  // namespace

// What the programs of one trial read: the memo of its host and the values
// of the plan cells, read once, and their numbers when all are numbers.
struct TrialReads {
    const CellMemo& memo;
    std::vector<Value> stored;
    std::vector<double> numbers;
    bool all_numbers = true;
};

namespace {

// The same answer: the same kind and content, a number to the bit.
bool same_value(const Value& a, const Value& b) {
    if (!a.eq(b)) return false;
    return !a.is_number() || std::bit_cast<std::uint64_t>(a.as_number()) ==
                                 std::bit_cast<std::uint64_t>(b.as_number());
}

// SUMPRODUCT as the catalogue runs it, called with its arguments' values as
// they are: no form of the evaluator's own and no argument taken as one
// value.
bool plain_sumproduct(formula::Node call) {
    const functions::FunctionEntry* fn = functions::function_catalogue_init().find(call.name());
    if (fn == nullptr || fn->implementation != &functions::fn_sumproduct || fn->is_volatile ||
        fn->lazy_form != functions::LazyForm::None || fn->lambda_at != functions::kNoArgPosition ||
        fn->stored_cell_walk != functions::StoredCellWalk::None ||
        fn->ifs_walk != functions::IfsWalk::None ||
        fn->lookup_walk != functions::LookupWalk::None || fn->resizes_sum_range ||
        !fn->single_cell_flags.empty())
        return false;
    if (call.arg_count() < fn->min_args || call.arg_count() > fn->max_args) return false;
    for (std::uint32_t i = 0; i < call.arg_count(); ++i)
        if (fn->kind_at(i) == functions::ArgKind::Scalar) return false;
    return true;
}

}  // namespace

std::optional<std::uint32_t> TrialPlan::plan_cell(const CellKey& cell) const {
    const auto at = std::lower_bound(
        sorted_cells_.begin(), sorted_cells_.end(), cell,
        [](const std::pair<CellKey, std::uint32_t>& e, const CellKey& k) { return e.first < k; });
    if (at == sorted_cells_.end() || !(at->first == cell)) return std::nullopt;
    return at->second;
}

// The shape a trial finishes without the evaluation, the part of what
// finish_from_numbers finishes that holds no call: literals, parentheses,
// one-cell references to the formula's own sheet and + - * /, at most
// kMaxPlainNodes nodes under a binary root; compiled to steps in the
// order the evaluation reads them, left operand first.
bool TrialPlan::compile(const CellKey& key, formula::Node node, const model::Workbook& workbook) {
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
            if (const std::optional<std::uint32_t> input = plan_cell(cell)) {
                steps_.push_back({Step::Stored, *input, 0});
                return true;
            }
            // Any other cell holds in every trial what it holds now; one
            // that is not a number never lets the program finish.
            const Value stored = workbook.sheet(cell.sheet).value_at(cell.row, cell.col);
            if (!stored.is_number()) return false;
            steps_.push_back({Step::Constant, 0, stored.as_number()});
            return true;
        }
        case ExprKind::Paren:
            return compile(key, node.inner(), workbook);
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
            if (!compile(key, node.left(), workbook) || !compile(key, node.right(), workbook))
                return false;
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
            case Step::Constant:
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

// SUMPRODUCT of two or more areas of at least two cells each on the
// formula's own sheet, all of one shape: the evaluation reads each area as
// an array, cell by cell what the workbook stores or the closure's formula
// gives, and the function multiplies across the arrays cell by cell and adds
// the products in row-major order.
bool TrialPlan::compile_sumproduct(const CellKey& key, formula::Node call,
                                   const model::Workbook& workbook) {
    if (call.arg_count() < 2 || !plain_sumproduct(call)) return false;
    std::vector<RangeRef> areas;
    for (std::uint32_t i = 0; i < call.arg_count(); ++i) {
        const formula::Node arg = call.arg(i);
        if (!arg.is(formula::ExprKind::Ref) || arg.sheet_kind() != formula::SheetTarget::Current ||
            arg.area_kind() != formula::RefArea::Area)
            return false;
        areas.push_back(formula::ref_bounds(arg.area()));
    }
    const RangeRef& first = areas.front();
    const std::uint32_t rows = first.end.row - first.start.row + 1;
    const std::uint32_t cols = first.end.col - first.start.col + 1;
    const std::uint64_t cells = std::uint64_t{rows} * cols;
    if (cells < 2 || cells > kMaxTrialProductCells) return false;
    for (const RangeRef& a : areas)
        if (a.end.row - a.start.row + 1 != rows || a.end.col - a.start.col + 1 != cols)
            return false;
    if (factors_.size() + cells * areas.size() > kMaxTrialFactors) return false;
    const model::Sheet& sheet = workbook.sheet(key.sheet);
    const std::size_t start = factors_.size();
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < cols; ++c) {
            for (const RangeRef& a : areas) {
                const CellKey cell{key.sheet, a.start.row + r, a.start.col + c};
                const std::size_t slot = formulas_.map.slot_of(cell);
                if (slot != FormulaMap::npos) {
                    factors_.push_back({Factor::Slot, static_cast<std::uint32_t>(slot), 0});
                    continue;
                }
                if (const std::optional<std::uint32_t> input = plan_cell(cell)) {
                    factors_.push_back({Factor::Stored, *input, 0});
                    continue;
                }
                const Value stored = sheet.value_at(cell.row, cell.col);
                switch (stored.kind()) {
                    case ValueKind::Number:
                        factors_.push_back({Factor::Number, 0, stored.as_number()});
                        break;
                    case ValueKind::Text:
                    case ValueKind::Empty:
                    case ValueKind::Bool:
                        factors_.push_back({Factor::Zero, 0, 0});
                        break;
                    default:
                        // An error decides the result: the evaluation finds it.
                        factors_.resize(start);
                        return false;
                }
            }
        }
    }
    return true;
}

// As fn_sumproduct multiplies and adds, over the values the evaluation would
// read; false where a value is an error or not there yet, or the sum is not
// finite (the function's error is the evaluation's to give).
bool TrialPlan::run_sumproduct(const Program& program, const TrialReads& reads, double& out) const {
    const auto times = [](const Value& v, double& product) {
        switch (v.kind()) {
            case ValueKind::Number:
                product *= v.as_number();
                return true;
            case ValueKind::Text:
            case ValueKind::Empty:
            case ValueKind::Bool:
                product = 0.0;
                return true;
            default:
                return false;
        }
    };
    double sum = 0.0;
    if (program.numbers_only && reads.all_numbers) {
        // The same products of the same numbers, none of them to be checked.
        const double* numbers = reads.numbers.data();
        for (std::uint32_t i = program.first; i < program.end; i += program.factors) {
            double product = 1.0;
            for (std::uint32_t k = i; k < i + program.factors; ++k) {
                const Factor& f = factors_[k];
                product *= f.kind == Factor::Number ? f.number : numbers[f.index];
            }
            sum += product;
        }
        if (!std::isfinite(sum)) return false;
        out = sum;
        return true;
    }
    for (std::uint32_t i = program.first; i < program.end; i += program.factors) {
        double product = 1.0;
        for (std::uint32_t k = i; k < i + program.factors; ++k) {
            const Factor& f = factors_[k];
            switch (f.kind) {
                case Factor::Number:
                    product *= f.number;
                    break;
                case Factor::Zero:
                    product = 0.0;
                    break;
                case Factor::Stored:
                    if (!times(reads.stored[f.index], product)) return false;
                    break;
                case Factor::Slot: {
                    const Value* v = reads.memo.find_slot(f.index);
                    if (v == nullptr || !times(*v, product)) return false;
                    break;
                }
            }
        }
        sum += product;
    }
    if (!std::isfinite(sum)) return false;
    out = sum;
    return true;
}

std::optional<TrialPlan> TrialPlan::make(const DependencyIndex& shared,
                                         const model::Workbook& workbook,
                                         std::span<const CellKey> cells) {
    if (plain_evaluation(SpeedDevice::TrialPlan)) return std::nullopt;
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
        model::CellPtr cell = workbook.sheet(key.sheet).cells().get(key.row, key.col);
        if (cell != nullptr && cell->has_formula()) return std::nullopt;
    }
    TrialPlan plan;
    plan.cells_.assign(cells.begin(), cells.end());
    for (std::uint32_t i = 0; i < plan.cells_.size(); ++i)
        plan.sorted_cells_.push_back({plan.cells_[i], i});
    std::sort(plan.sorted_cells_.begin(), plan.sorted_cells_.end());
    // The closure comes sorted, as a pass takes its seeds; its formula cells
    // hold the same formulas in every trial workbook, which only the
    // trials' cells (none of them a formula) tell apart.
    const std::vector<CellKey> closure = shared.dependency_closure(cells);
    plan.formulas_ = pass_formulas(workbook, closure);
    const SlotReaders readers = slot_readers(shared, plan.formulas_.map);
    plan.order_ = reading_order(readers);
    plan.reach_ = reach_counts(shared, plan.formulas_.map, readers, plan.cells_);
    const FormulaMap& map = plan.formulas_.map;
    plan.programs_.assign(map.capacity(), Program{});
    for (std::size_t slot = 0; slot < map.capacity(); ++slot) {
        const FormulaEntry& entry = map.value_at(slot);
        if (entry.tree == nullptr || entry.array != nullptr) continue;
        const formula::Node root = entry.tree->root();
        const CellKey& key = map.key_at(slot);
        if (root.is(formula::ExprKind::Func)) {
            const auto first = static_cast<std::uint32_t>(plan.factors_.size());
            if (!plan.compile_sumproduct(key, root, workbook)) continue;
            const auto end = static_cast<std::uint32_t>(plan.factors_.size());
            const bool numbers_only = std::all_of(
                plan.factors_.begin() + first, plan.factors_.end(), [](const Factor& f) {
                    return f.kind == Factor::Number || f.kind == Factor::Stored;
                });
            plan.programs_[slot] = {first, end, root.arg_count(), numbers_only};
            continue;
        }
        if (!root.is(formula::ExprKind::Binary) || root.id() >= kMaxPlainNodes) continue;
        const auto first = static_cast<std::uint32_t>(plan.steps_.size());
        if (plan.compile(key, root, workbook)) {
            plan.programs_[slot] = {first, static_cast<std::uint32_t>(plan.steps_.size())};
        } else {
            plan.steps_.resize(first);
        }
    }
    plan.sorted_cells_ = {};
    return plan;
}

bool TrialPlan::run(CalcState& state, const model::Workbook& workbook, CellKeys results,
                    std::vector<Value>& out, const Clock& clock) const {
    if (!state.circular.empty()) return false;
    const FormulaMap& map = formulas_.map;
    CalcHost host(workbook, map, state.random_state, clock);
    if (state.fixed_now) host.now_ = *state.fixed_now;
    host.file_path_ = state.file_path;
    host.lambda_budget = state.lambda_budget;
    TrialReads reads{host.memo, {}};
    reads.stored.reserve(cells_.size());
    reads.numbers.reserve(cells_.size());
    for (const CellKey& key : cells_) {
        const model::Sheet* sheet = workbook.find_sheet(key.sheet);
        reads.stored.push_back(sheet ? sheet->value_at(key.row, key.col) : Value());
        const Value& v = reads.stored.back();
        reads.all_numbers = reads.all_numbers && v.is_number();
        reads.numbers.push_back(v.is_number() ? v.as_number() : 0.0);
    }
    for (const std::size_t slot : order_) {
        if (!host.pending.contains_slot(slot)) continue;
        const Program& program = programs_[slot];
        double x = 0;
        if (program.first != program.end &&
            (program.factors != 0 ? run_sumproduct(program, reads, x)
                                  : run_program(program, reads, x))) {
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

bool TrialPlan::agrees_with_stored(CalcState& state, const model::Workbook& workbook,
                                   const Clock& clock) const {
    const CellKeys keys = formulas_.map.keys();
    std::vector<Value> fresh;
    if (!run(state, workbook, keys, fresh, clock)) return false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const model::Sheet* sheet = workbook.find_sheet(keys[i].sheet);
        if (sheet == nullptr || !same_value(fresh[i], sheet->value_at(keys[i].row, keys[i].col)))
            return false;
    }
    return true;
}

}  // namespace calvix::calc
