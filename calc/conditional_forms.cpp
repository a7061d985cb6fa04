// calc/conditional_forms.cpp — IF, IFS, IFERROR, IFNA, CHOOSE, SWITCH and
// TEXT: lazy forms that evaluate only the arguments their choice needs.
#include "calc/conditional_forms.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "calc/broadcast.h"
#include "calc/call_context.h"
#include "calc/evaluator.h"
#include "calc/operators.h"
#include "core/compare_values.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "model/workbook.h"

namespace calvix::calc {

using formula::ExprKind;
using formula::Node;

namespace {

// An argument that is written but left empty between commas.
bool is_empty_place(Node arg) noexcept { return arg.is(ExprKind::Missing); }

// A scalar IF's branch at position i: absent gives `absent`, an empty place
// the number 0, anything else its operand as it is.
Operand if_branch(EvalContext& ctx, Node call, std::uint32_t i, bool absent) {
    if (i >= call.arg_count()) return Value::boolean(absent);
    const Node arg = call.arg(i);
    if (is_empty_place(arg)) return Value::number(0.0);
    return eval_expr(ctx, arg);
}

// An array IF's branch: evaluated to a value (an empty place is Empty).
Value if_array_branch(EvalContext& ctx, Node call, std::uint32_t i, bool absent) {
    if (i >= call.arg_count()) return Value::boolean(absent);
    return eval_value(ctx, call.arg(i));
}

// Whether an error counts for IFERROR (every kind) or IFNA (#N/A only).
bool counts(const Value& v, bool na_only) noexcept {
    return v.is_error() && (!na_only || v.as_error() == ErrorKind::NA);
}

Operand error_trap(EvalContext& ctx, Node call, bool na_only) {
    Operand first = eval_expr(ctx, call.arg(0));
    if (first.is_lambda()) return first;
    Value v = Operand::to_value(ctx, std::move(first));
    if (counts(v, na_only)) return eval_expr(ctx, call.arg(1));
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

// CHOOSE with an array index: the catalogue's CHOOSE over every argument
// evaluated to a value, none marked as read from cells.
Operand choose_by_catalogue(EvalContext& ctx, Node call, Value index) {
    const functions::FunctionSpec* fn = functions::find_function("CHOOSE");
    if (fn == nullptr) return Operand::error(ErrorKind::Name);
    std::vector<functions::FunctionArg> args;
    args.reserve(call.arg_count());
    args.push_back({std::move(index), false});
    for (std::uint32_t i = 1; i < call.arg_count(); ++i) args.push_back({eval_value(ctx, call.arg(i)), false});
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

Operand eval_if(EvalContext& ctx, Node call) {
    Value test = eval_value(ctx, call.arg(0));
    if (test.is_array()) {
        Value if_true = if_array_branch(ctx, call, 1, true);
        Value if_false = if_array_branch(ctx, call, 2, false);
        return broadcast_if(std::move(test), std::move(if_true), std::move(if_false));
    }
    const std::expected<bool, ErrorKind> truth = test.to_bool();
    if (!truth) return Operand::error(truth.error());
    return *truth ? if_branch(ctx, call, 1, true) : if_branch(ctx, call, 2, false);
}

Operand eval_ifs(EvalContext& ctx, Node call) {
    for (std::uint32_t i = 0; i + 1 < call.arg_count(); i += 2) {
        const Value test = eval_value(ctx, call.arg(i)).to_scalar();
        const std::expected<bool, ErrorKind> truth = test.to_bool();
        if (!truth) return Operand::error(truth.error());
        if (*truth) return eval_expr(ctx, call.arg(i + 1));
    }
    return Operand::error(ErrorKind::NA);
}

Operand eval_iferror(EvalContext& ctx, Node call) { return error_trap(ctx, call, false); }

Operand eval_ifna(EvalContext& ctx, Node call) { return error_trap(ctx, call, true); }

Operand eval_choose(EvalContext& ctx, Node call) {
    Value index = eval_value(ctx, call.arg(0));
    if (index.is_array()) return choose_by_catalogue(ctx, call, std::move(index));
    const std::expected<double, ErrorKind> number = index.to_number_1900();
    if (!number) return Operand::error(number.error());
    const std::int64_t i = truncated_index(*number);
    if (i < 1 || i >= std::int64_t(call.arg_count())) return Operand::error(ErrorKind::Value);
    return eval_expr(ctx, call.arg(std::uint32_t(i)));
}

Operand eval_switch(EvalContext& ctx, Node call) {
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

Operand eval_text(EvalContext& ctx, Node call) {
    const Value value = eval_value(ctx, call.arg(0));
    const Value format = eval_value(ctx, call.arg(1));
    const bool date1904 = model::is_1904(ctx.host->workbook().date_system);
    return broadcast_text_format(value, format, date1904);
}

}  // namespace calvix::calc
