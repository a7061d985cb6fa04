// calc/reference_functions.h — the forms that can return a reference
// (OFFSET, INDEX, the reference form of XLOOKUP) and the readers of optional
// arguments the evaluator's own forms share.
#pragma once

#include <cstdint>
#include <expected>

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

Operand eval_offset(EvalContext& ctx, formula::Node call);
Operand eval_index(EvalContext& ctx, formula::Node call);
Operand eval_xlookup_reference(EvalContext& ctx, formula::Node call);

// The number of argument `index` of `call`, or `fallback` when the argument
// is absent or an empty place.
std::expected<double, ErrorKind> number_arg_or(EvalContext& ctx, formula::Node call, std::uint32_t index,
                                               double fallback);

}  // namespace calvix::calc
