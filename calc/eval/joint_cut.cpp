// calc/eval/joint_cut.cpp — CallOperands and JointCut.
#include "calc/eval/joint_cut.h"

#include <utility>

#include "calc/eval/evaluator.h"

namespace calvix::calc {

CallOperands::CallOperands(EvalState& ctx, const ArgExprs& exprs, std::span<Operand> evaluated)
    : size_(exprs.size()) {
    if (size_ > kInPlace) more_.resize(size_);
    for (std::uint32_t j = 0; j < size_; ++j)
        (*this)[j] = j < evaluated.size() ? std::move(evaluated[j]) : eval_expr(ctx, exprs[j]);
}

JointCut::JointCut(EvalState& ctx, const CallOperands& operands)
    : ctx_(ctx), before_(ctx.read_together) {
    for (std::uint32_t j = 0; j < operands.size(); ++j) {
        const Operand& operand = operands[j];
        if (operand.is_ref() && operand.areas().size() == 1 && !operand.areas().front().is_cell())
            areas_.push_back(operand.areas().front());
    }
    if (areas_.size() > 1) ctx.read_together = areas_.span();
}

JointCut::~JointCut() {
    ctx_.read_together = before_;
}

}  // namespace calvix::calc
