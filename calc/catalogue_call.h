// calc/catalogue_call.h — calls of worksheet functions of the catalogue:
// finding the name, checking the argument count, evaluating the arguments
// into CallArgs (references passed as their cells' values, unions flattened,
// the sum range of SUMIF and AVERAGEIF resized, the criteria area of the
// database functions and the LAMBDA of GROUPBY and PIVOTBY handed over on
// the side) and calling the entry through call_function with a CallContext.
//
// SUM, COUNT and AVERAGE take a fast path that walks the stored cells of the
// areas they are given instead of building arrays, so a whole-column sum
// costs the cells the column holds. A name the catalogue does not know may
// still be called when it evaluates to a LAMBDA value.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"
#include "functions/catalogue.h"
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

// The call of `name` (upper case, as the call node stores it) with `args`,
// looked up in the process-wide catalogue. An unknown name that evaluates to
// a LAMBDA applies it to the argument expressions; one that evaluates to an
// error gives that error; any other unknown name #NAME?. A count outside the
// entry's arity is #VALUE! before any argument is evaluated. The result is a
// value, except where a LAMBDA's body yields a reference or a LAMBDA.
Operand call_catalogue_function(EvalContext& ctx, std::string_view name, const ArgExprs& args);
// The call node's own name and arguments.
Operand call_catalogue_function(EvalContext& ctx, formula::Node call);
// As above, with the functions of `catalogue` (SUM and COUNT of the fast
// path too).
Operand call_catalogue_function(EvalContext& ctx, const functions::FunctionCatalogue& catalogue,
                                std::string_view name, const ArgExprs& args);

}  // namespace calvix::calc
