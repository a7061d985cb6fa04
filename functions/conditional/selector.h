// functions/conditional/selector.h — apply_selector, the routine IF, IFS,
// IFERROR, IFNA, SWITCH and CHOOSE share: it lifts the deciding arguments
// over arrays and asks the function's selector to choose.
//
// The evaluator runs these names as lazy forms of its own; the catalogue
// entries receive every argument already evaluated and only choose among
// values. Their positions are all taken whole, so this is the only lifting.
#pragma once

#include <cstddef>
#include <span>

#include "core/value.h"
#include "functions/function_arg.h"
#include "functions/results.h"

namespace calvix::functions {

// The rule of one function: all argument values in order to the result. It
// evaluates nothing and holds no state.
using Selector = FnResult (*)(std::span<const Value> values);

// Which 0-based argument positions decide the choice.
using LiftRule = bool (*)(std::size_t position) noexcept;

// Position 0 alone (IF, IFERROR, IFNA, SWITCH, CHOOSE).
bool lift_first(std::size_t position) noexcept;
// Positions 0, 2, 4, … (the conditions of IFS).
bool lift_even(std::size_t position) noexcept;

// When no deciding position holds an array, the selector is called once
// and its result kept whole (an array included; Empty becomes 0). Otherwise
// the choice is made for every cell of the broadcast shape (the largest row
// and column counts of all array arguments, deciding or not): each array
// gives its element there (a one-row or one-column array repeats; a position
// outside it is #N/A), and the cell holds the selector's result (an array by
// its top-left element, Empty kept). A shape above ten million cells is
// #NUM!.
FnResult apply_selector(std::span<const FunctionArg> args, LiftRule lift, Selector select);

}  // namespace calvix::functions
