// functions/tests/fixed_context.h — an evaluation context with a chosen date
// system and a clock standing at a chosen serial, for the date and financial
// function tests.
#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "functions/eval_context.h"
#include "functions/tests/fn_call.h"

namespace calvix::functions::testing {

class FixedContext final : public EvalContext {
  public:
    explicit FixedContext(bool date1904, double now = 0.0) : date1904_(date1904), now_(now) {}
    bool is_1904() const override { return date1904_; }
    double now() const override { return now_; }
    double random_number() override { return 0.5; }
    std::optional<bool> eval_criteria_formula(std::uint64_t, std::uint64_t, const Array&,
                                              std::uint64_t) override {
        return std::nullopt;
    }
    bool has_callable() const override { return false; }
    std::optional<Value> apply_callable(const Value&) override { return std::nullopt; }

  private:
    bool date1904_;
    double now_;
};

// The entry called in a workbook of the 1904 date system.
inline Value call_1904(std::string_view name, std::vector<FunctionArg> args) {
    FixedContext context(true);
    return call_named_in(name, std::move(args), context);
}

// The number a call gives; NaN when it gives anything else.
inline double number_of(const Value& v) {
    return v.is_number() ? v.as_number() : std::nan("");
}

}  // namespace calvix::functions::testing
