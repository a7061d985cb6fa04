// calc/eval/eval_state.h — EvalState: the state of one formula evaluation at
// one cell, handed by mutable reference down the whole expression walk.
// (What a worksheet function may ask of the evaluator is another thing, the
// interface functions::EvalContext, which calc/eval/call_context.h implements.)
//
// Every formula cell that is evaluated gets a fresh context (empty scopes,
// depths 0, the full LAMBDA budget); a cell read during another cell's
// evaluation gets a context of its own. The walk leaves `scopes`, `sheet` and
// `depth` as it found them whenever a call returns.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/base/limits.h"
#include "calc/base/operand.h"
#include "calc/eval/eval_host.h"

namespace calvix::calc {

struct IndirectPin;  // calc/eval/indirect.h

struct EvalState {
    // The LET and LAMBDA bindings visible to the expression, innermost last.
    std::vector<Binding> scopes;
    // The door to the workbook, borrowed for the evaluation.
    EvalHost* host = nullptr;
    // The sheet of the cell under evaluation: what references without a
    // sheet part mean. Switched while a sheet-scoped name is evaluated.
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    // Nesting of eval_expr activations (at most kMaxExprDepth).
    std::uint64_t depth = 0;
    // Nesting of LAMBDA applications (at most kMaxLambdaDepth).
    std::uint64_t lambda_depth = 0;
    // Where the stack guard counts from; set by the outermost eval_expr.
    std::uintptr_t stack_origin = 0;
    // LAMBDA work still allowed in this evaluation, in the units of
    // calc/base/limits.h (an application is one); only decreases.
    std::uint64_t lambda_budget = kLambdaBudget;
    // The bytes of texts placed so far in the array results this evaluation
    // builds element by element (functions/limits.h, kMaxArrayTextBytes).
    std::uint64_t array_text_bytes = 0;
    // INDIRECT calls whose references a lifted call has fixed, innermost
    // first (calc/eval/indirect_lift.h).
    const IndirectPin* indirect_pins = nullptr;
    // Set by a call whose function reads stacks just before it evaluates an
    // argument written as a call, and taken by that call as it starts: the
    // call may then give a stack (functions::EvalContext::takes_stack).
    bool stack_wanted = false;
    // While a call reads its arguments (JointCut, calc/eval/joint_cut.h):
    // how many rows and columns past its first line the farthest read of
    // its ranges reaches. A read cut to the used cells reaches as far, so
    // that ranges of one shape are read with one shape.
    std::uint64_t joint_rows = 0;
    std::uint64_t joint_cols = 0;

    EvalState(EvalHost& h, std::uint64_t at_sheet, std::uint32_t at_row,
              std::uint32_t at_col) noexcept
        : host(&h), sheet(at_sheet), row(at_row), col(at_col) {}
};

}  // namespace calvix::calc
