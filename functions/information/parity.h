// functions/information/parity.h — ISEVEN and ISODD and the parity worker
// they share.
#pragma once

#include <cstdint>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// |trunc(x)| mod 2 of the value read as a number: an array by its first
// element, blank 0, text trimmed and parsed (1900 dates), else #VALUE!; a
// logical is #VALUE!; an error passes; a magnitude above 2^53 (or a NaN) is
// #NUM!, where a double no longer tells even from odd.
[[nodiscard]] calvix::Expected<int, ErrorKind> parity_of(const Value& value);

Value fn_iseven(Args args, EvalContext& context);
Value fn_isodd(Args args, EvalContext& context);

}  // namespace calvix::functions
