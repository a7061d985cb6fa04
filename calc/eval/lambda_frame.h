// calc/eval/lambda_frame.h — LambdaFrame: one LAMBDA applied again and again (by
// MAP, REDUCE, SCAN, BYROW, BYCOL and MAKEARRAY) through a body scope built
// once.
//
// The scope the body runs in is the LAMBDA's captured bindings followed by
// one binding per parameter. A frame builds it, names and all, when it is
// made; an application only assigns the parameters' operands and swaps the
// scope in, so binding an argument neither allocates nor copies a name or
// the captured scope. Each application still counts against the context's
// LAMBDA budget and depth like any other (calc/eval/lambda_apply.h); the scope's
// copy is paid for once, when the frame is made.
#pragma once

#include <cstddef>
#include <vector>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/lambda_value.h"

namespace calvix::calc {

class LambdaFrame {
  public:
    // A frame for `lambda`; building its scope is charged to `ctx`'s budget
    // (when that spends it, the first application is refused).
    LambdaFrame(EvalState& ctx, LambdaPtr lambda);

    std::size_t param_count() const noexcept { return lambda_->params.size(); }

    // The operand parameter `i` is bound to at the next application (it keeps
    // the last one given until changed).
    Operand& param(std::size_t i) noexcept { return scope_[first_param_ + i].value; }

    // The LAMBDA applied to the parameters as they are bound now.
    Operand apply(EvalState& ctx);

    // apply, with the result turned into a value.
    Value apply_value(EvalState& ctx);

  private:
    LambdaPtr lambda_;
    std::vector<Binding> scope_;
    std::size_t first_param_ = 0;
};

}  // namespace calvix::calc
