// functions/function_arg.h — FunctionArg, one evaluated argument of a call
// to a worksheet function.
//
// The arguments of a call form an ordered list. An argument not written at
// all is absent (the list is shorter); one left out between commas is present
// as Empty with from_reference false; a blank cell read through a reference is
// Empty with from_reference true. Readers rely on the three being distinct.
#pragma once

#include "core/value.h"

namespace calvix::functions {

struct FunctionArg {
    // The argument's value: for a reference, what was read from its cells (one
    // cell's value, or an Array of the cells row-major).
    Value value;
    // True when the argument was written as a reference (a cell, a range, a
    // union, or an expression yielding one).
    bool from_reference = false;
};

}  // namespace calvix::functions
