// calc/eval/catalogue_call.h — calls of worksheet functions of the catalogue:
// finding the name, checking the argument count, evaluating the arguments
// into CallArgs (references passed as their cells' values, unions flattened,
// the sum range resized where the row says so, the criteria area and a
// LAMBDA at the row's positions handed over on the side) and calling the
// entry through call_function with a CallContext.
//
// A row with a stored-cell walk (SUM, COUNT, AVERAGE) walks the stored cells
// of the areas it is given instead of building arrays, so a whole-column sum
// costs the cells the column holds. A name the catalogue does not know may
// still be called when it evaluates to a LAMBDA value.
#pragma once

#include <string_view>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"
#include "functions/catalogue.h"

namespace calvix::calc {

// The call of `name` (upper case, as the call node stores it) with `args`,
// looked up in the process-wide catalogue. An unknown name that evaluates to
// a LAMBDA applies it to the argument expressions; one that evaluates to an
// error gives that error; any other unknown name #NAME?. A count outside the
// entry's arity is #VALUE! before any argument is evaluated. The result is a
// value, except where a LAMBDA's body yields a reference or a LAMBDA.
Operand call_catalogue_function(EvalState& ctx, std::string_view name, const ArgExprs& args);
// The call node's own name and arguments.
Operand call_catalogue_function(EvalState& ctx, formula::Node call);
// As above, with the functions of `catalogue` (the walk's SUM and COUNT
// too).
Operand call_catalogue_function(EvalState& ctx, const functions::FunctionCatalogue& catalogue,
                                std::string_view name, const ArgExprs& args);
// The call of `fn`, an entry of `catalogue` already found: the arity check,
// then the walk or the general path. An entry without an implementation
// (one the evaluator alone runs) is called as an unknown name. `takes_stack`:
// the result goes straight to a function that reads stacks.
Operand call_catalogue_entry(EvalState& ctx, const functions::FunctionCatalogue& catalogue,
                             const functions::FunctionEntry& fn, const ArgExprs& args,
                             bool takes_stack = false);
// A call of a name no function has: a LAMBDA the name evaluates to is
// applied to the call's argument expressions, an error it evaluates to is
// the result, anything else #NAME?.
Operand call_unknown_function(EvalState& ctx, std::string_view name, formula::Node call);

}  // namespace calvix::calc
