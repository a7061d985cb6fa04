// functions/tests/written_args.h — one-letter builders of arguments written
// in a formula, for the date and financial function tables.
#pragma once

#include <string_view>

#include "functions/function_arg.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions::testing {

inline FunctionArg n(double x) {
    return written(num(x));
}
inline FunctionArg t(std::string_view s) {
    return written(txt(s));
}
inline FunctionArg b(bool v) {
    return written(boolean(v));
}
// An argument left out between commas.
inline FunctionArg omitted() {
    return written(Value());
}

}  // namespace calvix::functions::testing
