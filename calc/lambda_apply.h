// calc/lambda_apply.h — applying LAMBDA values: binding parameters, the
// nesting limit and call budget, and bare function names taken as LAMBDAs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

// `lambda` applied to parameter bindings.
Operand apply_lambda(EvalContext& ctx, const LambdaValue& lambda, std::vector<Binding> params);

// `lambda` applied to the arguments of an Expr::Call node (arguments
// unevaluated; the LAMBDA binds them).
Operand apply_lambda_to_exprs(EvalContext& ctx, const LambdaValue& lambda, formula::Node call);

// The function an argument expression stands for, to be called with `n`
// parameters: a LAMBDA value, or a bare catalogue function name; null when
// it is neither.
LambdaPtr function_value_of(EvalContext& ctx, formula::Node expr, std::uint64_t n);

// The upper-cased name of the catalogue function a bare name expression
// names, or none.
std::optional<std::string> function_name_of(EvalContext& ctx, formula::Node expr);

}  // namespace calvix::calc
