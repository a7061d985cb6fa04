// functions/text/array_text.h — VALUETOTEXT and ARRAYTOTEXT: values and
// arrays written as text, concise or strict (texts quoted).
#pragma once

#include <string>

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The text of one value: numbers in General form, errors as their literal,
// logicals TRUE/FALSE, Empty "", an array as its first element's text (""
// when that is an error); strict puts texts in double quotes, doubling the
// quotes inside.
std::string value_text(const Value& value, bool strict);

// VALUETOTEXT(value, [format]) and ARRAYTOTEXT(array, [format]); the format
// (0 concise, 1 strict, anything else #VALUE!) is read first.
Value fn_valuetotext(Args args, EvalContext& context);
Value fn_arraytotext(Args args, EvalContext& context);

}  // namespace calvix::functions
