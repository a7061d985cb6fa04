// functions/text/number_read.h — VALUE and NUMBERVALUE: numbers, dates and
// times read from text in the workbook's date system. Neither depends on
// the process locale: separators are fixed or given by the caller.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// VALUE(text): Empty 0, a number itself, a logical #VALUE!, a text trimmed
// and read as a number, percent, currency, fraction, date or time.
Value fn_value(Args args, EvalContext& context);
// NUMBERVALUE(text, [decimal_separator], [group_separator]): white space
// removed, the separators normalised, trailing percent signs dividing by 100
// each.
Value fn_numbervalue(Args args, EvalContext& context);

}  // namespace calvix::functions
