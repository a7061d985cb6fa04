// functions/tests/fixed_random.h — an evaluation context whose random source
// hands out a fixed sequence of draws, for the functions that draw (RAND,
// RANDBETWEEN, RANDARRAY).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "functions/eval_context.h"

namespace calvix::functions::testing {

class FixedRandom final : public EvalContext {
  public:
    explicit FixedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
    bool is_1904() const override { return false; }
    double now() const override { return 0; }
    // Drawing past the end of the sequence throws, failing the test.
    double random_number() override { return draws_.at(next_++); }
    std::optional<bool> eval_criteria_formula(std::uint64_t, std::uint64_t, const Array&,
                                              std::uint64_t) override {
        return std::nullopt;
    }
    bool has_callable() const override { return false; }
    std::optional<Value> apply_callable(const Value&) override { return std::nullopt; }
    // The number of draws taken so far.
    std::size_t used() const { return next_; }

  private:
    std::vector<double> draws_;
    std::size_t next_ = 0;
};

}  // namespace calvix::functions::testing
