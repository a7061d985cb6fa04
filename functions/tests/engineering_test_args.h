// functions/tests/engineering_test_args.h — short argument builders shared by
// the engineering function tests.
#pragma once

#include <string_view>

#include "functions/tests/fn_test_values.h"

namespace calvix::functions::testing {

// A number or a text written in the formula.
inline FunctionArg n(double x) {
    return written(num(x));
}
inline FunctionArg t(std::string_view s) {
    return written(txt(s));
}
// A reference to a blank cell (a given argument reading as blank), and an
// argument left out between commas (counts as omitted).
inline FunctionArg blank_cell() {
    return cells(Value());
}
inline FunctionArg left_out() {
    return written(Value());
}

}  // namespace calvix::functions::testing
