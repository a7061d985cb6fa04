// calc/eval/lambda_apply.h — applying LAMBDA values: binding parameters, the
// nesting limit and the call budget, the scope the body runs in, and bare
// catalogue function names taken where a LAMBDA is expected.
//
// An application runs the body with the LAMBDA's captured scope followed by
// its parameter bindings in place of the caller's scope, so the body sees
// what it closed over and never the LET names or parameters of the place it
// is applied at. Every application, and every call refused at the depth
// limit, counts against the context's lambda_budget (never given back), as
// do the bindings it copies beyond a few (calc/base/limits.h); an application
// nests under lambda_depth. Past kMaxLambdaDepth nested applications the
// result is #NUM!, once the budget is spent #CALC!. Failures are error
// values; nothing is thrown.
//
// Forms that apply one LAMBDA many times use LambdaFrame
// (calc/eval/lambda_frame.h), which builds the body's scope once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/lambda_value.h"
#include "formula/expr.h"

namespace calvix::calc {

// `lambda` applied to parameter bindings (named by the caller, in parameter
// order).
Operand apply_lambda(EvalState& ctx, const LambdaValue& lambda, std::vector<Binding> params);

// The body of `lambda` evaluated with `scope` (its captured bindings followed
// by its parameter bindings) in place of the caller's scope, after the depth
// and budget checks (the caller paid for building `scope` when it built it).
// `scope` is handed back as it was given, so a caller may rebind the
// parameters and apply again without building it anew.
Operand apply_lambda_in_scope(EvalState& ctx, const LambdaValue& lambda,
                              std::vector<Binding>& scope);

// What copying `bindings` bindings into a scope or a LAMBDA value costs
// against the budget: one unit a binding beyond kFreeScopeBindings.
std::uint64_t scope_copy_units(std::size_t bindings) noexcept;

// Takes `units` from the context's LAMBDA budget. When the budget holds
// fewer, it is spent (set to 0) and the answer is false.
bool charge_lambda_budget(EvalState& ctx, std::uint64_t units) noexcept;

// Counts the bytes of a text placed in an array result being built against
// the evaluation's budget (functions/limits.h, kMaxArrayTextBytes); false
// once it is spent: the array is then #NUM!.
bool charge_array_text_budget(EvalState& ctx, std::uint64_t bytes) noexcept;

// `lambda` applied to the arguments of `call` (an Expr::Func or Expr::Call
// node; arguments unevaluated). There must be as many arguments as
// parameters, or none for a LAMBDA of one parameter; otherwise #VALUE!. A
// parameter without an argument, or whose argument is an empty place, is
// bound to Empty; every other argument is evaluated left to right in the
// caller's scope and bound as it comes (a reference stays a reference).
Operand apply_lambda_to_exprs(EvalState& ctx, const LambdaValue& lambda, formula::Node call);

// The function an argument expression stands for, to be called with `n`
// parameters: a bare catalogue function name F gives a LAMBDA of `n`
// parameters "_xleta.0" … whose body calls F with them; any other
// expression is evaluated and gives its LAMBDA value. Null when it is
// neither (the calling form reports the error).
LambdaPtr function_value_of(EvalState& ctx, formula::Node expr, std::uint64_t n);

// The upper-cased name of the catalogue function that a bare name
// expression names, or none: a scope variable or a defined name of the same
// name wins over the function.
std::optional<std::string> function_name_of(EvalState& ctx, formula::Node expr);

// The first `count` arguments of `call`, each evaluated as a value and given
// as an Array value (a value that is not an array becomes a 1 x 1 array; an
// array that stands for a larger one stays so).
std::vector<Value> args_as_arrays(EvalState& ctx, formula::Node call, std::uint32_t count);

}  // namespace calvix::calc
