// calc/eval/joint_cut.h — the ranges of one call cut alike.
//
// A range that reaches far past the used cells is read cut to them, and
// only the spills that meet it widen its cut: a spill in one column leaves
// the read of another at that column's cells, and another sheet's cells end
// where they end. Two whole columns of one call would then come cut to
// different heights, and a function that pairs their cells (the ...IFS
// family, CORREL) would take them for ranges of different shapes. A call
// therefore evaluates every argument before it reads any, and reads its
// ranges under a JointCut: each reaches as far past its first row (column)
// as the farthest of them is read past its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/in_place_list.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {

// An argument of a call evaluated, a call written there asked for a stack
// (EvalState::stack_wanted) when `reads_stacks` says the function reads one
// there: the one door of the stacks, which stays shut under the
// plain-evaluation switch.
Operand eval_arg_taking_stacks(EvalState& ctx, bool reads_stacks, formula::Node expr);

// The operands of a call's arguments, evaluated in order: the first ones
// may come evaluated already (`evaluated`) and are taken as they are; those
// `fn` (when given) reads stacks in are asked for them. The first few are
// kept in place: most calls take few.
class CallOperands {
  public:
    CallOperands(EvalState& ctx, const ArgExprs& exprs, std::span<Operand> evaluated,
                 const functions::FunctionEntry* fn = nullptr);
    CallOperands(const CallOperands&) = delete;
    CallOperands& operator=(const CallOperands&) = delete;

    std::uint32_t size() const noexcept { return items_.size(); }
    Operand& operator[](std::uint32_t j) noexcept { return items_[j]; }
    const Operand& operator[](std::uint32_t j) const noexcept { return items_[j]; }

  private:
    InPlaceList<Operand> items_;
};

// While it lives, a read of `ctx` cut to the used cells reaches as far past
// its first row and column as the farthest read of the ranges (one area of
// several cells) among `operands` reaches past theirs, those `fn` reads cut
// (a range read whole keeps its true shape anyway); with fewer than two,
// or for a function that reads its ranges' values alone
// (FunctionEntry::reads_values_alone), there is nothing to pair, and each
// range is cut as it alone gives.
class JointCut {
  public:
    JointCut(EvalState& ctx, const CallOperands& operands, const functions::FunctionEntry& fn);
    ~JointCut();
    JointCut(const JointCut&) = delete;
    JointCut& operator=(const JointCut&) = delete;

  private:
    EvalState& ctx_;
    std::uint64_t rows_before_;
    std::uint64_t cols_before_;
};

}  // namespace calvix::calc
