// functions/conditional/selectors.h — the choosing rules of IF, IFS,
// IFERROR, IFNA, SWITCH and CHOOSE over already evaluated values.
//
// Each takes all argument values in order (value 0 first) and returns the
// chosen one or an error kind; apply_selector runs them once, or once per
// cell when a deciding argument is an array.
#pragma once

#include <span>

#include "core/value.h"
#include "functions/results.h"

namespace calvix::functions {

// Value 0 as a condition: true gives value 1 (TRUE when missing), false
// value 2 (FALSE when missing); a condition that is no logical is #VALUE!,
// an error its own.
FnResult select_if(std::span<const Value> values);
// The second value of the first pair whose first value is true; an error
// condition stops; none true is #N/A. An unpaired last value is ignored.
FnResult select_ifs(std::span<const Value> values);
// Value 1 when value 0 is any error, else value 0.
FnResult select_iferror(std::span<const Value> values);
// Value 1 when value 0 is #N/A, else value 0.
FnResult select_ifna(std::span<const Value> values);
// The result paired with the first candidate that matches value 0
// (switch_matches); an error candidate met first is the result; an unpaired
// last value is the default; no match and no default is #N/A.
FnResult select_switch(std::span<const Value> values);
// Value k, where k is value 0 read as a number and truncated; #VALUE! when
// k is not a position after the index.
FnResult select_choose(std::span<const Value> values);

// Whether a SWITCH candidate matches the expression. Nothing is converted
// between kinds: blank matches blank, 0 and the empty text; numbers match
// equal numbers; texts match ignoring case; logicals match themselves.
bool switch_matches(const Value& expression, const Value& candidate) noexcept;

}  // namespace calvix::functions
