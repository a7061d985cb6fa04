// functions/tests/fn_test_values.h — short builders of values and arguments
// for the function-library tests, and a context that counts calls.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "functions/eval_context.h"
#include "functions/function_arg.h"

namespace calvix::functions::testing {

inline Value num(double x) {
    return Value::number(x);
}
inline Value txt(std::string_view s) {
    return Value::text_from_str(s);
}
inline Value boolean(bool b) {
    return Value::boolean(b);
}
inline Value err(ErrorKind e) {
    return Value::error(e);
}

// A rows x cols array of the values, row-major.
inline Value arr(std::size_t rows, std::size_t cols, std::vector<Value> values) {
    return Value::from_array(*Array::from_vec(rows, cols, std::move(values)));
}

// An argument written in the formula, and one read from cells.
inline FunctionArg written(Value v) {
    return FunctionArg{std::move(v), false};
}
inline FunctionArg cells(Value v) {
    return FunctionArg{std::move(v), true};
}

// Short builders for tables of calls: a number, text or logical written in
// the formula; an argument left out between commas (counts as omitted); a
// reference to a blank cell (a given argument that reads as blank).
inline FunctionArg n(double x) {
    return written(num(x));
}
inline FunctionArg t(std::string_view s) {
    return written(txt(s));
}
inline FunctionArg b(bool v) {
    return written(boolean(v));
}
inline FunctionArg omitted() {
    return written(Value());
}
inline FunctionArg blank_cell() {
    return cells(Value());
}

// A context that answers like the plain one and counts the calls it serves,
// so an implementation can report how often it ran.
class CountingContext final : public PlainEvalContext {
  public:
    int calls = 0;
};

}  // namespace calvix::functions::testing
