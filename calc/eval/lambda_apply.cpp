// calc/eval/lambda_apply.cpp — applying LAMBDA values: the depth and budget
// checks, the scope swap around the body, binding argument expressions, and
// the synthetic LAMBDA that stands in for a bare catalogue function name.
#include "calc/eval/lambda_apply.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc/base/limits.h"
#include "calc/eval/broadcast.h"
#include "calc/eval/evaluator.h"
#include "core/name_compare.h"
#include "formula/expr_builder.h"
#include "functions/catalogue.h"
#include "functions/limits.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// Puts the caller's scope and LAMBDA depth back however the body's
// evaluation is left.
class BodyScope {
  public:
    BodyScope(EvalState& ctx, std::vector<Binding>& scope) noexcept : ctx_(ctx), scope_(scope) {
        ctx_.scopes.swap(scope_);
        ++ctx_.lambda_depth;
    }
    BodyScope(const BodyScope&) = delete;
    BodyScope& operator=(const BodyScope&) = delete;
    ~BodyScope() {
        --ctx_.lambda_depth;
        ctx_.scopes.swap(scope_);
    }

  private:
    EvalState& ctx_;
    std::vector<Binding>& scope_;
};

// The name of the synthetic parameter `i`.
std::string synthetic_param(std::uint64_t i) {
    return "_xleta." + std::to_string(i);
}

// LAMBDA(_xleta.0, …, _xleta.n-1, F(_xleta.0, …, _xleta.n-1)).
LambdaPtr synthetic_lambda(std::string_view function, std::uint64_t n) {
    auto lambda = std::make_shared<LambdaValue>();
    lambda->params.reserve(n);
    formula::ExprBuilder b;
    std::vector<formula::NodeId> args;
    args.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        lambda->params.push_back(synthetic_param(i));
        args.push_back(b.name(lambda->params.back()));
    }
    lambda->body = b.finish(b.func(function, args));
    return lambda;
}

}  // namespace

std::uint64_t scope_copy_units(std::size_t bindings) noexcept {
    return bindings > kFreeScopeBindings ? bindings - kFreeScopeBindings : 0;
}

bool charge_lambda_budget(EvalState& ctx, std::uint64_t units) noexcept {
    if (ctx.lambda_budget < units) {
        ctx.lambda_budget = 0;
        return false;
    }
    ctx.lambda_budget -= units;
    return true;
}

bool charge_array_text_budget(EvalState& ctx, std::uint64_t bytes) noexcept {
    ctx.array_text_bytes += bytes;
    return ctx.array_text_bytes <= functions::kMaxArrayTextBytes;
}

namespace {

// The checks before an application that copies `copied_units` worth of
// bindings: none when it may run (and it is paid for), else its error. A
// call refused at the depth limit still costs one unit.
std::optional<ErrorKind> refuse_application(EvalState& ctx, std::uint64_t copied_units) noexcept {
    if (ctx.lambda_depth >= kMaxLambdaDepth) {
        charge_lambda_budget(ctx, 1);
        return ErrorKind::Num;
    }
    if (!charge_lambda_budget(ctx, 1 + copied_units)) return ErrorKind::Calc;
    return std::nullopt;
}

Operand run_body(EvalState& ctx, const LambdaValue& lambda, std::vector<Binding>& scope) {
    const BodyScope body_scope(ctx, scope);
    return eval_expr(ctx, lambda.body.root());
}

}  // namespace

Operand apply_lambda_in_scope(EvalState& ctx, const LambdaValue& lambda,
                              std::vector<Binding>& scope) {
    if (const std::optional<ErrorKind> refused = refuse_application(ctx, 0))
        return Operand::error(*refused);
    return run_body(ctx, lambda, scope);
}

Operand apply_lambda(EvalState& ctx, const LambdaValue& lambda, std::vector<Binding> params) {
    // Checked before the scope is built, so a refused application costs no copy.
    const std::size_t bindings = lambda.captured.size() + params.size();
    if (const std::optional<ErrorKind> refused =
            refuse_application(ctx, scope_copy_units(bindings)))
        return Operand::error(*refused);
    std::vector<Binding> scope;
    scope.reserve(bindings);
    scope.insert(scope.end(), lambda.captured.begin(), lambda.captured.end());
    for (Binding& b : params) scope.push_back(std::move(b));
    return run_body(ctx, lambda, scope);
}

Operand apply_lambda_to_exprs(EvalState& ctx, const LambdaValue& lambda, formula::Node call) {
    const std::size_t p = lambda.params.size();
    const std::size_t a = call.arg_count();
    if (a != p && !(a == 0 && p == 1)) return Operand::error(ErrorKind::Value);
    std::vector<Binding> params;
    params.reserve(p);
    for (std::size_t i = 0; i < p; ++i) {
        const bool omitted =
            i >= a || call.arg(static_cast<std::uint32_t>(i)).is(formula::ExprKind::Missing);
        params.push_back(
            {lambda.params[i],
             omitted ? Operand(Value()) : eval_expr(ctx, call.arg(static_cast<std::uint32_t>(i))),
             omitted});
    }
    return apply_lambda(ctx, lambda, std::move(params));
}

std::optional<std::string> function_name_of(EvalState& ctx, formula::Node expr) {
    if (!expr.is(formula::ExprKind::Name)) return std::nullopt;
    const std::string_view name = expr.name();
    for (const Binding& b : ctx.scopes)
        if (eq_ignore_case(b.name, name)) return std::nullopt;
    if (ctx.host->workbook().find_name(name, ctx.sheet) != nullptr) return std::nullopt;
    std::string upper(name);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (functions::find_function(upper) == nullptr) return std::nullopt;
    return upper;
}

LambdaPtr function_value_of(EvalState& ctx, formula::Node expr, std::uint64_t n) {
    if (std::optional<std::string> function = function_name_of(ctx, expr))
        return synthetic_lambda(*function, n);
    Operand value = eval_expr(ctx, expr);
    if (!value.is_lambda()) return nullptr;
    return value.lambda();
}

std::vector<Value> args_as_arrays(EvalState& ctx, formula::Node call, std::uint32_t count) {
    std::vector<Value> arrays;
    arrays.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Value v = eval_value(ctx, call.arg(i));
        arrays.push_back(v.is_array() ? std::move(v)
                                      : Value::from_array(Array::single(std::move(v))));
    }
    return arrays;
}

}  // namespace calvix::calc
