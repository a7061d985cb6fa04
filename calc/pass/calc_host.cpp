// calc/pass/calc_host.cpp — CalcHost: cell reads, on-demand evaluation through
// the memo, circular references, deferral and retry of deep chains,
// finishing values (array results, spills), the random source, and the
// formula map of a whole workbook.
#include "calc/pass/calc_host.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <utility>

#include "calc/base/limits.h"
#include "calc/base/out_of_memory.h"
#include "calc/base/value_operators.h"
#include "calc/eval/broadcast.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/operators.h"
#include "calc/pass/eval_formula.h"
#include "calc/pass/range_read.h"
#include "calc/pass/spill.h"
#include "core/finite_value.h"
#include "core/limits.h"
#include "core/plain_evaluation.h"
#include "formula/walk.h"
#include "functions/catalogue.h"
#include "functions/limits.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// One step of evaluate_cell_deep: a cell to evaluate and the cells of
// abandoned chains that wait for it.
struct DeepItem {
    CellKey key;
    std::vector<CellKey> waiting;
};

// A leaf the short path reads without the expression walk: a number
// literal, or a reference to one cell of the formula's own sheet.
bool is_plain_operand(formula::Node n) noexcept {
    if (n.is(formula::ExprKind::Number)) return true;
    return n.is(formula::ExprKind::Ref) && n.sheet_kind() == formula::SheetTarget::Current &&
           n.area_kind() == formula::RefArea::Cell;
}

// True when the tree is made of value operators (+ - * / ^ & and the
// comparisons, prefix - and +, postfix %) and parentheses over plain leaves,
// with at most kMaxPlainNodes nodes in all (=A1*B1+C1, =-A1%, =(A1+1)*2 …):
// the shape of most formulas in long columns. The nodes of a tree lie in one
// array with the root last, so the test is one pass over that array, no
// walk; a node there outside the tree can only make the answer "no", which
// sends the formula down the full walk (same result). The node budget keeps
// the short path's recursion shallow.
bool is_plain_formula(formula::Node root) noexcept {
    if (plain_evaluation(SpeedDevice::ShortPathFormula)) return false;
    // Single leaves (=A1, =5) gain nothing from the short path.
    if (!root.is(formula::ExprKind::Binary) && !root.is(formula::ExprKind::Unary)) return false;
    if (root.id() >= kMaxPlainNodes) return false;
    for (formula::NodeId id = 0; id <= root.id(); ++id) {
        const formula::Node n = root.at(id);
        switch (n.kind()) {
            case formula::ExprKind::Number:
            case formula::ExprKind::Paren:
                break;
            case formula::ExprKind::Ref:
                if (!is_plain_operand(n)) return false;
                break;
            case formula::ExprKind::Unary:
                if (!is_value_unary(n.unary_op())) return false;
                break;
            case formula::ExprKind::Binary:
                if (!is_value_binary(n.binary_op())) return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

// Whether the formula's result keeps its Empty elements: a call at the root
// whose catalogue row says so (GROUPBY, PIVOTBY).
bool keeps_empty_elements(const formula::Expr* tree) {
    if (tree == nullptr || tree->empty()) return false;
    const formula::Node root = tree->root();
    if (!root.is(formula::ExprKind::Func)) return false;
    const functions::FunctionEntry* fn = functions::function_catalogue_init().find(root.name());
    return fn != nullptr && fn->keeps_empty_elements;
}

// An array with every Empty element made 0; the array itself when it has
// none (or when the copy cannot be built).
Value zero_empty_elements(const Value& array_value) {
    const Array& a = array_value.as_array();
    if (std::none_of(a.data.begin(), a.data.end(), [](const Value& v) { return v.is_empty(); }))
        return array_value;
    std::vector<Value> values;
    values.reserve(a.data.size());
    for (const Value& v : a.data) values.push_back(v.is_empty() ? Value::number(0) : v);
    std::optional<Array> zeroed = Array::from_vec(a.rows, a.cols, std::move(values));
    if (!zeroed) return array_value;
    return Value::from_array(std::move(*zeroed));
}

// An array with a rest as a cell stores it: its stored block and its rest
// each finite and, unless `keep_empty`, without Empty (made 0), the rest
// kept as one value. (The mends of whole arrays would store the rest.) One
// whose rests differ by column is stored whole: the sheet's readers of
// arrays kept with a rest read one rest.
Value finished_compact(const Value& array_value, bool keep_empty) {
    if (!array_value.as_array().uniform_rest()) {
        Value whole = stored_whole(array_value, functions::kMaxStoredWholeCells);
        return keep_empty || !whole.is_array() ? whole : zero_empty_elements(whole);
    }
    const Array& a = array_value.as_array();
    Value rest = finite_value(a.rest());
    if (!keep_empty && rest.is_empty()) rest = Value::number(0);
    Value block = finite_value(Value::from_array(Array{a.rows, a.cols, a.data}));
    if (!keep_empty) block = zero_empty_elements(block);
    return with_rest(std::move(block), a.more_rows, a.more_cols, std::move(rest));
}

}  // namespace

CalcHost::CalcHost(const model::Workbook& workbook, const FormulaMap& formula_map,
                   std::uint64_t& random, double now, SlotStorage storage)
    : CalcHost(workbook, formula_map, random, system_clock(), std::move(storage)) {
    now_ = now;
}

CalcHost::CalcHost(const model::Workbook& workbook, const FormulaMap& formula_map,
                   std::uint64_t& random, const Clock& clock, SlotStorage storage)
    : workbook_(&workbook),
      formulas(&formula_map),
      random_state(&random),
      clock_(&clock),
      slot_flags(formula_map, std::move(storage.flags)),
      memo(slot_flags, std::move(storage.values), storage.values_of),
      pending(slot_flags, kSlotPending),
      in_progress(slot_flags, kSlotInProgress),
      waiting(slot_flags, kSlotWaiting),
      circular_set(slot_flags, kSlotCircular),
      cycle_members(slot_flags, kSlotCycleMember),
      provisional(slot_flags, kSlotProvisional) {
    pending.insert_all_slots();
}

double CalcHost::now_serial() const {
    if (!now_) now_ = current_serial(*clock_);
    return *now_;
}

Value CalcHost::stored_value(const CellKey& key) const {
    if (key.sheet >= workbook_->sheets.size()) return Value();
    return workbook_->sheet(key.sheet).value_at(key.row, key.col);
}

Value CalcHost::read_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    const CellKey key{sheet, row, col};
    const std::size_t slot = formulas->slot_of(key, slot_hints_);
    if (slot == FormulaMap::npos) {
        if (memo.find_other(key) != nullptr || pending.contains_other(key)) {
            ++unsettled_reads_;
            return evaluate_at(key, slot);
        }
        return read_outside_pass(key);
    }
    if (const Value* done = memo.find_slot(slot)) {
        if (iterative && provisional.contains_slot(slot)) read_provisional = true;
        note_finished_read(slot);
        return *done;
    }
    if (worker) [[unlikely]] {
        ++unsettled_reads_;
        if (slot == worker_slot_) {
            worker_own_circular_ = true;
            return Value::error(ErrorKind::Circ);
        }
        spoiled = true;
        return Value::error(ErrorKind::Calc);
    }
    if (pending.contains_slot(slot)) {
        Value v = evaluate_at(key, slot);
        if (memo.find_slot(slot) == nullptr) ++unsettled_reads_;
        return v;
    }
    ++unsettled_reads_;
    return read_outside_pass(key);
}

inline const Value& CalcHost::cached_stored_value(const CellKey& key) {
    StoredRead& cached = stored_reads[(std::size_t{key.row} * 8 + key.col) % kStoredReads];
    if (cached.key != key) [[unlikely]] {
        cached.value = stored_value(key);
        cached.key = key;
    }
    return cached.value;
}

// A cell that is not a formula cell of the pass: an array spilled in this
// pass over it, else what the workbook stores.
Value CalcHost::read_outside_pass(const CellKey& key) {
    if (!spills.empty()) {
        for (auto it = spills.lower_bound(CellKey{key.sheet, 0, 0});
             it != spills.end() && it->first.sheet == key.sheet; ++it) {
            const CellKey& anchor = it->first;
            if (anchor.row > key.row) break;  // anchors are ordered by row
            const Array& a = it->second.as_array();
            if (key.row - anchor.row >= a.full_rows() || key.col < anchor.col ||
                key.col - anchor.col >= a.full_cols())
                continue;
            if (iterative && provisional.contains(anchor)) read_provisional = true;
            return a.element(key.row - anchor.row, key.col - anchor.col);
        }
    }
    return cached_stored_value(key);
}

Value CalcHost::evaluate_cell(const CellKey& key) {
    return evaluate_at(key, formulas->slot_of(key));
}

Value CalcHost::evaluate_at(const CellKey& key, std::size_t slot) {
    if (slot == FormulaMap::npos) {
        // Not a formula cell of the pass: the memo may still hold it when a
        // caller put it there; otherwise the stored value, not memoised.
        if (const Value* done = memo.find_other(key)) {
            if (iterative && provisional.contains(key)) read_provisional = true;
            return *done;
        }
        return stored_value(key);
    }
    if (const Value* done = memo.find_slot(slot)) {
        if (iterative && provisional.contains_slot(slot)) read_provisional = true;
        note_finished_read(slot);
        return *done;
    }
    if (deferred) {
        // The chain is unwinding: nothing new starts. A cell met at the depth
        // limit is remembered so that the retry evaluates it too.
        if (depth >= kMaxCellDepth && !in_progress.contains_slot(slot) &&
            !waiting.contains_slot(slot))
            depth_deferred.push_back(key);
        return Value::error(ErrorKind::Calc);
    }
    if (in_progress.contains_slot(slot) || waiting.contains_slot(slot))
        return circular_read(key, slot);
    if (depth >= kMaxCellDepth) {
        deferred = key;
        return Value::error(ErrorKind::Calc);
    }
    return evaluate_formula(key, slot);
}

Value CalcHost::circular_read(const CellKey& key, std::size_t slot) {
    cycle_seen = true;
    if (!iterative) {
        if (circular_set.insert_slot(slot)) circular_cells.push_back(key);
        return Value::error(ErrorKind::Circ);
    }
    read_provisional = true;
    const auto found = std::find(eval_stack.rbegin(), eval_stack.rend(), key);
    if (found != eval_stack.rend()) {
        for (auto it = found.base() - 1; it != eval_stack.end(); ++it) cycle_members.insert(*it);
    } else {
        cycle_members.insert_slot(slot);
    }
    const Value* before = previous.find(key);
    Value value = before != nullptr ? *before : stored_value(key);
    if (value.is_empty() || (value.is_error() && value.as_error() == ErrorKind::Circ))
        return Value::number(0);
    return value;
}

Value CalcHost::evaluate_formula(const CellKey& key, std::size_t slot) {
    const FormulaEntry& entry = formulas->value_at(slot);
    if (depth == 0) stack_mark = current_stack_position();
    in_progress.insert_slot(slot);
    ++depth;
    const bool saved_provisional = std::exchange(read_provisional, false);
    if (iterative) eval_stack.push_back(key);
    const bool saved_overflow = std::exchange(stack_overflowed, false);

    Value value = value_or_out_of_memory([&] {
        if (entry.tree == nullptr) return Value::error(ErrorKind::Name);  // the text did not parse
        const formula::Node root = entry.tree->root();
        if (is_plain_formula(root)) return evaluate_plain(key, root);
        EvalState ctx(*this, key.sheet, key.row, key.col);
        ctx.lambda_budget = lambda_budget;
        return eval_value(ctx, root);
    });

    const bool tripped = depth >= 2 && stack_overflowed;
    stack_overflowed = saved_overflow;
    if (tripped || deferred) {
        // Cut off: the value is dropped and the cell stays pending.
        if (!deferred) {
            deferred = key;
        } else {
            abandoned.push_back(key);
        }
        --depth;
        in_progress.erase_slot(slot);
        if (iterative && !eval_stack.empty()) eval_stack.pop_back();
        read_provisional = saved_provisional;
        return Value::error(ErrorKind::Calc);
    }

    if (entry.array)
        value = stored_in_bound(key, *entry.array, value_or_out_of_memory([&] {
                                    return fit_array_result(value, *entry.array);
                                }));
    --depth;
    in_progress.erase_slot(slot);
    pending.erase_slot(slot);
    if (iterative) {
        if (!eval_stack.empty()) eval_stack.pop_back();
        if (read_provisional) {
            provisional.insert_slot(slot);
        } else {
            provisional.erase_slot(slot);
        }
    }
    // A cell that read a provisional value makes the cells above it in the
    // chain provisional too.
    read_provisional = read_provisional || saved_provisional;
    if (value.is_number() && std::isfinite(value.as_number()) && spills.empty()) {
        // The commonest result: nothing to fit, zero, mend or spill.
        memo.assign_slot(slot, value);
        return value;
    }
    return finish_value(key, slot, std::move(value));
}

// What the expression walk gives for a plain tree, without building a
// context, operands or areas: the same guard at the root, the operands read
// as the walk reads them, strictly left to right (a literal as a number, a
// one-cell reference through read_cell), and each operator applied by the
// same element-by-element rules.
Value CalcHost::evaluate_plain(const CellKey& key, formula::Node root) {
    const std::uintptr_t here = current_stack_position();
    const std::uintptr_t origin = depth >= 2 ? stack_mark : here;
    if ((here > origin ? here - origin : origin - here) > kStackGuardBytes) {
        note_stack_overflow();
        return Value::error(ErrorKind::Num);
    }
    return plain_value(key.sheet, root, model::is_1904(workbook_->date_system));
}

namespace {

// A number literal's value: none when it is not finite (#NUM!), and -0
// read as +0.
std::optional<double> literal_number(formula::Node n) noexcept {
    const double x = n.number();
    if (!std::isfinite(x)) return std::nullopt;
    return x == 0.0 ? 0.0 : x;
}

Value literal_value_of(formula::Node n) noexcept {
    const std::optional<double> x = literal_number(n);
    return x ? Value::number(*x) : Value::error(ErrorKind::Num);
}

}  // namespace

// An operand of an operator: leaves are read here, so that the commonest
// trees (a reference and a number under one or two operators) take one call
// per operator, not one per node.
inline Value CalcHost::plain_operand(std::uint64_t sheet, formula::Node n, bool date1904) {
    if (n.is(formula::ExprKind::Ref)) return read_cell(sheet, n.cell_row(), n.cell_col());
    if (n.is(formula::ExprKind::Number)) return literal_value_of(n);
    return plain_value(sheet, n, date1904);
}

Value CalcHost::plain_value(std::uint64_t sheet, formula::Node n, bool date1904) {
    switch (n.kind()) {
        case formula::ExprKind::Number:
            return literal_value_of(n);
        case formula::ExprKind::Ref:
            return read_cell(sheet, n.cell_row(), n.cell_col());
        case formula::ExprKind::Paren:
            return plain_value(sheet, n.inner(), date1904);
        case formula::ExprKind::Unary: {
            const Value operand = plain_operand(sheet, n.operand(), date1904);
            switch (n.unary_op()) {
                case formula::UnaryOp::Neg:
                    return apply_unary(operand, op_neg, false, date1904);
                case formula::UnaryOp::Plus:
                    return apply_unary(operand, op_plus, true, date1904);
                default:
                    return apply_unary(operand, op_percent, false, date1904);
            }
        }
        default: {
            Value left = plain_operand(sheet, n.left(), date1904);
            Value right = plain_operand(sheet, n.right(), date1904);
            const formula::BinaryOp op = n.binary_op();
            if (left.is_number() && right.is_number()) {
                // Two numbers: the arithmetic step itself, as the operator
                // rules would reach it.
                if (const ArithmeticStep step = arithmetic_step(op))
                    return step(left.as_number(), right.as_number());
            }
            return broadcast_binary(op, std::move(left), std::move(right), date1904);
        }
    }
}

// The number a cell holds when it is known already: a finished formula cell
// of the pass, or a stored value outside it. False for anything else (a
// pending cell, a text, an empty cell).
bool CalcHost::finished_cell(const CellKey& key, double& out) {
    const std::size_t slot = formulas->slot_of(key, slot_hints_);
    if (slot != FormulaMap::npos) {
        const Value* done = memo.find_slot(slot);
        if (done == nullptr || !done->is_number()) return false;
        note_finished_read(slot);
        out = done->as_number();
        return true;
    }
    if (memo.find_other(key) != nullptr || pending.contains_other(key)) return false;
    // No array has spilled in this pass yet (finish_from_numbers), so a
    // cell outside the pass shows what the workbook stores.
    const Value& stored = cached_stored_value(key);
    if (!stored.is_number()) return false;
    out = stored.as_number();
    return true;
}

// SUM, AVERAGE, MIN or MAX over references to a few cells of the formula's
// own sheet, every cell a number already known: the fold the call's walk
// makes (calc/eval/catalogue_call.cpp, calc/eval/extreme_walk.cpp), over
// the same cells in the same order (the arguments in turn, each range row
// by row). False for any other call, any other argument, any cell that is
// not such a number, and a result that is not finite (the full evaluation
// gives the error).
bool CalcHost::finished_call(std::uint64_t sheet, formula::Node call, double& out) {
    const functions::FunctionEntry* fn = functions::function_catalogue_init().find(call.name());
    if (fn == nullptr || fn->implementation == nullptr || fn->is_volatile ||
        fn->lazy_form != functions::LazyForm::None || fn->lambda_at != functions::kNoArgPosition)
        return false;
    const bool sum = fn->stored_cell_walk == functions::StoredCellWalk::Sum;
    const bool average = fn->stored_cell_walk == functions::StoredCellWalk::Average;
    const bool highest = fn->extreme_walk == functions::ExtremeWalk::Max;
    const bool lowest = fn->extreme_walk == functions::ExtremeWalk::Min;
    const std::uint32_t n = call.arg_count();
    if (!(sum || average || highest || lowest) || n == 0 || n < fn->min_args || n > fn->max_args)
        return false;
    double total = 0.0;
    double best = highest ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
    std::uint32_t cells = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
        const formula::Node arg = call.arg(j);
        if (!arg.is(formula::ExprKind::Ref) || arg.sheet_kind() != formula::SheetTarget::Current)
            return false;
        const RangeRef range = formula::ref_bounds(arg.area());
        const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
        const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
        if (rows * cols > kMaxFinishedCallCells - cells) return false;
        for (std::uint32_t r = range.start.row; r <= range.end.row; ++r) {
            for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
                double x = 0;
                if (!finished_cell(CellKey{sheet, r, c}, x)) return false;
                if (sum || average)
                    total += x;
                else
                    best = highest ? std::max(best, x) : std::min(best, x);
                ++cells;
            }
        }
    }
    const double result = (sum || average) ? (average ? total / double(cells) : total) : best;
    if (!std::isfinite(result)) return false;
    out = result == 0.0 ? 0.0 : result;  // no -0
    return true;
}

// The number a plain tree gives when every leaf is a number already known
// (a literal, a finished formula cell of the pass, a stored value, one of
// the calls finished_call folds) and every operator is + - * / giving a
// number: what the full evaluation would give, reading the same cells in
// the same order, without its bookkeeping. False (and nothing changed but
// the cache of stored reads) for anything else.
bool CalcHost::finished_number(std::uint64_t sheet, formula::Node n, double& out) {
    switch (n.kind()) {
        case formula::ExprKind::Number: {
            const std::optional<double> x = literal_number(n);
            if (!x) return false;
            out = *x;
            return true;
        }
        case formula::ExprKind::Ref:
            if (!is_plain_operand(n)) return false;
            return finished_cell(CellKey{sheet, n.cell_row(), n.cell_col()}, out);
        case formula::ExprKind::Func:
            return finished_call(sheet, n, out);
        case formula::ExprKind::Paren:
            return finished_number(sheet, n.inner(), out);
        case formula::ExprKind::Binary: {
            double x = 0, y = 0;
            if (!finished_number(sheet, n.left(), x) || !finished_number(sheet, n.right(), y))
                return false;
            Value r;
            switch (n.binary_op()) {
                case formula::BinaryOp::Add:
                    r = op_add(x, y);
                    break;
                case formula::BinaryOp::Sub:
                    r = op_sub(x, y);
                    break;
                case formula::BinaryOp::Mul:
                    r = op_mul(x, y);
                    break;
                case formula::BinaryOp::Div:
                    r = op_div(x, y);
                    break;
                default:
                    return false;
            }
            if (!r.is_number()) return false;
            out = r.as_number();
            return true;
        }
        default:
            return false;
    }
}

// A pending formula cell of the commonest kind — a plain tree over numbers
// already known, outside iterative calculation and deferral — finished
// without the evaluation's bookkeeping (it reads no pending cell, so it
// nests nothing and meets no cycle). False when the full evaluation must
// run.
bool CalcHost::finish_from_numbers(std::size_t slot) {
    if (iterative || deferred || !spills.empty() ||
        plain_evaluation(SpeedDevice::FinishFromNumbers))
        return false;
    const FormulaEntry& entry = formulas->value_at(slot);
    if (entry.tree == nullptr || entry.array != nullptr) return false;
    const formula::Node root = entry.tree->root();
    // The node budget bounds the recursion; the walk itself turns down
    // whatever is not plain.
    if (!(root.is(formula::ExprKind::Binary) || root.is(formula::ExprKind::Func)) ||
        root.id() >= kMaxPlainNodes)
        return false;
    double x = 0;
    if (!finished_number(formulas->key_at(slot).sheet, root, x)) return false;
    pending.erase_slot(slot);
    memo.assign_slot(slot, Value::number(x));
    return true;
}

bool CalcHost::finish_on_worker(std::size_t slot) {
    const FormulaEntry& entry = formulas->value_at(slot);
    worker_met_circular_ = false;
    worker_own_circular_ = false;
    if (finish_from_numbers(slot)) {
        if (worker_met_circular_) worker_circular[slot] = kMeetsCircular;
        return true;
    }
    const CellKey key = formulas->key_at(slot);
    const formula::Node root = entry.tree->root();
    worker_slot_ = slot;
    spoiled = false;
    stack_overflowed = false;
    stack_mark = current_stack_position();
    depth = 1;
    Value value;
    try {
        if (is_plain_formula(root)) {
            value = evaluate_plain(key, root);
        } else {
            EvalState ctx(*this, key.sheet, key.row, key.col);
            ctx.lambda_budget = lambda_budget;
            value = eval_value(ctx, root);
        }
    } catch (const std::bad_alloc&) {
        spoiled = true;
    }
    depth = 0;
    worker_slot_ = FormulaMap::npos;
    // An array may spill over cells other formulas read: only the pass's
    // own host places it.
    if (spoiled || stack_overflowed || value.is_array()) {
        if (value.is_array()) saw_array = true;
        return false;
    }
    if (worker_met_circular_ || worker_own_circular_) {
        if (worker_circular.empty()) worker_circular.assign(formulas->capacity(), 0);
        worker_circular[slot] = worker_own_circular_ ? kOwnCircular : kMeetsCircular;
    }
    // As evaluate_formula and finish_value end for a single value while no
    // array has spilled.
    if (!(value.is_number() && std::isfinite(value.as_number()))) {
        if (value.is_empty()) value = Value::number(0);
        value = finite_value(std::move(value));
    }
    memo.assign_slot(slot, std::move(value));
    pending.erase_slot(slot);
    return true;
}

Value CalcHost::finish_value(const CellKey& key, std::size_t slot, Value value) {
    if (value.is_empty()) value = Value::number(0);
    // What the cell will hold, as every reader of this pass sees it too: a
    // NaN or an infinity (the elements of an array result included) is #NUM!.
    // An array that stands for a larger one, spilled or the block of a
    // legacy array formula, keeps its rest as one value, whatever its size.
    if (has_rest(value))
        value = value_or_out_of_memory(
            [&] { return finished_compact(value, keeps_empty_elements(formulas->tree_at(slot))); });
    value = finite_value(std::move(value));
    // The pass evaluates its cells mostly in their order: a key after every
    // spill has none yet, and its own goes in last without a search.
    const bool after_all = spills.empty() || spills.rbegin()->first < key;
    std::optional<SpillMap::iterator> placed;
    if (value.is_array()) {
        saw_array = true;
        // Out of memory here, the cell keeps no spill of an earlier round.
        ++spill_changes;
        if (!after_all) spills.erase(key);
        value = value_or_out_of_memory([&] {
            if (!keeps_empty_elements(formulas->tree_at(slot))) value = zero_empty_elements(value);
            const Array& a = value.as_array();
            Value own = a.data.empty() ? Value() : a.data.front();
            placed = spills.insert_or_assign(spills.end(), key, std::move(value));
            return own;
        });
    } else if (!after_all) {
        if (const auto spill = spills.find(key); spill != spills.end()) placed = spill;
    }
    if (placed) {
        const Array& a = (*placed)->second.as_array();
        if (spill_blocked(*workbook_, *formulas, key, a.full_rows(), a.full_cols())) {
            ++spill_changes;
            spills.erase(*placed);
            value = Value::error(ErrorKind::Spill);
        }
    }
    memo.assign_slot(slot, value);
    return value;
}

void CalcHost::evaluate_cell_deep(const CellKey& key) {
    evaluate_deep(key, formulas->slot_of(key));
}

void CalcHost::evaluate_slot_deep(std::size_t slot) {
    evaluate_deep(formulas->key_at(slot), slot);
}

void CalcHost::evaluate_pending(const std::function<void(std::size_t)>& progress) {
    // A pass over a million formulas meets each record and tree once, long
    // after they were last touched: their loads are started ahead, the
    // record (which holds the tree's handle) kRecordAhead slots ahead and
    // the tree itself kTreeAhead slots ahead, so they arrive while earlier
    // cells are evaluated.
    constexpr std::size_t kRecordAhead = 16;
    constexpr std::size_t kTreeAhead = 8;
    const std::size_t n = formulas->capacity();
    // After the threads of a parallel pass, a few slots at most are left:
    // the walk then goes from one pending slot to the next (eight flags at a
    // time), where loading every record and tree ahead would cost more than
    // the pass's tail (a million slots: 5 ms).
    const bool sparse = !progress && worker_circular.empty() && pending.size() * 8 < n;
    for (std::size_t slot = 0; slot < n; ++slot) {
        if (sparse) {
            slot = pending.next_slot(slot);
            if (slot >= n) break;
        } else {
            if (slot + kRecordAhead < n)
                __builtin_prefetch(formulas->entry_address(slot + kRecordAhead));
            if (slot + kTreeAhead < n)
                if (const formula::Expr* tree = formulas->tree_at(slot + kTreeAhead))
                    tree->prefetch();
        }
        turn_ = slot;
        if (!worker_circular.empty() && worker_circular[slot] == kOwnCircular) [[unlikely]] {
            // Finished on a worker, which met the cell's own circular
            // reference: listed now, where evaluating it would have.
            cycle_seen = true;
            if (circular_set.insert_slot(slot)) circular_cells.push_back(formulas->key_at(slot));
        }
        if (pending.contains_slot(slot) && !finish_from_numbers(slot)) evaluate_slot_deep(slot);
        if (progress && (slot + 1) % kProgressSlots == 0) progress(slot + 1);
    }
    // Every slot passed, as the dense walk leaves it.
    if (n > 0) turn_ = n - 1;
}

void CalcHost::evaluate_if_pending(std::size_t slot) {
    if (slot < formulas->capacity() && pending.contains_slot(slot) && !finish_from_numbers(slot))
        evaluate_slot_deep(slot);
}

void CalcHost::finish_with_number(std::size_t slot, double x) {
    pending.erase_slot(slot);
    memo.assign_slot(slot, Value::number(x));
}

void CalcHost::evaluate_deep(const CellKey& key, std::size_t slot) {
    // Most cells finish at the first attempt: the work stack is made only
    // when a chain was cut off.
    (void)evaluate_at(key, slot);
    if (!deferred) return;
    std::vector<DeepItem> work;
    work.push_back(DeepItem{key, {}});
    bool first = true;
    while (!work.empty()) {
        if (!first) (void)evaluate_cell(work.back().key);
        first = false;
        const std::optional<CellKey> cut = std::exchange(deferred, std::nullopt);
        if (cut) {
            DeepItem& top = work.back();
            for (const CellKey& k : abandoned) {
                waiting.insert(k);
                top.waiting.push_back(k);
            }
            abandoned.clear();
            const std::vector<CellKey> starts = std::exchange(depth_deferred, {});
            CellSet pushed;
            for (const CellKey& k : starts)
                if (k != *cut && pushed.insert(k).second) work.push_back(DeepItem{k, {}});
            work.push_back(DeepItem{*cut, {}});  // evaluated first
        } else {
            work.pop_back();
            if (!work.empty()) {
                for (const CellKey& k : work.back().waiting) waiting.erase(k);
                work.back().waiting.clear();
            }
        }
    }
}

double CalcHost::random_unit() {
    if (worker) {
        // The draws follow the pass's order of evaluation: its own host's.
        spoiled = true;
        return 0;
    }
    std::uint64_t x = *random_state;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    *random_state = x;
    return double((x * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
}

std::optional<std::uintptr_t> CalcHost::stack_base() const {
    if (depth >= 2) return stack_mark;
    return std::nullopt;
}

Value CalcHost::stored_in_bound(const CellKey& key, const RangeRef& range, Value fitted) {
    if (array_tally == nullptr) {
        if (!own_tally_)
            own_tally_.emplace(*workbook_, kMaxArrayFormulaCellsInWorkbook, RefusedArrays());
        array_tally = &*own_tally_;
    }
    // A block that cannot be placed shows #SPILL! (finish_value says so)
    // and stores nothing: it takes no room from the formulas after it.
    if (fitted.is_array()) {
        const Array& a = fitted.as_array();
        if (spill_blocked(*workbook_, *formulas, key, a.full_rows(), a.full_cols())) {
            array_tally->stores_nothing(key);
            return fitted;
        }
    }
    // A result of one value stays in its cell, as any formula's does.
    const std::uint64_t wanted = fitted.is_array() ? stored_spill_cells(fitted.as_array()) : 0;
    if (array_tally->admit(key, wanted)) return fitted;
    Value refused = value_or_out_of_memory(
        [&] { return fit_array_result(Value::error(ErrorKind::Num), range); });
    array_tally->refuse(key, range, wanted,
                        refused.is_array() ? stored_spill_cells(refused.as_array(), true) : 0);
    return refused;
}

Value fit_array_result(const Value& value, const RangeRef& range) {
    const std::uint64_t rows = std::uint64_t(range.end.row) - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t(range.end.col) - range.start.col + 1;
    const std::uint64_t n = rows * cols;
    if (n > kMaxArrayFormulaCells) return Value::error(ErrorKind::Num);
    // A scalar fills the block: one stored value and the rest the same.
    if (!value.is_array()) return with_rest(value, rows - 1, cols - 1, value);
    // The result is read as the array it stands for: a whole column's rest
    // fills the block as far as the column goes.
    const Array& src = value.as_array();
    const std::uint64_t full_rows = src.full_rows();
    const std::uint64_t full_cols = src.full_cols();
    const auto element = [&](std::uint64_t i, std::uint64_t j) {
        const std::uint64_t sr = full_rows == 1 ? 0 : i;
        const std::uint64_t sc = full_cols == 1 ? 0 : j;
        if (sr >= full_rows || sc >= full_cols) return Value::error(ErrorKind::NA);
        return src.element(sr, sc);
    };
    if (n == 1) return element(0, 0);
    // The block stays compact where it meets only the result's rest: the
    // rows below its stored part, the columns right of it, as long as no
    // position there lies past the result (which would be #N/A).
    const bool rows_fit = full_rows == 1 || rows <= full_rows;
    const bool cols_fit = full_cols == 1 || cols <= full_cols;
    std::uint64_t kept_rows = rows;
    std::uint64_t kept_cols = cols;
    if (src.has_rest() && src.uniform_rest() && rows_fit && cols_fit) {
        if (full_rows > 1 && src.rows < rows) kept_rows = std::max<std::uint64_t>(src.rows, 1);
        if (full_cols > 1 && src.cols < cols) kept_cols = std::max<std::uint64_t>(src.cols, 1);
    }
    std::vector<Value> values;
    values.reserve(kept_rows * kept_cols);
    for (std::uint64_t i = 0; i < kept_rows; ++i)
        for (std::uint64_t j = 0; j < kept_cols; ++j) values.push_back(element(i, j));
    std::optional<Array> array = Array::from_vec(kept_rows, kept_cols, std::move(values));
    if (!array) return Value::error(ErrorKind::Value);
    return with_rest(Value::from_array(std::move(*array)), rows - kept_rows, cols - kept_cols,
                     src.rest());
}

FormulaMap collect_formulas(const model::Workbook& workbook) {
    const RangeRef grid{{0, 0}, {kLastRow, kLastCol}};
    FormulaMap::Builder builder;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s)
        for (const model::StoredCell& c : workbook.sheet(s).cells().range_iter(grid)) {
            if (!c.cell.has_formula()) continue;
            const model::Formula& f = *c.cell.formula;
            // A text that does not parse still makes a formula cell (#NAME?).
            const std::optional<FormulaEntry> entry = builder.entry_of(f);
            builder.add(CellKey{s, c.row, c.col},
                        entry ? *entry : FormulaEntry{nullptr, f.array() ? &*f.array() : nullptr});
        }
    return std::move(builder).build();
}

bool CalcHost::may_read_unstored(std::uint64_t sheet, const RangeRef& range) {
    if (memo.has_others() || pending.has_others()) return true;
    if (sheet >= workbook_->sheets.size()) return false;
    for (const auto& [anchor, result] : pass_spills_on(spills, sheet)) {
        if (anchor.row > range.end.row) break;  // anchors come row by row
        const auto [rows, cols] = result_shape(result);
        if (spill_extent(CellRef{anchor.row, anchor.col}, rows, cols).intersects(range))
            return true;
    }
    return has_spilled_value_in(workbook_->sheet(sheet), range);
}

}  // namespace calvix::calc
