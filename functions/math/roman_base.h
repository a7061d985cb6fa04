// functions/math/roman_base.h — Roman numerals in five styles and whole
// numbers in bases 2 to 36, both ways (ROMAN, ARABIC, BASE, DECIMAL).
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

FnResult to_roman(Args args);
FnResult from_roman(Args args);
FnResult to_base(Args args);
FnResult from_base(Args args);

Value fn_roman(Args args, EvalContext& context);
Value fn_arabic(Args args, EvalContext& context);
Value fn_base(Args args, EvalContext& context);
Value fn_decimal(Args args, EvalContext& context);

}  // namespace calvix::functions
