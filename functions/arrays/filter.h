// functions/arrays/filter.h — FILTER, the rows (or columns) of an array whose
// include flag is TRUE.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The include values as flags, in order: a blank is FALSE, a text #VALUE!,
// an error that error, anything else Value::to_bool. The first failing
// element decides.
[[nodiscard]] calvix::Expected<std::vector<std::uint8_t>, ErrorKind> include_flags(
    std::span<const Value> values);

// FILTER(array, include, [if_empty]): a column of include as tall as the
// array keeps rows, else a row of include as wide as the array keeps
// columns, else #VALUE!. Nothing kept: if_empty when given (a blank cell
// gives a blank), else #CALC!.
Value fn_filter(Args args, EvalContext& context);

}  // namespace calvix::functions
