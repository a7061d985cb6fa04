// calc/lambda_frame.cpp — building a LAMBDA's body scope once and applying
// the LAMBDA through it.
#include "calc/lambda_frame.h"

#include <utility>

#include "calc/lambda_apply.h"

namespace calvix::calc {

LambdaFrame::LambdaFrame(LambdaPtr lambda) : lambda_(std::move(lambda)) {
    scope_.reserve(lambda_->captured.size() + lambda_->params.size());
    scope_ = lambda_->captured;
    first_param_ = scope_.size();
    for (const std::string& name : lambda_->params) scope_.push_back({name, Operand()});
}

Operand LambdaFrame::apply(EvalState& ctx) {
    return apply_lambda_in_scope(ctx, *lambda_, scope_);
}

Value LambdaFrame::apply_value(EvalState& ctx) {
    return Operand::to_value(ctx, apply(ctx));
}

}  // namespace calvix::calc
