// calc/eval/lookup_walk_call.h — exact searches of VLOOKUP, HLOOKUP, MATCH,
// XMATCH and XLOOKUP made where the table's cells are stored.
//
// A lookup whose table is a range no other call of the pass reads would copy
// every cell of it into an array, scan the copy once and drop it: for a
// table of 100,000 texts the copy costs several times the search. When the
// table is a one-area range of constants (no formula cell the pass
// evaluates, nothing spilled over it), the value is a number, text or
// logical and the call asks for an exact search, the stored cells are walked
// in place instead, each compared as the implementation compares it, and
// only the found cell is read. Such a search never matches a blank, so the
// rows (or columns) past the sheet's used range are cut off first: calls
// whose tables differ only in their blank tails read one range. From the
// second reading of a stretch of keys on, a search of a table without
// wildcards is answered by the index the pass keeps over that stretch
// (EvalHost::find_in_stored_keys), whether the tables are equal or only
// overlap; a search with wildcards reads the array the pass shares from its
// second reading on (calc/pass/pass_cache.h). Every other call takes the
// general path.
// The result is the implementation's.
#pragma once

#include <optional>
#include <vector>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {

// The call of `fn` (a row with a lookup walk, its arity checked).
Operand lookup_walk_call(EvalState& ctx, const functions::FunctionEntry& fn, const ArgExprs& exprs);

// The table argument args[1] of a call `walk` names, when the table is the
// stored area `table` (stored_area) and every other argument is in `args`:
// the call's result when the walk makes its search; otherwise args[1] is
// filled with the array the implementation reads, and none is answered.
std::optional<Value> settle_stored_table(EvalState& ctx, functions::LookupWalk walk,
                                         std::vector<CallArg>& args, const Area& table);

}  // namespace calvix::calc
