// calc/eval/lambda_frame.cpp — building a LAMBDA's body scope once and applying
// the LAMBDA through it.
#include "calc/eval/lambda_frame.h"

#include <utility>

#include "calc/eval/lambda_apply.h"

namespace calvix::calc {

LambdaFrame::LambdaFrame(EvalState& ctx, LambdaPtr lambda) : lambda_(std::move(lambda)) {
    const std::size_t bindings = lambda_->captured.size() + lambda_->params.size();
    charge_lambda_budget(ctx, scope_copy_units(bindings));
    scope_.reserve(bindings);
    scope_ = lambda_->captured;
    // Taken before the parameters go in: with 3 captured bindings and 2 parameters it is 3, so
    // param(1) is scope_[4].
    first_param_ = scope_.size();
    // Parameters go after the captured bindings, so a search from the back, as in eval_isomitted,
    // meets a parameter before a captured name spelt the same.
    for (const std::string& name : lambda_->params) scope_.push_back({name, Operand()});
}

Operand LambdaFrame::apply(EvalState& ctx) {
    return apply_lambda_in_scope(ctx, *lambda_, scope_);
}

Value LambdaFrame::apply_value(EvalState& ctx) {
    return Operand::to_value(ctx, apply(ctx));
}

}  // namespace calvix::calc
