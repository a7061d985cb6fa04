// core/finite_value.h — the one rule for numbers that a cell may hold: a NaN
// or an infinity is never stored; it is stored as #NUM! instead.
//
// Every path that stores a value (the sheet's cell writes, the cell store's
// bulk value writes, the evaluator's finished formula results, which also
// feed spills and iteration) passes it through finite_value, so a reader of
// the workbook never meets a non-finite number and every reader agrees on
// what such a cell holds.
#pragma once

#include "core/value.h"

namespace calvix {

// True when the value is a NaN or infinite number, or an array holding one
// (arrays inside arrays included).
bool holds_non_finite(const Value& v) noexcept;

// The value as it may be stored: a NaN or infinite number becomes #NUM!, an
// array holding such numbers becomes a new array with #NUM! in their places;
// any other value comes back as it was (text and array storage still shared).
Value finite_value(Value v);

}  // namespace calvix
