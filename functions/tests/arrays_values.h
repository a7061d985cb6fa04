// functions/tests/arrays_values.h — short builders for the tests of the
// dynamic-array functions: columns, rows and tables written in the formula,
// and a context that holds a callable.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions::testing {

// {a; b; …} and {a, b, …} written in the formula.
inline FunctionArg col(std::vector<Value> values) {
    const std::size_t count = values.size();
    return written(arr(count, 1, std::move(values)));
}
inline FunctionArg row(std::vector<Value> values) {
    const std::size_t count = values.size();
    return written(arr(1, count, std::move(values)));
}
// A rows x cols table written in the formula, row-major.
inline FunctionArg table(std::size_t rows, std::size_t cols, std::vector<Value> values) {
    return written(arr(rows, cols, std::move(values)));
}
inline FunctionArg e(ErrorKind kind) {
    return written(err(kind));
}
inline Value blank() {
    return Value();
}

// A context whose call was handed a callable: `apply` stands for it.
class CallableContext final : public EvalContext {
  public:
    explicit CallableContext(std::function<Value(const Value&)> apply) : apply_(std::move(apply)) {}
    bool is_1904() const override { return false; }
    double now() const override { return 0.0; }
    double random_number() override { return 0.5; }
    std::optional<bool> eval_criteria_formula(std::uint64_t, std::uint64_t, const Array&,
                                              std::uint64_t) override {
        return std::nullopt;
    }
    bool has_callable() const override { return true; }
    std::optional<Value> apply_callable(const Value& argument) override {
        ++calls;
        return apply_(argument);
    }

    int calls = 0;

  private:
    std::function<Value(const Value&)> apply_;
};

}  // namespace calvix::functions::testing
