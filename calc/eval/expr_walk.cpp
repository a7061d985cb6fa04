// calc/eval/expr_walk.cpp — the expression walk: the two guards, the literal
// and array-constant nodes, the dispatch of every other node kind to the
// code that owns it, and turning operands into values. The walk sits above every part it dispatches
// to; those reach back into it only through calc/eval/evaluator.h.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/call_eval.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/lambda_apply.h"
#include "calc/eval/operator_eval.h"
#include "calc/eval/reference_eval.h"
#include "formula/walk.h"

namespace calvix::calc {

using formula::ExprKind;
using formula::Node;

namespace {

Value number_literal(double x) {
    if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
    return Value::number(x == 0.0 ? 0.0 : x);  // -0 becomes +0
}

Value array_constant(EvalState& ctx, Node node) {
    const std::uint32_t rows = node.array_rows();
    const std::uint32_t cols = node.array_cols();
    std::vector<Value> values;
    values.reserve(std::size_t(rows) * cols);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            values.push_back(eval_value(ctx, node.element(r, c)));
    std::optional<Array> array = Array::from_vec(rows, cols, std::move(values));
    if (!array) return Value::error(ErrorKind::Value);
    return Value::from_array(std::move(*array));
}

Operand apply_callee(EvalState& ctx, Node call) {
    Operand callee = eval_expr(ctx, call.callee());
    if (callee.is_lambda()) {
        const LambdaPtr lambda = callee.lambda();  // keeps it alive during the application
        return apply_lambda_to_exprs(ctx, *lambda, call);
    }
    if (callee.is_error()) return callee;
    return Operand::error(ErrorKind::Value);
}

Operand eval_node(EvalState& ctx, Node node) {
    switch (node.kind()) {
        case ExprKind::Number:
            return number_literal(node.number());
        case ExprKind::Text:
            return Value(node.text_value());
        case ExprKind::Bool:
            return Value::boolean(node.boolean());
        case ExprKind::Error:
            return Value::error(node.error());
        case ExprKind::Array:
            return array_constant(ctx, node);
        case ExprKind::Ref: {
            std::expected<AreaList, ErrorKind> areas = eval_reference_node(ctx, node);
            if (!areas) return Operand::error(areas.error());
            return Operand(std::move(*areas));
        }
        case ExprKind::Name:
            return resolve_name(ctx, node.name());
        case ExprKind::StructRef:
            return eval_structured_reference(ctx, node);
        case ExprKind::Unary:
            return eval_unary_node(ctx, node.unary_op(), node.operand());
        case ExprKind::Binary:
            return eval_binary_node(ctx, node.binary_op(), node.left(), node.right());
        case ExprKind::Func:
            return eval_call(ctx, node);
        case ExprKind::Call:
            return apply_callee(ctx, node);
        case ExprKind::Missing:
            return Value();
        case ExprKind::Paren:
            return eval_expr(ctx, node.inner());
    }
    return Operand::error(ErrorKind::Value);
}

}  // namespace

Operand eval_expr(EvalState& ctx, Node node) {
    const std::uintptr_t here = current_stack_position();
    if (ctx.depth == 0) {
        const std::optional<std::uintptr_t> base = ctx.host->stack_base();
        ctx.stack_origin = base ? *base : here;
    }
    const std::uintptr_t used =
        here > ctx.stack_origin ? here - ctx.stack_origin : ctx.stack_origin - here;
    if (used > kStackGuardBytes) {
        ctx.host->note_stack_overflow();
        return Operand::error(ErrorKind::Num);
    }
    if (ctx.depth >= kMaxExprDepth) return Operand::error(ErrorKind::Num);
    ++ctx.depth;
    Operand result = eval_node(ctx, node);
    --ctx.depth;
    return result;
}

Value eval_value(EvalState& ctx, Node node) {
    return Operand::to_value(ctx, eval_expr(ctx, node));
}

Value Operand::to_value(EvalState& ctx, Operand operand) {
    switch (operand.kind()) {
        case Kind::Value:
            return std::move(operand.value());
        case Kind::Ref:
            if (operand.areas().size() == 1) return materialise_area(ctx, operand.areas().front());
            return Value::error(ErrorKind::Value);
        case Kind::Lambda:
            return Value::error(ErrorKind::Calc);
    }
    return Value::error(ErrorKind::Value);
}

}  // namespace calvix::calc
