// calc/eval/call_args.h — the arguments of a catalogue call as the calling
// routines share them: CallArg (one evaluated argument), ArgExprs (the
// argument expressions, one of them possibly replaced) and prepare_call_arg,
// which turns an evaluated operand into the argument a function receives.
//
// The general call (calc/eval/catalogue_call.h) and the stored-range walk of
// the ...IFS functions (calc/eval/ifs_walk_call.h) both build their arguments
// with these; the general call hands a row over to the walk, and the walk
// needs nothing else of it.
#pragma once

#include <cstdint>
#include <limits>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"
#include "functions/function_arg.h"

namespace calvix::calc {

// One evaluated argument of a catalogue call: its value and whether it was
// written as a reference.
using CallArg = functions::FunctionArg;

// The argument expressions of a call, in order: those of a call node, with
// at most one of them replaced by another expression (GROUPBY and PIVOTBY
// get a bare function name as a text literal). A cheap view; the nodes must
// outlive it.
class ArgExprs {
  public:
    explicit ArgExprs(formula::Node call) noexcept : call_(call) {}
    ArgExprs(formula::Node call, std::uint32_t replaced_at, formula::Node replacement) noexcept
        : call_(call), replaced_at_(replaced_at), replacement_(replacement) {}

    std::uint32_t size() const noexcept { return call_.arg_count(); }
    formula::Node operator[](std::uint32_t i) const noexcept {
        return i == replaced_at_ ? replacement_ : call_.arg(i);
    }
    // The call node the arguments came from.
    formula::Node call() const noexcept { return call_; }

  private:
    formula::Node call_;
    std::uint32_t replaced_at_ = std::numeric_limits<std::uint32_t>::max();
    formula::Node replacement_;
};

// One evaluated operand as a catalogue function receives it: a value as it
// is, a LAMBDA as #CALC!, a reference as its cells' values with the
// reference flag set (a union's areas in order as one row, no area #VALUE!,
// an area whose cells pass the cell limit its #NUM! alone).
// With `whole_range` a one-area reference keeps its true shape where its
// read is cut to the used cells (materialise_whole), and a union counts
// every cell of each area, blanks past the cut in their places.
CallArg prepare_call_arg(EvalState& ctx, Operand operand, bool whole_range = false);

}  // namespace calvix::calc
