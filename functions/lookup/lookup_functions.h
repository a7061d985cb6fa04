// functions/lookup/lookup_functions.h — the search functions of the lookup
// and reference section: VLOOKUP, HLOOKUP, LOOKUP, MATCH, XLOOKUP, XMATCH.
//
// Each reads its arguments, reduces its table to one row or column of
// candidates, asks a search of lookup_matching.h for a position and turns
// that into its result. None keeps state between calls.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

// The worker of VLOOKUP (vertical: keys down the first column) and HLOOKUP
// (keys along the first row).
// With a context, an exact search goes through the index the pass shares
// over the table, when it keeps one.
FnResult table_lookup(Args args, bool vertical, EvalContext* context = nullptr);

Value fn_vlookup(Args args, EvalContext& context);
Value fn_hlookup(Args args, EvalContext& context);
Value fn_lookup(Args args, EvalContext& context);
Value fn_match(Args args, EvalContext& context);
Value fn_xlookup(Args args, EvalContext& context);
Value fn_xmatch(Args args, EvalContext& context);

}  // namespace calvix::functions
