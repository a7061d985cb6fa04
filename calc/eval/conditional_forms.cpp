// calc/eval/conditional_forms.cpp — IF, IFS, IFERROR, IFNA, CHOOSE and SWITCH:
// lazy forms that evaluate only the arguments their choice needs.
#include "calc/eval/conditional_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/broadcast.h"
#include "calc/eval/call_context.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/line_numbers_ops.h"
#include "calc/eval/operators.h"
#include "core/compare_values.h"
#include "core/name_compare.h"
#include "core/plain_evaluation.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// An argument that is written but left empty between commas.
bool is_empty_place(formula::Node arg) noexcept {
    return arg.is(formula::ExprKind::Missing);
}

// A scalar IF's branch at position i: absent gives `absent`, an empty place
// the number 0, anything else its operand as it is.
Operand if_branch(EvalState& ctx, formula::Node call, std::uint32_t i, bool absent) {
    if (i >= call.arg_count()) return Value::boolean(absent);
    const formula::Node arg = call.arg(i);
    if (is_empty_place(arg)) return Value::number(0.0);
    return eval_expr(ctx, arg);
}

// True when evaluating the node reads nothing through the host, so that no
// cell is evaluated and no array spills meanwhile: a literal, a value
// operator over one, a reference (its areas come from the workbook alone)
// and a name bound by LET or LAMBDA.
bool evaluates_without_host(const EvalState& ctx, formula::Node n) {
    switch (n.kind()) {
        case formula::ExprKind::Number:
        case formula::ExprKind::Text:
        case formula::ExprKind::Bool:
        case formula::ExprKind::Error:
        case formula::ExprKind::Missing:
        case formula::ExprKind::Ref:
            return true;
        case formula::ExprKind::Unary: {
            const formula::UnaryOp op = n.unary_op();
            const bool value_op = op == formula::UnaryOp::Neg || op == formula::UnaryOp::Plus ||
                                  op == formula::UnaryOp::Percent;
            const formula::ExprKind inner = n.operand().kind();
            return value_op &&
                   (inner == formula::ExprKind::Number || inner == formula::ExprKind::Bool ||
                    inner == formula::ExprKind::Text || inner == formula::ExprKind::Error);
        }
        case formula::ExprKind::Name:
            return std::any_of(ctx.scopes.begin(), ctx.scopes.end(),
                               [&](const Binding& b) { return eq_ignore_case(b.name, n.name()); });
        default:
            return false;
    }
}

// The operands of one IF turned into values, left to right, reading a
// rectangle once when it is named again: the array of the last rectangle
// read is kept as long as everything evaluated after it read nothing
// through the host, since then reading it again must give the very same
// values (its formula cells are memoised; nothing can have spilled into
// it). The kept array is one more owner, so it is let go before the IF's
// own pass, which may then write over it.
class AreaReuse {
  public:
    Value value_of(EvalState& ctx, formula::Node node) {
        if (!evaluates_without_host(ctx, node)) forget();
        Operand operand = eval_expr(ctx, node);
        if (!operand.is_ref() || operand.areas().size() != 1)
            return Operand::to_value(ctx, std::move(operand));
        const Area area = operand.areas().front();
        if (area_ && *area_ == area) return value_;
        forget();
        Value value = Operand::to_value(ctx, std::move(operand));
        if (value.is_array()) {
            area_ = area;
            value_ = value;
        }
        return value;
    }
    void forget() noexcept {
        area_.reset();
        value_ = Value();
    }

  private:
    std::optional<Area> area_;
    Value value_;
};

// An array IF's branch: evaluated to a value (an empty place is Empty).
Value if_array_branch(EvalState& ctx, AreaReuse& reuse, formula::Node call, std::uint32_t i,
                      bool absent) {
    if (i >= call.arg_count()) return Value::boolean(absent);
    return reuse.value_of(ctx, call.arg(i));
}

// An array IF's branch beside the test's value: ROW or COLUMN of a whole
// line there is made only as far as the test can pick it
// (calc/eval/line_numbers_ops.h).
Value if_branch_beside(EvalState& ctx, AreaReuse& reuse, formula::Node call, std::uint32_t i,
                       bool absent, const Value& test) {
    if (i < call.arg_count())
        if (const std::optional<bool> rows = line_numbers_call(call.arg(i))) {
            reuse.forget();
            return line_numbers_branch(ctx, call.arg(i), *rows, test, i == 1);
        }
    return if_array_branch(ctx, reuse, call, i, absent);
}

// Whether a branch of the IF is ROW or COLUMN of something.
bool has_line_numbers_branch(formula::Node call) {
    for (std::uint32_t i = 1; i < call.arg_count() && i < 3; ++i)
        if (line_numbers_call(call.arg(i))) return true;
    return false;
}

// IF's test is a comparison whose left side is not itself a value operator
// (the operator walk would fold a chain of them, which this does not
// repeat).
bool is_single_comparison(formula::Node test) noexcept {
    if (!test.is(formula::ExprKind::Binary)) return false;
    const auto op = static_cast<std::uint8_t>(test.binary_op());
    if (op < static_cast<std::uint8_t>(formula::BinaryOp::Eq) ||
        op > static_cast<std::uint8_t>(formula::BinaryOp::Ge))
        return false;
    const formula::Node left = test.left();
    return !(left.is(formula::ExprKind::Binary) &&
             static_cast<std::uint8_t>(left.binary_op()) <=
                 static_cast<std::uint8_t>(formula::BinaryOp::Ge));
}

// True when comparing the two gives an array: one of them is an array and
// their combined shape is not too large.
bool comparison_gives_array(const Value& left, const Value& right) noexcept {
    if (!left.is_array() && !right.is_array()) return false;
    const auto [rows, cols] = combined_shape(left, right);
    return broadcast_cells(rows, cols).has_value();
}

// A scalar IF's pick, the test worked out.
Operand if_scalar(EvalState& ctx, formula::Node call, const Value& test) {
    const calvix::Expected<bool, ErrorKind> truth = test.to_bool();
    if (!truth) return Operand::error(truth.error());
    return *truth ? if_branch(ctx, call, 1, true) : if_branch(ctx, call, 2, false);
}

// IF(left op right, …) with the comparison's operands read as the operator
// walk reads them (one level deeper than the IF, under the same guards), and
// then, when the comparison gives an array, compared and picked in one pass.
Operand if_over_comparison(EvalState& ctx, formula::Node call) {
    const formula::Node test = call.arg(0);
    const std::uintptr_t here = current_stack_position();
    const std::uintptr_t used =
        here > ctx.stack_origin ? here - ctx.stack_origin : ctx.stack_origin - here;
    if (used > kStackGuardBytes) {
        ctx.host->note_stack_overflow();
        return Operand::error(ErrorKind::Num);
    }
    if (ctx.depth >= kMaxExprDepth) return Operand::error(ErrorKind::Num);
    const bool date1904 = model::is_1904(ctx.host->workbook().date_system);
    AreaReuse reuse;
    ++ctx.depth;
    Value left = reuse.value_of(ctx, test.left());
    Value right = reuse.value_of(ctx, test.right());
    --ctx.depth;
    if (!comparison_gives_array(left, right))
        return if_scalar(
            ctx, call,
            broadcast_binary(test.binary_op(), std::move(left), std::move(right), date1904));
    if (has_line_numbers_branch(call) && !plain_evaluation(SpeedDevice::LineNumbersBranch)) {
        // The numbers are made beside the comparison's array of logicals.
        Value compared =
            broadcast_binary(test.binary_op(), std::move(left), std::move(right), date1904);
        Value if_true = if_branch_beside(ctx, reuse, call, 1, true, compared);
        Value if_false = if_branch_beside(ctx, reuse, call, 2, false, compared);
        reuse.forget();
        return broadcast_if(std::move(compared), std::move(if_true), std::move(if_false));
    }
    Value if_true = if_array_branch(ctx, reuse, call, 1, true);
    Value if_false = if_array_branch(ctx, reuse, call, 2, false);
    reuse.forget();
    return broadcast_if_compared(test.binary_op(), std::move(left), std::move(right),
                                 std::move(if_true), std::move(if_false), date1904);
}

// Whether an error counts for IFERROR (every kind) or IFNA (#N/A only).
bool counts(const Value& v, bool na_only) noexcept {
    return v.is_error() && (!na_only || v.as_error() == ErrorKind::NA);
}

Operand error_trap(EvalState& ctx, formula::Node call, bool na_only) {
    Operand first = eval_expr(ctx, call.arg(0));
    if (first.is_lambda()) return first;
    Value v = Operand::to_value(ctx, std::move(first));
    if (counts(v, na_only)) return eval_expr(ctx, call.arg(1));
    if (!v.is_array()) return v;
    // An array that stands for a larger one is trapped as the whole.
    if (has_rest(v)) v = stored_whole(v);
    if (!v.is_array()) return v;

    const Array& a = v.as_array();
    std::size_t first_hit = a.data.size();
    for (std::size_t i = 0; i < a.data.size(); ++i) {
        if (counts(a.data[i], na_only)) {
            first_hit = i;
            break;
        }
    }
    if (first_hit == a.data.size()) return v;
    const Value fallback = eval_value(ctx, call.arg(1)).to_scalar();
    // An array this form owns alone (read from a range, say) takes the
    // fallbacks in place of its errors; a shared one is copied.
    if (Value* slots = unshared_elements(v, a.rows, a.cols, a.data.size())) {
        for (std::size_t i = first_hit; i < a.data.size(); ++i)
            if (counts(slots[i], na_only)) slots[i] = fallback;
        return v;
    }
    std::vector<Value> out;
    out.reserve(a.data.size());
    for (std::size_t i = 0; i < a.data.size(); ++i)
        out.push_back(i >= first_hit && counts(a.data[i], na_only) ? fallback : a.data[i]);
    return Value::from_array(Array{a.rows, a.cols, std::move(out)});
}

// A number truncated toward zero as a whole number: NaN 0, beyond the
// 64-bit range saturated.
std::int64_t truncated_index(double x) noexcept {
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (t < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(t);
}

// CHOOSE with an array index: the implementation of the called row (the
// catalogue's CHOOSE) over every argument evaluated to a value, none marked
// as read from cells.
Operand choose_by_catalogue(EvalState& ctx, formula::Node call, Value index) {
    const functions::FunctionEntry* fn = functions::find_function(call.name());
    if (fn == nullptr || fn->implementation == nullptr) return Operand::error(ErrorKind::Name);
    std::vector<functions::FunctionArg> args;
    args.reserve(call.arg_count());
    args.push_back({std::move(index), false});
    for (std::uint32_t i = 1; i < call.arg_count(); ++i)
        args.push_back({eval_value(ctx, call.arg(i)), false});
    CallContext host(ctx);
    return functions::call_function(*fn, args, host);
}

// SWITCH's match: equal by the comparison order and of the same kind, or
// one side Empty (so Empty matches 0, "" and FALSE, but 1 never matches
// "1"). An error case never matches.
bool switch_matches(const Value& expression, const Value& candidate) noexcept {
    if (candidate.is_error()) return false;
    if (compare_values(expression, candidate) != Ordering::Equal) return false;
    return expression.kind() == candidate.kind() || expression.is_empty() || candidate.is_empty();
}

}  // namespace

Operand eval_if(EvalState& ctx, formula::Node call) {
    if (is_single_comparison(call.arg(0))) return if_over_comparison(ctx, call);
    AreaReuse reuse;
    Value test = reuse.value_of(ctx, call.arg(0));
    if (!test.is_array()) return if_scalar(ctx, call, test);
    Value if_true = if_branch_beside(ctx, reuse, call, 1, true, test);
    Value if_false = if_branch_beside(ctx, reuse, call, 2, false, test);
    reuse.forget();
    return broadcast_if(std::move(test), std::move(if_true), std::move(if_false));
}

Operand eval_ifs(EvalState& ctx, formula::Node call) {
    for (std::uint32_t i = 0; i + 1 < call.arg_count(); i += 2) {
        const Value test = eval_value(ctx, call.arg(i)).to_scalar();
        const calvix::Expected<bool, ErrorKind> truth = test.to_bool();
        if (!truth) return Operand::error(truth.error());
        if (*truth) return eval_expr(ctx, call.arg(i + 1));
    }
    return Operand::error(ErrorKind::NA);
}

Operand eval_iferror(EvalState& ctx, formula::Node call) {
    return error_trap(ctx, call, false);
}

Operand eval_ifna(EvalState& ctx, formula::Node call) {
    return error_trap(ctx, call, true);
}

Operand eval_choose(EvalState& ctx, formula::Node call) {
    Value index = eval_value(ctx, call.arg(0));
    if (index.is_array()) return choose_by_catalogue(ctx, call, std::move(index));
    const calvix::Expected<double, ErrorKind> number = index.to_number_1900();
    if (!number) return Operand::error(number.error());
    const std::int64_t i = truncated_index(*number);
    if (i < 1 || i >= std::int64_t(call.arg_count())) return Operand::error(ErrorKind::Value);
    return eval_expr(ctx, call.arg(std::uint32_t(i)));
}

Operand eval_switch(EvalState& ctx, formula::Node call) {
    const Value expression = eval_value(ctx, call.arg(0)).to_scalar();
    if (expression.is_error()) return expression;
    const std::uint32_t n = call.arg_count();
    std::uint32_t i = 1;
    for (; n - i >= 2; i += 2) {
        const Value candidate = eval_value(ctx, call.arg(i)).to_scalar();
        if (switch_matches(expression, candidate)) return eval_expr(ctx, call.arg(i + 1));
    }
    if (i < n) return eval_expr(ctx, call.arg(i));  // the default
    return Operand::error(ErrorKind::NA);
}

}  // namespace calvix::calc
