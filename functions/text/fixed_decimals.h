// functions/text/fixed_decimals.h — numbers written with a fixed number of
// decimals: the digit layout and the DOLLAR and FIXED functions.
#pragma once

#include <cstdint>
#include <string>

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// x (not negative) in plain notation with max(decimals, 0) decimals, the
// exact binary value rounded to them, integer digits grouped by threes with
// commas when asked. decimals must not exceed 65,535.
std::string fixed_text(double x, std::int64_t decimals, bool commas);

// DOLLAR(number, [decimals]) and USDOLLAR: "$1,234.57", "($1,234.57)" when
// negative. Decimals above 127 are #VALUE!.
Value fn_dollar(Args args, EvalContext& context);
// FIXED(number, [decimals], [no_commas]): "1,234.57", "-1,200".
Value fn_fixed(Args args, EvalContext& context);

}  // namespace calvix::functions
