// calc/eval/joint_cut.cpp — the arguments evaluated (CallOperands, a stack
// asked for where the function reads one) and JointCut.
#include "calc/eval/joint_cut.h"

#include <algorithm>
#include <utility>

#include "calc/eval/evaluator.h"
#include "calc/eval/whole_read.h"
#include "core/plain_evaluation.h"

namespace calvix::calc {

Operand eval_arg_taking_stacks(EvalState& ctx, bool reads_stacks, formula::Node expr) {
    ctx.stack_wanted = reads_stacks && expr.kind() == formula::ExprKind::Func &&
                       !plain_evaluation(SpeedDevice::JointCut);
    Operand operand = eval_expr(ctx, expr);
    ctx.stack_wanted = false;
    return operand;
}

CallOperands::CallOperands(EvalState& ctx, const ArgExprs& exprs, std::span<Operand> evaluated,
                           const functions::FunctionEntry* fn)
    : items_(exprs.size()) {
    for (std::uint32_t j = 0; j < exprs.size(); ++j)
        items_.push_back(
            j < evaluated.size()
                ? std::move(evaluated[j])
                : eval_arg_taking_stacks(ctx, fn != nullptr && fn->stack_at(j), exprs[j]));
}

JointCut::JointCut(EvalState& ctx, const CallOperands& operands, const functions::FunctionEntry& fn)
    : ctx_(ctx), rows_before_(ctx.joint_rows), cols_before_(ctx.joint_cols) {
    // Each range as it alone is read, an enclosing call's reach aside.
    ctx.joint_rows = 0;
    ctx.joint_cols = 0;
    std::uint32_t ranges = 0;
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    for (std::uint32_t j = 0; j < operands.size(); ++j) {
        const Operand& operand = operands[j];
        if (reads_whole_at(fn, j) || !operand.is_ref() || operand.areas().size() != 1 ||
            operand.areas().front().is_cell())
            continue;
        const Area& area = operand.areas().front();
        const Area read = read_extent(ctx, area);
        rows = std::max<std::uint64_t>(rows, read.end_row - area.start_row);
        cols = std::max<std::uint64_t>(cols, read.end_col - area.start_col);
        ++ranges;
    }
    // A function that reads its ranges' values alone pairs no cells of them.
    if (ranges > 1 && !fn.reads_values_alone) {
        ctx.joint_rows = rows;
        ctx.joint_cols = cols;
    } else {
        ctx.joint_rows = rows_before_;
        ctx.joint_cols = cols_before_;
    }
}

JointCut::~JointCut() {
    ctx_.joint_rows = rows_before_;
    ctx_.joint_cols = cols_before_;
}

}  // namespace calvix::calc
